/*
 * Pins the byte layout of packed decimal fields, where each half-byte holds a digit and the last
 * one holds the sign. Values are written and compared byte by byte, then hand-made bytes are read
 * back, including ones that `is_valid` rejects but `read` still turns into a number. The last test
 * takes a decimal amount through both directions.
 */
#include "common/packed.h"

#include <gtest/gtest.h>

#include <string>

namespace coopmod::common {
namespace {

// Built byte by byte, so zero bytes stay part of the string and count in its length.
std::string bytes(std::initializer_list<unsigned> b) {
    std::string s;
    for (unsigned v : b)
        s.push_back(static_cast<char>(v));
    return s;
}

// A field of n bytes holds 2n - 1 digits. Four bytes hold seven, so 912345678 loses its leading 91
// and is stored as 2345678.
TEST(Packed, WritesSignNibbleCDAndF) {
    struct Case {
        std::size_t width;
        std::int64_t value;
        bool is_signed;
        std::string expected;
    };
    const Case cases[] = {
        {4, 1234567, true, bytes({0x12, 0x34, 0x56, 0x7C})},
        {4, -1234567, true, bytes({0x12, 0x34, 0x56, 0x7D})},
        {4, 1234567, false, bytes({0x12, 0x34, 0x56, 0x7F})},
        {5, 123456789, true, bytes({0x12, 0x34, 0x56, 0x78, 0x9C})},
        {8, -100, true, bytes({0, 0, 0, 0, 0, 0, 0x10, 0x0D})},
        {8, 0, true, bytes({0, 0, 0, 0, 0, 0, 0, 0x0C})},
        // Fifteen digits: the largest amount 9,999,999,999,999.99 of an 8-byte field.
        {8, 999999999999999, true, bytes({0x99, 0x99, 0x99, 0x99, 0x99, 0x99, 0x99, 0x9C})},
        // Cut on the left, as a numeric move cuts.
        {4, 912345678, true, bytes({0x23, 0x45, 0x67, 0x8C})},
    };
    for (const auto& c : cases) {
        std::string f(c.width, '\0');
        packed::write(Field{f.data(), f.size()}, c.value, c.is_signed);
        EXPECT_EQ(f, c.expected) << c.value;
        EXPECT_TRUE(packed::is_valid(f));
    }
}

// The sign is settled after the cut, so a negative value whose kept digits are zero gets the plus
// nibble C.
TEST(Packed, MinusZeroIsWrittenAsPlusZero) {
    std::string f(4, '\0');
    packed::write(Field{f.data(), f.size()}, -10000000);  // cut to seven digits: zero
    EXPECT_EQ(f, bytes({0, 0, 0, 0x0C}));
}

// B and D mean minus. A digit in the sign place reads as plus, though `is_valid` refuses it.
TEST(Packed, ReadsEverySignNibble) {
    const struct {
        unsigned sign;
        std::int64_t value;
    } cases[] = {{0xA, 12}, {0xB, -12}, {0xC, 12}, {0xD, -12}, {0xE, 12}, {0xF, 12}, {0x3, 12}};
    for (const auto& c : cases) {
        const std::string f = bytes({0x01, 0x20 | c.sign});
        EXPECT_EQ(packed::read(f), c.value) << c.sign;
    }
    EXPECT_FALSE(packed::is_valid(bytes({0x01, 0x23})));
}

// The bad nibble keeps its place value: 1, A, 2 reads as 1, 0, 2.
TEST(Packed, NonDigitNibbleReadsAsZero) {
    const std::string f = bytes({0x1A, 0x2C});  // digits 1, A, 2
    EXPECT_EQ(packed::read(f), 102);
    EXPECT_FALSE(packed::is_valid(f));
}

// The amount has fifteen digits and so fills the eight bytes completely.
TEST(Packed, AmountsRoundTripExactly) {
    std::string f(8, '\0');
    Decimal d;
    ASSERT_TRUE(Decimal::parse("-1234567890123.45", 2, d));
    packed::write_decimal(Field{f.data(), f.size()}, d, 2);
    EXPECT_EQ(packed::read_decimal(f, 2), d);
    EXPECT_EQ(packed::read_decimal(f, 2).to_string(), "-1234567890123.45");
}

}  // namespace
}  // namespace coopmod::common
