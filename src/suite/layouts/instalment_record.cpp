/*
 * Checks the instalment fields against the record length while compiling, then serves one table by
 * reference.
 */
#include "suite/layouts/instalment_record.h"

namespace coopmod::suite::layouts::instalment_record {

static_assert(well_formed(kLength, kFields));

const RecordLayout& layout() {
    static const RecordLayout table{"instalment", kLength, kFields};
    return table;
}

}  // namespace coopmod::suite::layouts::instalment_record
