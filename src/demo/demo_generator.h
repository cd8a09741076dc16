#pragma once
// The demo generator: the suite data of a synthetic cooperative of any size, the same bytes for
// the same seed. Members with names in no particular order of their numbers, withdrawn and
// inactive members, members without accounts; savings accounts and term deposits with zero,
// minus-zero, negative and excluded balances, holders found by their first document, by their
// second and by neither; contribution accounts; members' addresses, locations and activities;
// loans with their states, instalments, settling movements, ratings, provisions, guarantees
// and overdue, judicial and refinanced conditions (demo_loans.h); the accounts and balances of
// the reconciliation listings (demo_accounts.h); and a few records of a second cooperative,
// which every walk over the first one must stop at.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "runtime/paths.h"

namespace coopmod::demo {

struct DemoOptions {
    std::size_t members = 300;
    std::uint64_t seed = 1;
};

// The cooperative the demo's data belongs to, and the one whose records follow it.
inline constexpr std::string_view kDemoCooperative = "0001";
inline constexpr std::string_view kDemoOtherCooperative = "0002";
// The day the demo's data stands at.
inline constexpr std::string_view kDemoDate = "20251130";

// What the generator wrote: per routine, the records.
struct DemoReport {
    std::vector<std::pair<std::string, std::size_t>> written;
};

// Receives each record the generator makes, with the name of its routine.
using DemoSink = std::function<void(std::string_view routine, std::string_view record)>;

// Makes the demo's records, member by member, and hands each to `sink`.
void generate_demo(const DemoOptions& options, const DemoSink& sink);

// Told the number of records written so far, as the generator goes.
using DemoProgress = std::function<void(std::size_t records)>;

// Writes the demo's records into the routines' files of the installation, which must not hold
// any of them yet; throws std::runtime_error naming the routine that failed.
DemoReport write_demo_data(const runtime::PathMapper& paths, const DemoOptions& options,
                           const DemoProgress& progress = {});

}  // namespace coopmod::demo
