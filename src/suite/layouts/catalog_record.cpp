/*
 * Validates the catalog fields while compiling and returns the same static layout on each call.
 */
#include "suite/layouts/catalog_record.h"

namespace coopmod::suite::layouts::catalog_record {

static_assert(well_formed(kLength, kFields));

const RecordLayout& layout() {
    static const RecordLayout table{"catalog", kLength, kFields};
    return table;
}

}  // namespace coopmod::suite::layouts::catalog_record
