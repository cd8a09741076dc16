/*
 * Finds rows and the row count inside the table's single byte buffer; rows are views into it, so
 * writing through one changes the table.
 */
#include "suite/layouts/instalment_table.h"

#include <stdexcept>

#include "common/packed.h"

namespace coopmod::suite::layouts {

namespace {

std::size_t row_offset(std::size_t n) {
    // Zero must be refused before the subtraction, which would wrap around in an unsigned type.
    if (n < 1 || n > InstalmentTable::kRows)
        throw std::out_of_range("instalment table row outside 1 to 1200");
    // Row 1 starts at 0 and row 1200 at 390874.
    return (n - 1) * InstalmentTable::kRowLength;
}

}  // namespace

common::ConstField InstalmentTable::row(std::size_t n) const {
    return {bytes_.data() + row_offset(n), kRowLength};
}

common::Field InstalmentTable::row(std::size_t n) {
    return {bytes_.data() + row_offset(n), kRowLength};
}

std::int64_t InstalmentTable::count() const {
    return common::packed::read({bytes_.data() + kCountOffset, kCountWidth});
}

void InstalmentTable::set_count(std::int64_t rows) {
    common::packed::write({bytes_.data() + kCountOffset, kCountWidth}, rows);
}

}  // namespace coopmod::suite::layouts
