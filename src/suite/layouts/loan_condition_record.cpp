/*
 * Ties the loan condition record's name, length and single field into one table, shared by its
 * callers.
 */
#include "suite/layouts/loan_condition_record.h"

namespace coopmod::suite::layouts::loan_condition_record {

static_assert(well_formed(kLength, kFields));

const RecordLayout& layout() {
    static const RecordLayout table{"loan_condition", kLength, kFields};
    return table;
}

}  // namespace coopmod::suite::layouts::loan_condition_record
