/*
 * Turns the column widths into running offsets once, at construction, and uses them to blank,
 * separate and title the records handed in.
 */
#include "exports/export_line.h"

#include <stdexcept>

namespace coopmod::exports {

LineLayout::LineLayout(std::initializer_list<Column> columns) : columns_(columns) {
    // Widths 20, 40 and 16 give offsets 0, 21 and 62 and a length of 79.
    for (const Column& c : columns_) {
        offsets_.push_back(length_);
        length_ += c.width + 1;
    }
}

common::Field LineLayout::column(common::Field line, std::size_t column) const {
    return common::sub(line, offsets_[column], columns_[column].width);
}

void LineLayout::put_separators(common::Field line) const {
    // A longer record is accepted; its tail stays blank.
    if (line.size() < length_)
        throw std::invalid_argument("export line shorter than its layout");
    common::fill(line, ' ');
    for (std::size_t i = 0; i < columns_.size(); ++i)
        line[offsets_[i] + columns_[i].width] = kSeparator;
}

void LineLayout::put_titles(common::Field line) const {
    put_separators(line);
    for (std::size_t i = 0; i < columns_.size(); ++i)
        common::move_text(column(line, i), columns_[i].title);
}

}  // namespace coopmod::exports
