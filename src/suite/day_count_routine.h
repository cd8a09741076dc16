#pragma once
// Sconr30, the suite's day count: the number of calendar days from a first date to a second one.
// The call: CONTEXT-AREA, the first date (8 digits YYYYMMDD), the second date (8 digits), the
// result (4 digits, the count's last four digits; a second date before the first, or a date
// that is not a calendar date, counts 0).

#include <cstdint>

#include "common/text.h"
#include "runtime/runtime.h"

namespace coopmod::suite {

// The days from the first YYYYMMDD date to the second, on the civil calendar.
std::int64_t days_between(common::ConstField from, common::ConstField to);

// Makes Sconr30 callable by name.
void add_day_count_routine(runtime::Runtime& rt);

}  // namespace coopmod::suite
