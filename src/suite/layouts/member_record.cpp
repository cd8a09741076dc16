/*
 * Offers the member fields as one shared table; a list failing well_formed does not compile.
 */
#include "suite/layouts/member_record.h"

namespace coopmod::suite::layouts::member_record {

static_assert(well_formed(kLength, kFields));

const RecordLayout& layout() {
    static const RecordLayout table{"member", kLength, kFields};
    return table;
}

}  // namespace coopmod::suite::layouts::member_record
