/*
 * Publishes the loan fields as one lazily built table, once well_formed accepts them at compile
 * time.
 */
#include "suite/layouts/loan_record.h"

namespace coopmod::suite::layouts::loan_record {

static_assert(well_formed(kLength, kFields));

const RecordLayout& layout() {
    static const RecordLayout table{"loan", kLength, kFields};
    return table;
}

}  // namespace coopmod::suite::layouts::loan_record
