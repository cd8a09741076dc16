/*
 * Serves the provision link table, whose key group spans bytes 0 to 39 and so includes the date.
 */
#include "suite/layouts/provision_link_record.h"

namespace coopmod::suite::layouts::provision_link_record {

static_assert(well_formed(kLength, kFields));

const RecordLayout& layout() {
    static const RecordLayout table{"provision_link", kLength, kFields};
    return table;
}

}  // namespace coopmod::suite::layouts::provision_link_record
