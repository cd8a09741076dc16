/*
 * Serves the refinanced product table; a field past byte 700 or two sharing a byte would stop the
 * build.
 */
#include "suite/layouts/refinanced_product_record.h"

namespace coopmod::suite::layouts::refinanced_product_record {

static_assert(well_formed(kLength, kFields));

const RecordLayout& layout() {
    static const RecordLayout table{"refinanced_product", kLength, kFields};
    return table;
}

}  // namespace coopmod::suite::layouts::refinanced_product_record
