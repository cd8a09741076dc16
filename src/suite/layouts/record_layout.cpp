/*
 * Finds a field by exact name in table order; the result points into the layout's own field array.
 */
#include "suite/layouts/record_layout.h"

namespace coopmod::suite::layouts {

const FieldSpec* RecordLayout::find(std::string_view field_name) const {
    for (const FieldSpec& f : fields)
        if (f.name == field_name)
            return &f;
    return nullptr;
}

}  // namespace coopmod::suite::layouts
