/*
 * Ties the credit-type fields to their record length, checked at compile time, in one shared
 * layout.
 */
#include "suite/layouts/credit_type_record.h"

namespace coopmod::suite::layouts::credit_type_record {

static_assert(well_formed(kLength, kFields));

const RecordLayout& layout() {
    static const RecordLayout table{"credit_type", kLength, kFields};
    return table;
}

}  // namespace coopmod::suite::layouts::credit_type_record
