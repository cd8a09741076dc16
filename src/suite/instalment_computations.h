#pragma once
// OCRER596 and OCRER597, the suite's computations of a credit's instalment table. The call:
// CONTEXT-AREA, an 8-digit code, the member record, the product record, the loan record and the
// instalment table (391,220 bytes). OCRER596 fills one row per instalment of the credit held by
// OCREA48, in its key order: the instalment's key, due date and state, its amount as component
// 0, every other amount zero and no settlement date; the row count is the credit's number of
// instalments, also when it exceeds the 1,200 rows the table holds; OCRER597, which applies the
// payments, leaves the table as it is, the instalments' state already telling which are paid.

#include "runtime/runtime.h"

namespace coopmod::suite {

// Makes OCRER596 and OCRER597 callable by name.
void add_instalment_computations(runtime::Runtime& rt);

}  // namespace coopmod::suite
