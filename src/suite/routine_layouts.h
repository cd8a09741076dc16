#pragma once
// Which record layout each record routine keeps: what the loader and the demo generator fill
// a routine's records by. A routine without a layout here cannot be loaded by field name.

#include <string_view>

#include "suite/layouts/record_layout.h"

namespace coopmod::suite {

// The layout of the records of a routine, found by name in any letter case; nullptr when the
// routine has none.
const layouts::RecordLayout* routine_layout(std::string_view routine_name);

}  // namespace coopmod::suite
