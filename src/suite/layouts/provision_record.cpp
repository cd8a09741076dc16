/*
 * Serves the provision table; class parts start 16 bytes apart but fill 8, so they cannot overlap.
 */
#include "suite/layouts/provision_record.h"

namespace coopmod::suite::layouts::provision_record {

static_assert(well_formed(kLength, kFields));

const RecordLayout& layout() {
    static const RecordLayout table{"provision", kLength, kFields};
    return table;
}

}  // namespace coopmod::suite::layouts::provision_record
