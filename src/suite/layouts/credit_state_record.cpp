/*
 * Provides the credit state layout as one static object, its two fields checked during
 * compilation.
 */
#include "suite/layouts/credit_state_record.h"

namespace coopmod::suite::layouts::credit_state_record {

static_assert(well_formed(kLength, kFields));

const RecordLayout& layout() {
    static const RecordLayout table{"credit_state", kLength, kFields};
    return table;
}

}  // namespace coopmod::suite::layouts::credit_state_record
