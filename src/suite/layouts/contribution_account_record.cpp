/*
 * Checks the contribution account's fields, overlapping key groups included, at compile time and
 * returns one shared layout.
 */
#include "suite/layouts/contribution_account_record.h"

namespace coopmod::suite::layouts::contribution_account_record {

static_assert(well_formed(kLength, kFields));

const RecordLayout& layout() {
    static const RecordLayout table{"contribution_account", kLength, kFields};
    return table;
}

}  // namespace coopmod::suite::layouts::contribution_account_record
