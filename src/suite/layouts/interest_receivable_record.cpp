/*
 * Creates the interest receivable table when first asked for it, and keeps it until the program
 * ends.
 */
#include "suite/layouts/interest_receivable_record.h"

namespace coopmod::suite::layouts::interest_receivable_record {

static_assert(well_formed(kLength, kFields));

const RecordLayout& layout() {
    static const RecordLayout table{"interest_receivable", kLength, kFields};
    return table;
}

}  // namespace coopmod::suite::layouts::interest_receivable_record
