#pragma once
// Stand-in of the suite's routine ocrer293, which the credit exports call once per run, after
// putting their process name into CTX-PROCESS-NAME, with two one-character options and a
// three-digit number. The installation has nothing to prepare for such a process, so it
// answers without changing anything the caller passed.

#include "runtime/runtime.h"

namespace coopmod::suite {

// Makes ocrer293 callable by name (CONTEXT-AREA, two 1-character fields, a 3-digit field).
void add_process_start_routine(runtime::Runtime& rt);

}  // namespace coopmod::suite
