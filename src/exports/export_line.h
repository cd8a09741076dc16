#pragma once
// The line format of the export files: fixed-width columns, each followed by "|", so the last
// character of every record is "|". The first line of a file holds the column titles,
// left-justified in the columns' widths; every further line is built in a record area that is
// set to spaces, given its separators and then filled column by column.

#include <cstddef>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "common/text.h"

namespace coopmod::exports {

// The column separator.
inline constexpr char kSeparator = '|';

// One column of a line: its title and its width in characters.
struct Column {
    std::string_view title;
    std::size_t width;
};

// The columns of one kind of line, with their positions in the record.
class LineLayout {
  public:
    // A line of these columns, in order.
    LineLayout(std::initializer_list<Column> columns);

    // The record length: the widths plus one separator per column.
    std::size_t length() const { return length_; }
    // The number of columns.
    std::size_t size() const { return columns_.size(); }
    // The offset of a column in the record, from 0.
    std::size_t offset(std::size_t column) const { return offsets_[column]; }
    // The bytes of a column inside a record of this layout.
    common::Field column(common::Field line, std::size_t column) const;

    // Sets a record to spaces with the separators in place.
    void put_separators(common::Field line) const;
    // Sets a record to the title line.
    void put_titles(common::Field line) const;

  private:
    std::vector<Column> columns_;
    std::vector<std::size_t> offsets_;
    std::size_t length_ = 0;
};

}  // namespace coopmod::exports
