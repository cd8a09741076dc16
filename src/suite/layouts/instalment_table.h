#pragma once
// The instalment work table that the suite's computations OCRER596 and OCRER597 fill for one
// credit (the credit base export reads it): 1,200 rows of 326 bytes, then 20 bytes of which bytes
// 391205-391209 hold the number of rows filled (packed, 9 digits).

#include <cstddef>
#include <cstdint>
#include <vector>

#include "common/text.h"
#include "suite/layouts/record_layout.h"

namespace coopmod::suite::layouts {

// The fields of a row that the instalment rows are made from.
namespace instalment_row {
inline constexpr FieldSpec kDueDate = date("due_date", 35);
// Not above "1": a pending instalment ("1": one whose days late count); above "1": settled.
inline constexpr FieldSpec kStatus = text("status", 51, 1);
// The settlement date of a settled instalment.
inline constexpr FieldSpec kSecondDate = date("second_date", 54);
// Sixteen components: the amount due (A) and the part of it already settled (B).
inline constexpr std::size_t kComponents = 16;
constexpr FieldSpec due_amount(std::size_t k) {
    return packed("due_amount", 62 + 8 * k, 8, 2);
}
constexpr FieldSpec settled_amount(std::size_t k) {
    return packed("settled_amount", 190 + 8 * k, 8, 2);
}
}  // namespace instalment_row

class InstalmentTable {
  public:
    static constexpr std::size_t kRows = 1200;
    static constexpr std::size_t kRowLength = 326;
    static constexpr std::size_t kLength = 391220;
    static constexpr std::size_t kCountOffset = 391205;
    static constexpr std::size_t kCountWidth = 5;

    // A table of spaces, as the program's data starts.
    InstalmentTable() : bytes_(kLength, ' ') {}

    // The whole table, as handed to the computations.
    common::Field field() { return {bytes_.data(), bytes_.size()}; }
    // Row n, from 1 to kRows.
    common::ConstField row(std::size_t n) const;
    // Row n, writable (for the computations' stand-ins and tests).
    common::Field row(std::size_t n);
    // The number of rows filled.
    std::int64_t count() const;
    // Sets the number of rows filled.
    void set_count(std::int64_t rows);

  private:
    std::vector<char> bytes_;
};

}  // namespace coopmod::suite::layouts
