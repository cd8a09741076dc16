/*
 * Serves the rating table, whose key group covers bytes 0 to 19, member number included.
 */
#include "suite/layouts/rating_record.h"

namespace coopmod::suite::layouts::rating_record {

static_assert(well_formed(kLength, kFields));

const RecordLayout& layout() {
    static const RecordLayout table{"rating", kLength, kFields};
    return table;
}

}  // namespace coopmod::suite::layouts::rating_record
