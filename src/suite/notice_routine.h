#pragma once
// AVISO, the suite's notice: shows the user a line about a run that goes on, on standard error
// and in the installation's report log. Unlike SCONR31, it reports no failure: it answers with
// return code 0 and the run's outcome stays what it is.
// The call: CONTEXT-AREA, the program name (8 characters), the notice text (120 characters).

#include <cstddef>
#include <string_view>

#include "runtime/runtime.h"

namespace coopmod::suite {

// The routine's name, and the width of its notice text.
inline constexpr std::string_view kNoticeRoutine = "AVISO";
inline constexpr std::size_t kNoticeProgramWidth = 8;
inline constexpr std::size_t kNoticeTextWidth = 120;

// Makes AVISO callable by name.
void add_notice_routine(runtime::Runtime& rt);

}  // namespace coopmod::suite
