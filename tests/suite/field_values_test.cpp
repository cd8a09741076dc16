/*
 * Tests how text values are put into a fixed-width record and read back, using a small layout with
 * one field of each kind. The parameterised test starts from an empty record, puts one value and
 * expects either success or a reason with the bytes untouched. The later tests look at the bytes
 * themselves: padding, zero filling and the sign of a packed zero.
 */
#include "suite/layouts/field_values.h"

#include <gtest/gtest.h>

#include "common/packed.h"

namespace coopmod::suite::layouts {
namespace {

constexpr FieldSpec kText = text("name", 0, 5);
constexpr FieldSpec kDigits = digits("number", 5, 4);
constexpr FieldSpec kDate = date("day", 9);
// Four bytes hold eight half bytes. One is the sign, which leaves seven digits, two of them after
// the point.
constexpr FieldSpec kAmount = packed("amount", 17, 4, 2);  // 7 digits, 5 before the point
constexpr FieldSpec kUnsigned = packed("count", 21, 2, 0, false);
// Spans the first two fields, bytes 0 to 8, and so overlaps them instead of taking room of its
// own.
constexpr FieldSpec kGroup = group("key", kText, kDigits);
constexpr std::array kFields{kText, kDigits, kDate, kAmount, kUnsigned, kGroup};
// The last field ends at byte 22, so byte 23 of the 24 belongs to no field.
const RecordLayout kLayout{"sample", 24, kFields};
// A layout that breaks the rules of well_formed stops the build instead of failing a test.
static_assert(well_formed(24, kFields));

struct Case {
    const FieldSpec* field;
    const char* value;
    const char* refusal;  // part of the reason; "" when the value fits
};

class PutValue : public ::testing::TestWithParam<Case> {};

TEST_P(PutValue, FitsOrIsRefusedLeavingTheRecordAsItWas) {
    const Case c = GetParam();
    std::string record(kLayout.length, ' ');
    const common::Field bytes{record.data(), record.size()};
    // Gives the record a valid empty state first, so the copy taken next is a fair picture of an
    // untouched record.
    put_empty(kLayout, bytes);
    const std::string before = record;
    const std::string why = put_value(*c.field, bytes, c.value);
    // The empty refusal needs its own branch, since a search for "" succeeds in any string and
    // would accept every outcome.
    if (std::string(c.refusal).empty()) {
        EXPECT_EQ(why, "");
    } else {
        EXPECT_NE(why.find(c.refusal), std::string::npos) << why;
        EXPECT_EQ(record, before);
    }
}

// The amounts probe the limits of five integer digits and two decimals: "-12345.67" fills the
// field, "123456" has one digit too many, and leading zeros as in "00012345.6" do not count. For
// dates, all zeros is accepted, as is 29 February in 2024 but not in 2023.
INSTANTIATE_TEST_SUITE_P(
    Kinds, PutValue,
    ::testing::Values(Case{&kText, "ABCDE", ""}, Case{&kText, "ABCDEF", "wider than its 5"},
                      Case{&kText, "A\tB", "control character"}, Case{&kDigits, "12", ""},
                      Case{&kDigits, "12345", "more digits than its 4"},
                      Case{&kDigits, "1A", "digits only"}, Case{&kDigits, "", "digits only"},
                      Case{&kDigits, "-1", "digits only"}, Case{&kDate, "20240229", ""},
                      Case{&kDate, "00000000", ""}, Case{&kDate, "20230229", "calendar date"},
                      Case{&kDate, "20231301", "calendar date"},
                      Case{&kDate, "2023121", "not a date"}, Case{&kAmount, "-12345.67", ""},
                      Case{&kAmount, "0.5", ""}, Case{&kAmount, ".5", ""},
                      Case{&kAmount, "00012345.6", ""},
                      Case{&kAmount, "1.234", "more decimals than its 2"},
                      Case{&kAmount, "123456", "more integer digits than its 5"},
                      Case{&kAmount, "12a", "not an amount"}, Case{&kAmount, "1.", "not an amount"},
                      Case{&kAmount, "1e3", "not an amount"}, Case{&kUnsigned, "-1", "negative"},
                      Case{&kGroup, "ABCDE1234", "made of other fields"}));

TEST(FieldValues, EmptyRecordAndValuesReadBackAsTheyWereGiven) {
    // Filled with 'x' so that a byte put_empty failed to set would be seen.
    std::string record(kLayout.length, 'x');
    const common::Field bytes{record.data(), record.size()};
    put_empty(kLayout, bytes);
    // Five spaces for the text, then four zeros for the number and eight for the date.
    EXPECT_EQ(record.substr(0, 17), "     000000000000");
    EXPECT_EQ(common::packed::read(kAmount.in(bytes)), 0);
    EXPECT_TRUE(common::packed::is_valid(kAmount.in(bytes)));
    EXPECT_EQ(record.back(), ' ');  // a byte no field covers

    ASSERT_EQ(put_value(kText, bytes, "AB"), "");
    ASSERT_EQ(put_value(kDigits, bytes, "7"), "");
    ASSERT_EQ(put_value(kAmount, bytes, "-12.5"), "");
    // Text is padded with spaces on the right and digits with zeros on the left.
    EXPECT_EQ(record.substr(0, 9), "AB   0007");
    EXPECT_EQ(value_text(kText, bytes), "AB");
    EXPECT_EQ(value_text(kDigits, bytes), "0007");
    EXPECT_EQ(value_text(kAmount, bytes), "-12.50");
    // The group reads back with the spaces inside it, although kText alone drops them from its
    // end.
    EXPECT_EQ(value_text(kGroup, bytes), "AB   0007");
}

TEST(FieldValues, AMinusZeroKeepsItsSign) {
    std::string record(kLayout.length, ' ');
    const common::Field bytes{record.data(), record.size()};
    put_empty(kLayout, bytes);
    ASSERT_EQ(put_value(kAmount, bytes, "-0.00"), "");
    EXPECT_EQ(common::packed::read(kAmount.in(bytes)), 0);
    // Byte 20 is the last of kAmount, which starts at 17 and is four wide. Its low half holds the
    // minus sign that the numeric value of 0 cannot show.
    EXPECT_EQ(static_cast<unsigned char>(record[20]) & 0x0F, 0x0D);
    EXPECT_EQ(value_text(kAmount, bytes), "-0.00");
    // Putting a plain zero over it must clear the old sign as well as the digits.
    ASSERT_EQ(put_value(kAmount, bytes, "0"), "");
    EXPECT_EQ(value_text(kAmount, bytes), "0.00");
}

}  // namespace
}  // namespace coopmod::suite::layouts
