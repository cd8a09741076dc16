/*
 * Serves the officer table; its key group may overlap the cooperative and code because well_formed
 * skips groups.
 */
#include "suite/layouts/officer_record.h"

namespace coopmod::suite::layouts::officer_record {

static_assert(well_formed(kLength, kFields));

const RecordLayout& layout() {
    static const RecordLayout table{"officer", kLength, kFields};
    return table;
}

}  // namespace coopmod::suite::layouts::officer_record
