/*
 * Serves the overdue table, which holds a span over kFields rather than a copy of the fields.
 */
#include "suite/layouts/overdue_record.h"

namespace coopmod::suite::layouts::overdue_record {

static_assert(well_formed(kLength, kFields));

const RecordLayout& layout() {
    static const RecordLayout table{"overdue", kLength, kFields};
    return table;
}

}  // namespace coopmod::suite::layouts::overdue_record
