#pragma once
// The instalment work table of the per-credit step, as the suite's computations fill it.

#include "suite/layouts/instalment_table.h"

namespace coopmod::exports::fqmzt10a {

using suite::layouts::InstalmentTable;
namespace instalment_row = suite::layouts::instalment_row;

}  // namespace coopmod::exports::fqmzt10a
