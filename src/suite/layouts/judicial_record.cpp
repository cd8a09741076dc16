/*
 * Serves the one-field judicial table, made on the first call and shared by later ones.
 */
#include "suite/layouts/judicial_record.h"

namespace coopmod::suite::layouts::judicial_record {

static_assert(well_formed(kLength, kFields));

const RecordLayout& layout() {
    static const RecordLayout table{"judicial", kLength, kFields};
    return table;
}

}  // namespace coopmod::suite::layouts::judicial_record
