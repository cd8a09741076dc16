/*
 * Checks the balance fields at compile time and shares one layout, built on the first call.
 */
#include "suite/layouts/account_balance_record.h"

namespace coopmod::suite::layouts::account_balance_record {

static_assert(well_formed(kLength, kFields));

const RecordLayout& layout() {
    static const RecordLayout table{"account_balance", kLength, kFields};
    return table;
}

}  // namespace coopmod::suite::layouts::account_balance_record
