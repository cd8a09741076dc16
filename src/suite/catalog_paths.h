#pragma once
// The suite's routines that may rewrite the file catalog's paths before a table is opened:
// Sconr995 (the two paths of a program's catalog record) and Sconr991 (the whole record). On
// this installation the catalog holds the paths to use, so both leave them as they are.

#include "runtime/runtime.h"

namespace coopmod::suite {

// Registers Sconr995 (CONTEXT-AREA, program name 8, first path 44, second path 44) and
// Sconr991 (CONTEXT-AREA, catalog record 174); both change nothing and answer 0.
void add_catalog_paths(runtime::Runtime& rt);

}  // namespace coopmod::suite
