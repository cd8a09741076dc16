/*
 * Serves the postal code table; bytes 20 to 24 belong to no field, which well_formed accepts.
 */
#include "suite/layouts/postal_code_record.h"

namespace coopmod::suite::layouts::postal_code_record {

static_assert(well_formed(kLength, kFields));

const RecordLayout& layout() {
    static const RecordLayout table{"postal_code", kLength, kFields};
    return table;
}

}  // namespace coopmod::suite::layouts::postal_code_record
