/*
 * Serves the savings account table, where the product code group (bytes 7 to 12) lies inside the
 * account number group (4 to 20).
 */
#include "suite/layouts/savings_account_record.h"

namespace coopmod::suite::layouts::savings_account_record {

static_assert(well_formed(kLength, kFields));

const RecordLayout& layout() {
    static const RecordLayout table{"savings_account", kLength, kFields};
    return table;
}

}  // namespace coopmod::suite::layouts::savings_account_record
