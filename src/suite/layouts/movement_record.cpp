/*
 * Serves the movement table once the compiler has checked its fields; component 14, for example,
 * ends at byte 237.
 */
#include "suite/layouts/movement_record.h"

namespace coopmod::suite::layouts::movement_record {

static_assert(well_formed(kLength, kFields));

const RecordLayout& layout() {
    static const RecordLayout table{"movement", kLength, kFields};
    return table;
}

}  // namespace coopmod::suite::layouts::movement_record
