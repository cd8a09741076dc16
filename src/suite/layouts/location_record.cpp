/*
 * Holds the location table as a function-local static, so it is ready whenever layout() returns.
 */
#include "suite/layouts/location_record.h"

namespace coopmod::suite::layouts::location_record {

static_assert(well_formed(kLength, kFields));

const RecordLayout& layout() {
    static const RecordLayout table{"location", kLength, kFields};
    return table;
}

}  // namespace coopmod::suite::layouts::location_record
