#pragma once
// The configuration of the suite's savings routines: the accounts (OAHOA02, and OAHOA110 for
// the calling program "FCoNT131"), the products (OAHOA01) and the savings kinds (OAHOA50).

#include <vector>

#include "suite/record_routine.h"

namespace coopmod::suite {

// Appends OAHOA02, OAHOA110, OAHOA01 and OAHOA50 to a routine table.
void add_savings_routine_configs(std::vector<RoutineConfig>& table);

}  // namespace coopmod::suite
