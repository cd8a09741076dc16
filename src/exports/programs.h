#pragma once
// The export programs of the module, callable by name.

#include "runtime/runtime.h"

namespace coopmod::exports {

// Makes every export program callable by name.
void add_programs(runtime::Runtime& rt);

}  // namespace coopmod::exports
