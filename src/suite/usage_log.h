#pragma once
// The suite's usage log: Sconr974 receives each finished usage record, and the record routine
// Smena04 (routine_table.h) inserts it into the log's keyed file.

#include "runtime/runtime.h"

namespace coopmod::suite {

// Registers Sconr974 (CONTEXT-AREA, usage record 325): it accepts the record and answers 0;
// the record is kept by the insert through Smena04 that follows.
void add_usage_log(runtime::Runtime& rt);

}  // namespace coopmod::suite
