/*
 * Checks numbers kept as fixed-width digit text, read and written in place. Unsigned fields hold
 * plain digits; signed ones carry the sign in their last byte, so a negative number needs no extra
 * position.
 */
#include "common/display.h"

#include <gtest/gtest.h>

#include <string>

namespace coopmod::common {
namespace {

// The field points into the string, so the string must outlive it and keep its length.
Field field_of(std::string& s) {
    return {s.data(), s.size()};
}

TEST(Display, UnsignedReadsDigitsAndCountsOtherBytesAsZero) {
    struct Case {
        std::string text;
        std::uint64_t value;
        bool digits;
    };
    // An odd byte keeps its place as a zero: "0 1 2" reads as 00102, which is 102, though
    // is_digits still reports false.
    const Case cases[] = {
        {"00005", 5, true},    {"99999", 99999, true}, {"     ", 0, false},
        {"0 1 2", 102, false}, {"00A05", 5, false},    {"0000000", 0, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(display::read_unsigned(c.text), c.value) << c.text;
        EXPECT_EQ(display::is_digits(c.text), c.digits) << c.text;
    }
}

TEST(Display, UnsignedWriteCutsOnTheLeftAndPadsWithZeros) {
    std::string f = "xxxx";
    display::write_unsigned(field_of(f), 12345);
    EXPECT_EQ(f, "2345");
    display::write_unsigned(field_of(f), 7);
    EXPECT_EQ(f, "0007");
    EXPECT_EQ(display::unsigned_text(84, 7), "0000084");
}

TEST(Display, SignedReadsEverySignDigit) {
    const std::string plus = "0123456789";
    // For a negative number the last digit 0 to 9 is written as p to y.
    const std::string minus = "pqrstuvwxy";
    for (int d = 0; d < 10; ++d) {
        const std::string p = std::string("00") + plus[static_cast<std::size_t>(d)];
        const std::string m = std::string("00") + minus[static_cast<std::size_t>(d)];
        EXPECT_EQ(display::read_signed(p), d) << p;
        EXPECT_EQ(display::read_signed(m), -d) << m;
        EXPECT_FALSE(display::is_negative(p));
        EXPECT_TRUE(display::is_negative(m));
    }
}

TEST(Display, MinusZeroReadsAsZeroButKeepsItsSign) {
    EXPECT_EQ(display::read_signed("00p"), 0);
    EXPECT_TRUE(display::is_negative("00p"));
    EXPECT_NE(std::string("00p"), "000");  // a three-character comparison still tells them apart
}

// Only the last byte is odd here: it counts as 0 in the units place, so "12 " gives 120, not 12.
TEST(Display, SignedOddLastByteCountsAsPlusZero) {
    EXPECT_EQ(display::read_signed("12 "), 120);
    EXPECT_EQ(display::read_signed("12}"), 120);
    EXPECT_FALSE(display::is_negative("12 "));
}

TEST(Display, SignedWriteRoundTripsTheOpenModes) {
    std::string f = "   ";
    display::write_signed(field_of(f), -1);
    EXPECT_EQ(f, "00q");
    display::write_signed(field_of(f), -2);
    EXPECT_EQ(f, "00r");
    display::write_signed(field_of(f), 0);
    EXPECT_EQ(f, "000");
    display::write_signed(field_of(f), -1234);
    // Three bytes keep 234 of 1234; the final 4 with a minus is t, so reading back gives -234.
    EXPECT_EQ(f, "23t");
    EXPECT_EQ(display::read_signed(f), -234);
}

}  // namespace
}  // namespace coopmod::common
