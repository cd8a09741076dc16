/*
 * Checks the status fields at compile time, the last ending at byte 446 of 468, and serves their
 * table.
 */
#include "suite/layouts/member_status_record.h"

namespace coopmod::suite::layouts::member_status_record {

static_assert(well_formed(kLength, kFields));

const RecordLayout& layout() {
    static const RecordLayout table{"member_status", kLength, kFields};
    return table;
}

}  // namespace coopmod::suite::layouts::member_status_record
