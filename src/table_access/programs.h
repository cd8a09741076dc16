#pragma once
// Registers the module's record-access programs by name: the fourteen table access programs
// and the two file-creation routines.

#include "runtime/runtime.h"

namespace coopmod::table_access {

// Makes FVDRA01 ... FVDRA10, FVDRA99, FQMZA01 ... FQMZA03, FVDRR01 and FQMZR01 callable by name.
void add_programs(runtime::Runtime& rt);

}  // namespace coopmod::table_access
