#pragma once
// Stand-in of the suite's loan rate routine Ocrer646: given a credit product record and a loan
// record, it puts the loan's annual rate into the product record's rate field, where the loan
// programs read it. The installation keeps one annual rate per product, so that is the rate
// put; it is set afresh at every call, whatever the field held before.

#include "runtime/runtime.h"

namespace coopmod::suite {

// Makes Ocrer646 callable by name (CONTEXT-AREA, product record, loan record).
void add_loan_rate_routine(runtime::Runtime& rt);

}  // namespace coopmod::suite
