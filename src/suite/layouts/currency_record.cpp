/*
 * Builds the currency table on the first call and returns that same object afterwards.
 */
#include "suite/layouts/currency_record.h"

namespace coopmod::suite::layouts::currency_record {

static_assert(well_formed(kLength, kFields));

const RecordLayout& layout() {
    static const RecordLayout table{"currency", kLength, kFields};
    return table;
}

}  // namespace coopmod::suite::layouts::currency_record
