/*
 * Stops compilation if well_formed rejects the activity fields; otherwise serves one shared
 * layout.
 */
#include "suite/layouts/activity_record.h"

namespace coopmod::suite::layouts::activity_record {

static_assert(well_formed(kLength, kFields));

const RecordLayout& layout() {
    static const RecordLayout table{"activity", kLength, kFields};
    return table;
}

}  // namespace coopmod::suite::layouts::activity_record
