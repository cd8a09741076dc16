/*
 * Gives callers a reference to one judicial product table, whose field list must pass well_formed
 * to compile.
 */
#include "suite/layouts/judicial_product_record.h"

namespace coopmod::suite::layouts::judicial_product_record {

static_assert(well_formed(kLength, kFields));

const RecordLayout& layout() {
    static const RecordLayout table{"judicial_product", kLength, kFields};
    return table;
}

}  // namespace coopmod::suite::layouts::judicial_product_record
