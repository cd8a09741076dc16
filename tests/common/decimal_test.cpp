/*
 * Checks Decimal, an integer paired with a number of decimal places: addition, change of scale,
 * parsing and printing. Results are compared exactly, with no tolerance.
 */
#include "common/decimal.h"

#include <gtest/gtest.h>

namespace coopmod::common {
namespace {

// Ten hundredths added 1000 times equal {100, 0}, so equality compares values across different
// scales.
TEST(Decimal, SumsAreExactWhereBinaryFractionsAreNot) {
    Decimal sum;
    const Decimal dime{10, 2};
    for (int i = 0; i < 1000; ++i)
        sum += dime;
    EXPECT_EQ(sum, (Decimal{100, 0}));
    EXPECT_EQ((Decimal{1, 1} + Decimal{2, 1}), (Decimal{30, 2}));
}

TEST(Decimal, RescaleCutsExtraDecimals) {
    // 12.345 becomes 12.34 and -12.345 becomes -12.34: the cut goes toward zero and does not
    // round.
    EXPECT_EQ((Decimal{12345, 3}).rescaled(2).unscaled(), 1234);
    EXPECT_EQ((Decimal{-12345, 3}).rescaled(2).unscaled(), -1234);
    EXPECT_EQ((Decimal{12, 0}).rescaled(2).unscaled(), 1200);
}

TEST(Decimal, ParseAndPrint) {
    struct Case {
        const char* text;
        bool ok;
        const char* printed;
    };
    // Parsing refuses a third decimal where rescaled would cut it; fewer decimals are filled with
    // zeros.
    const Case cases[] = {{"0", true, "0.00"},  {"-0.05", true, "-0.05"}, {"12.5", true, "12.50"},
                          {"1.234", false, ""}, {"", false, ""},          {"1e3", false, ""},
                          {"-", false, ""},     {"1.2.3", false, ""},     {"+7", true, "7.00"}};
    for (const auto& c : cases) {
        Decimal d;
        EXPECT_EQ(Decimal::parse(c.text, 2, d), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(d.to_string(), c.printed) << c.text;
        }
    }
}

}  // namespace
}  // namespace coopmod::common
