#pragma once
// Keys of the record routines' files, described by the record layouts' fields.

#include "suite/layouts/record_layout.h"
#include "suite/record_routine.h"

namespace coopmod::suite {

// A key over one field whose value the caller puts into the record area at the field's place.
inline RoutineKey key_on(const layouts::FieldSpec& field, bool duplicates = false) {
    return RoutineKey{{Segment{field.offset, field.width}}, duplicates, {}};
}

}  // namespace coopmod::suite
