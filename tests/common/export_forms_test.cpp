/*
 * Compares the exact text that the column editors of the export files leave in a fixed-width
 * column. The date, member code and small number tables go through `written`, which lends a form a
 * prefilled column and returns what became of it. Leading zero blanking is tried on its own input
 * in place, and the amount pictures return a string of their own. The last test covers fields of
 * the wrong length, which end in an exception.
 */
#include "common/export_forms.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace coopmod::common {
namespace {

using Pair = std::pair<const char*, const char*>;

// The length stops before the terminating zero, so a literal of eight digits becomes a field of
// eight bytes; the width checks of the last test rest on this.
ConstField in(const char* text) {
    return {text, std::char_traits<char>::length(text)};
}

// Runs a form on a column of the expected width filled with "x", so a byte left unwritten shows.
template <typename Form>
std::string written(std::size_t width, Form form) {
    std::string column(width, 'x');
    form(Field(column.data(), column.size()));
    return column;
}

// The slashes are written whatever the digits, so a blank date still gets both. There is no
// calendar check: 19990231 passes as 31/02/1999.
TEST(ExportForms, FullDateMovesEveryCharacterDayFirst) {
    for (const auto& [date, expected] : std::vector<Pair>{
             {"20231205", "05/12/2023"},
             {"00000000", "00/00/0000"},
             {"19990231", "31/02/1999"},
             {"        ", "  /  /    "},
         }) {
        EXPECT_EQ(written(10, [&](Field out) { edit_full_date(in(date), out); }), expected) << date;
    }
}

// Suppression reaches the day's first digit but not the month's, as 20000101 gives " 1/01/2000". A
// zero date blanks the whole column, slashes included. The two local pictures put 2 and 5 blanks
// in front, for widths of 12 and 15.
TEST(ExportForms, SuppressedDateBlanksTheDaysLeadingZeroAndAZeroDate) {
    const EditPicture narrow = EditPicture::parse("BBZZ/ZZ/ZZZZ");
    const EditPicture wide = EditPicture::parse("BBBBBZZ/ZZ/ZZZZ");
    struct Case {
        const EditPicture* picture;
        const char* date;
        const char* expected;
    };
    for (const Case& c : std::vector<Case>{
             {&kDatePicture, "20231205", " 5/12/2023"},
             {&kDatePicture, "20240115", "15/01/2024"},
             {&kDatePicture, "20000101", " 1/01/2000"},
             {&kDatePicture, "00000000", "          "},
             {&narrow, "20231205", "   5/12/2023"},
             {&narrow, "00000000", "            "},
             {&wide, "20231231", "     31/12/2023"},
             {&wide, "00000000", "               "},
         }) {
        // The expected text also sets the width of the column, so it must be exactly as long as
        // its picture.
        const std::string expected = c.expected;
        EXPECT_EQ(written(expected.size(),
                          [&](Field out) { edit_suppressed_date(*c.picture, in(c.date), out); }),
                  expected)
            << c.date;
    }
}

// The first four digits go and the other eight are right-aligned in 12: 999900000042 leaves
// 00000042, shown as "42" after ten blanks. A number of zeros leaves the column blank, unlike the
// small number below.
TEST(ExportForms, MemberCodeDropsTheCooperativePart) {
    for (const auto& [code, expected] : std::vector<Pair>{
             {"000112345678", "    12345678"},
             {"999900000042", "          42"},
             {"123400012345", "       12345"},
             {"000199999999", "    99999999"},
             {"000100000000", "            "},
         }) {
        EXPECT_EQ(written(12, [&](Field out) { edit_member_code(in(code), out); }), expected)
            << code;
    }
}

// The value is cut on the left before zeros are suppressed: 10000 becomes 0000 and shows as one
// "0". The sign is lost, so -3 reads as 3.
TEST(ExportForms, SmallNumberKeepsItsLastFourDigits) {
    for (const auto& [value, expected] : std::vector<std::pair<std::int64_t, const char*>>{
             {0, "   0"},
             {7, "   7"},
             {60, "  60"},
             {9999, "9999"},
             {12345, "2345"},
             {10000, "   0"},
             {-3, "   3"},
         }) {
        EXPECT_EQ(written(4, [&](Field out) { edit_small_number(value, out); }), expected) << value;
    }
}

// The last position is kept even when it is zero, so "0000" ends as "   0". A space or a letter
// stops the blanking just as a digit does.
TEST(ExportForms, LeadingZerosBlankedUpToTheFirstOtherCharacter) {
    for (const auto& [text, expected] : std::vector<Pair>{
             {"0007", "   7"},
             {"0000", "   0"},
             {"0102", " 102"},
             {"1000", "1000"},
             {"0 12", "  12"},
             {"00A1", "  A1"},
         }) {
        std::string column = text;
        blank_leading_zeros(Field(column.data(), column.size()));
        EXPECT_EQ(column, expected) << text;
    }
}

// The first picture has no place for a sign and drops it. The plain pictures are 16 wide, the
// grouped ones 20.
TEST(ExportForms, AmountPicturesOfTheFiles) {
    EXPECT_EQ(kAmountPicture.edit(Decimal(-123456, 2)), "         1234.56");
    EXPECT_EQ(kSignedAmountPicture.edit(Decimal(-123456, 2)), "        -1234.56");
    EXPECT_EQ(kGroupedSignedAmountPicture.edit(Decimal(0, 2)), "                0.00");
    EXPECT_EQ(kGroupedSignedAmountPicture.edit(Decimal(-123456789, 2)), "       -1,234,567.89");
}

// The three cases are a target one byte short, a date one digit short and a date one digit long.
TEST(ExportForms, WrongWidthsAreRefused) {
    std::string nine(9, ' ');
    std::string ten(10, ' ');
    EXPECT_THROW(edit_full_date(in("20231205"), Field(nine.data(), nine.size())),
                 std::invalid_argument);
    EXPECT_THROW(edit_full_date(in("2023120"), Field(ten.data(), ten.size())),
                 std::invalid_argument);
    EXPECT_THROW(edit_suppressed_date(kDatePicture, in("202312051"), Field(ten.data(), ten.size())),
                 std::invalid_argument);
}

}  // namespace
}  // namespace coopmod::common
