/*
 * Returns the same loan exclusion table on each call; its construction waits until the first one.
 */
#include "suite/layouts/loan_exclusion_record.h"

namespace coopmod::suite::layouts::loan_exclusion_record {

static_assert(well_formed(kLength, kFields));

const RecordLayout& layout() {
    static const RecordLayout table{"loan_exclusion", kLength, kFields};
    return table;
}

}  // namespace coopmod::suite::layouts::loan_exclusion_record
