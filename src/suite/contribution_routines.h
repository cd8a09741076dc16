#pragma once
// The configuration of the suite's contribution routines over the members' contribution
// accounts: OAPOA02, and OAPOA13 for the calling program "FCoNT131".

#include <vector>

#include "suite/record_routine.h"

namespace coopmod::suite {

// Appends OAPOA02 and OAPOA13 to a routine table.
void add_contribution_routine_configs(std::vector<RoutineConfig>& table);

}  // namespace coopmod::suite
