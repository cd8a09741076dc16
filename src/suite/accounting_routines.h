#pragma once
// The configurations of the suite's routines that the credit base export reconciles against:
// the chart of accounts, the accounting balances and the credit types.

#include <vector>

#include "suite/record_routine.h"

namespace coopmod::suite {

// Appends FCONA01, FCONA03 and OCREA473 to a routine table.
void add_accounting_routine_configs(std::vector<RoutineConfig>& table);

}  // namespace coopmod::suite
