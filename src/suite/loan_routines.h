#pragma once
// The configurations of the suite's loan routines and of the routines whose records the
// loan-provision evaluation reads: loans, exclusions, member statuses, currencies, credit
// products, offices, officers, instalments, term changes, ratings, provisions and guarantees.

#include <vector>

#include "suite/record_routine.h"

namespace coopmod::suite {

// Appends OCREA38, OCREA149, OCLIA12, FCONA15, OCREA03, SCONA05, OCLIA19, OCREA48, OCREA105,
// OCREA91, OCREA93, OCREA147, OCREA37 and OCLIA08 to a routine table.
void add_loan_routine_configs(std::vector<RoutineConfig>& table);

}  // namespace coopmod::suite
