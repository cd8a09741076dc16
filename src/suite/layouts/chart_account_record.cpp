/*
 * Serves a single chart-of-accounts layout, created on first use from fields checked at compile
 * time.
 */
#include "suite/layouts/chart_account_record.h"

namespace coopmod::suite::layouts::chart_account_record {

static_assert(well_formed(kLength, kFields));

const RecordLayout& layout() {
    static const RecordLayout table{"chart_account", kLength, kFields};
    return table;
}

}  // namespace coopmod::suite::layouts::chart_account_record
