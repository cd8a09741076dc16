/*
 * Hands out one shared guarantee table; a field list that fails well_formed stops the build.
 */
#include "suite/layouts/guarantee_record.h"

namespace coopmod::suite::layouts::guarantee_record {

static_assert(well_formed(kLength, kFields));

const RecordLayout& layout() {
    static const RecordLayout table{"guarantee", kLength, kFields};
    return table;
}

}  // namespace coopmod::suite::layouts::guarantee_record
