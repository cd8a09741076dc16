#pragma once
// Stand-ins of the suite's savings computations OAHOR140, OAHOR141 (savings accounts) and
// OAHOR209 (term deposits). The installation keeps balances and rates as they stand in the
// suite's records, so these leave the product, account and kind records and the result field
// as they are handed in.

#include "runtime/runtime.h"

namespace coopmod::suite {

// Makes OAHOR140, OAHOR141 and OAHOR209 callable by name.
void add_savings_computations(runtime::Runtime& rt);

}  // namespace coopmod::suite
