#pragma once
// The configurations of the suite's routines whose records only the credit base export reads:
// credit states, locations, postal codes, economic activities, interest receivable, overdue
// credits, judicial collection and its products, refinanced products and credit movements.

#include <vector>

#include "suite/record_routine.h"

namespace coopmod::suite {

// Appends OCREA21, OCLIA18, OCLIA90, OCLIA07, OCREA92, OCREA70, OCREA102, OCREA210, OCREA05
// and OCREA58 to a routine table.
void add_credit_base_routine_configs(std::vector<RoutineConfig>& table);

}  // namespace coopmod::suite
