#pragma once
// How a run of a program started by the command ended, and the exit code that tells it: what
// the suite's routines reported during the run counts, not the program's return code, which
// after a normal end is only the status of its last call (9 at the end of a file, say).
//
//   0  kNormalEnd      the program reached its end and nothing was reported
//   1  kNotRun         the command could not run it (options, installation, program name)
//   2  kStopped        the run stopped with a message number (SCONR53)
//   3  kFailed         a failure was reported (SCONR31, a suite file that cannot be used)
//   4  kEnded          the run was ended before the program returned

#include <cstdint>
#include <optional>
#include <ostream>
#include <span>
#include <string_view>

#include "suite/report_log.h"

namespace coopmod::cli {

inline constexpr int kNormalEnd = 0;
inline constexpr int kNotRun = 1;
inline constexpr int kStopped = 2;
inline constexpr int kFailed = 3;
inline constexpr int kEnded = 4;

// The exit code of a run from the troubles reported during it and, when the run was ended, the
// code it was ended with; says on `err` what each of them was, one line each, after `prefix`
// ("coopmod run: FQMZT10A: "). The most serious one decides: ended, failed, stopped.
int run_outcome(std::ostream& err, std::string_view prefix,
                std::span<const suite::RunTrouble> troubles, std::optional<std::int32_t> ended);

}  // namespace coopmod::cli
