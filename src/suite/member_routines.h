#pragma once
// The configuration of the suite's member routine OCLIA01 over the member records.

#include <vector>

#include "suite/record_routine.h"

namespace coopmod::suite {

// Appends OCLIA01 to a routine table.
void add_member_routine_configs(std::vector<RoutineConfig>& table);

}  // namespace coopmod::suite
