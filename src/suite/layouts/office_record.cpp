/*
 * Builds the office table on the first call to layout() and returns that same object afterwards.
 */
#include "suite/layouts/office_record.h"

namespace coopmod::suite::layouts::office_record {

static_assert(well_formed(kLength, kFields));

const RecordLayout& layout() {
    static const RecordLayout table{"office", kLength, kFields};
    return table;
}

}  // namespace coopmod::suite::layouts::office_record
