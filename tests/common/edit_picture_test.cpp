#include "common/edit_picture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace coopmod::common {
namespace {

// A picture compiles in a constant, so a malformed picture of a program is a build error.
static_assert(EditPicture::parse("ZZZZZZZZZZZZ9.99").width() == 16);
// The width counts every character of the picture, separators and point included.
static_assert(EditPicture::parse("-,---,---,---,--9.99").width() == 20);

struct Case {
    const char* picture;
    Decimal value;
    const char* expected;
};

// Reads as unscaled digits and decimal places: D(1999, 3) is 1.999.
constexpr Decimal D(std::int64_t unscaled, int scale) {
    return {unscaled, scale};
}

void expect_cases(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        const EditPicture picture = EditPicture::parse(c.picture);
        const std::string expected = c.expected;
        // Catches a miscounted space in the table itself. It ends this helper at once, so the
        // later rows of that table are not run.
        ASSERT_EQ(expected.size(), picture.width()) << "bad case for " << c.picture;
        EXPECT_EQ(picture.edit(c.value), expected) << c.picture << " with " << c.value.to_string();
    }
}

// Twelve Z and one 9 give 13 integer positions. 12345678901234.56 has 14 integer digits, so the
// leading 1 is lost; 10000000000000 loses its only nonzero digit and prints 0.00. Extra decimals
// are cut, not rounded: 123.459 gives 123.45. With no place for a sign, a minus disappears.
TEST(EditPicture, AmountWithoutSign) {
    expect_cases({
        {"ZZZZZZZZZZZZ9.99", D(0, 2), "            0.00"},
        {"ZZZZZZZZZZZZ9.99", D(-123456, 2), "         1234.56"},
        {"ZZZZZZZZZZZZ9.99", D(1234567890123456, 2), "2345678901234.56"},
        {"ZZZZZZZZZZZZ9.99", D(10000000000000, 0), "            0.00"},
        {"ZZZZZZZZZZZZ9.99", D(123459, 3), "          123.45"},
        {"ZZZZZZZZZZZZ9.99", D(-999, 3), "            0.99"},
        {"ZZZZZZZZZZZZ9.99", D(5, 1), "            0.50"},
        {"ZZZZZZZZZZZZ9.99", D(7, 0), "            7.00"},
        {"ZZZZZZZZZZZZ9.99", D(5, 2), "            0.05"},
        {"ZZZZZZZZZZZZ9.99", D(100000000, 2), "      1000000.00"},
        {"ZZZZZZZZZZZZ9.99", D(999999999999999, 2), "9999999999999.99"},
    });
}

// A separator prints only once a digit stands before it: 999.00 has none, 1,000.00 has one.
// Separators take no digit, so 13 integer digits still fit and a fourteenth is cut.
TEST(EditPicture, AmountWithThousandsSeparators) {
    expect_cases({
        {"Z,ZZZ,ZZZ,ZZZ,ZZ9.99", D(0, 2), "                0.00"},
        {"Z,ZZZ,ZZZ,ZZZ,ZZ9.99", D(-123456789, 2), "        1,234,567.89"},
        {"Z,ZZZ,ZZZ,ZZZ,ZZ9.99", D(1234567890123456, 2), "2,345,678,901,234.56"},
        {"Z,ZZZ,ZZZ,ZZZ,ZZ9.99", D(1999, 3), "                1.99"},
        {"Z,ZZZ,ZZZ,ZZZ,ZZ9.99", D(5, 0), "                5.00"},
        {"Z,ZZZ,ZZZ,ZZZ,ZZ9.99", D(99900, 2), "              999.00"},
        {"Z,ZZZ,ZZZ,ZZZ,ZZ9.99", D(100000, 2), "            1,000.00"},
        {"Z,ZZZ,ZZZ,ZZZ,ZZ9.99", D(123456789012, 2), "    1,234,567,890.12"},
        {"Z,ZZZ,ZZZ,ZZZ,ZZ9.99", D(999999999999999, 2), "9,999,999,999,999.99"},
    });
}

TEST(EditPicture, FloatingMinusSign) {
    expect_cases({
        {"------------9.99", D(0, 2), "            0.00"},
        {"------------9.99", D(-123456, 2), "        -1234.56"},
        {"------------9.99", D(123456, 2), "         1234.56"},
        {"------------9.99", D(-123456789012345, 2), "-234567890123.45"},
        {"------------9.99", D(-129, 3), "           -0.12"},
        {"------------9.99", D(-5, 0), "           -5.00"},
        {"------------9.99", D(5, 0), "            5.00"},
        {"------------9.99", D(-1000, 2), "          -10.00"},
        {"------------9.99", D(99999999999999, 2), " 999999999999.99"},
        {"------------9.99", D(-99999999999999, 2), "-999999999999.99"},
        // A negative amount cut to zero digits is written as zero, without a sign.
        {"------------9.99", D(-100000000000000, 2), "            0.00"},
        {"------------9.99", D(-9, 3), "            0.00"},
        {"------------9.99", D(-10, 3), "           -0.01"},
    });
}

TEST(EditPicture, FloatingMinusSignAmongSeparators) {
    expect_cases({
        {"-,---,---,---,--9.99", D(0, 2), "                0.00"},
        {"-,---,---,---,--9.99", D(-123456789, 2), "       -1,234,567.89"},
        {"-,---,---,---,--9.99", D(123456789, 2), "        1,234,567.89"},
        // The first digit follows a separator: the sign takes the separator's place.
        {"-,---,---,---,--9.99", D(-12345678, 2), "         -123,456.78"},
        {"-,---,---,---,--9.99", D(-10000, 2), "             -100.00"},
        {"-,---,---,---,--9.99", D(-100000, 2), "           -1,000.00"},
        {"-,---,---,---,--9.99", D(-123456789012345, 2), " -234,567,890,123.45"},
        {"-,---,---,---,--9.99", D(-999, 3), "               -0.99"},
        {"-,---,---,---,--9.99", D(-5, 0), "               -5.00"},
        {"-,---,---,---,--9.99", D(99999999999999, 2), "  999,999,999,999.99"},
        {"-,---,---,---,--9.99", D(-99999999999999, 2), " -999,999,999,999.99"},
        {"-,---,---,---,--9.99", D(-100000000000000, 2), "                0.00"},
        {"-,---,---,---,--9.99", D(-9, 3), "                0.00"},
        {"--9", D(-1000, 0), "  0"},
        {"--9", D(-5, 0), " -5"},
        {"--9", D(-123, 0), "-23"},
        {"--9", D(0, 0), "  0"},
        // Without a 9 the zero value is blank, even when it is what a cut leaves of a negative.
        {"----", D(0, 0), "    "},
        {"----", D(-12, 0), " -12"},
        {"----", D(12, 0), "  12"},
        {"----", D(-1000, 0), "    "},
    });
}

// Without a 9, a zero value leaves the whole field blank, and this is decided after the cut: 10000
// in "ZZZZ" leaves 0000 and prints spaces. A final 9 keeps one digit, so "ZZZ9" prints 0 there. B
// is a space that takes no digit: "BZZZZ" cuts 12345 to 2345, just as "ZZZZ" does.
TEST(EditPicture, IntegerPictures) {
    expect_cases({
        {"ZZZZ", D(0, 0), "    "},
        {"ZZZZ", D(7, 0), "   7"},
        {"ZZZZ", D(-42, 0), "  42"},
        {"ZZZZ", D(105, 0), " 105"},
        {"ZZZZ", D(12345, 0), "2345"},
        {"ZZZZ", D(10000, 0), "    "},
        {"ZZZZ", D(129, 1), "  12"},
        {"ZZZZ", D(9999, 0), "9999"},
        {"ZZZ9", D(0, 0), "   0"},
        {"ZZZ9", D(-3, 0), "   3"},
        {"ZZZ9", D(60, 0), "  60"},
        {"ZZZ9", D(10000, 0), "   0"},
        {"ZZZ9", D(12345, 0), "2345"},
        {"ZZZ", D(0, 0), "   "},
        {"ZZZ", D(1234, 0), "234"},
        {"ZZZZZ9", D(0, 0), "     0"},
        {"ZZZZZ9", D(123, 0), "   123"},
        {"ZZZZZZZZ", D(0, 0), "        "},
        {"ZZZZZZZZ", D(12345, 0), "   12345"},
        {"ZZZZZZZZ", D(123456789, 0), "23456789"},
        {"ZZZZZZZZZZZZ", D(0, 0), "            "},
        {"ZZZZZZZZZZZZ", D(140101, 0), "      140101"},
        {"BZZZZ", D(0, 0), "     "},
        {"BZZZZ", D(360, 0), "  360"},
        {"BZZZZ", D(12345, 0), " 2345"},
    });
}

TEST(EditPicture, PicturesWithDecimals) {
    expect_cases({
        {"ZZZ.ZZZZ", D(0, 4), "        "},
        {"ZZZ.ZZZZ", D(125000, 4), " 12.5000"},
        // Zero suppression ends at the point.
        {"ZZZ.ZZZZ", D(5000, 4), "   .5000"},
        {"ZZZ.ZZZZ", D(1, 4), "   .0001"},
        {"ZZZ.ZZZZ", D(-12500, 4), "  1.2500"},
        {"ZZZ.ZZZZ", D(12345678, 4), "234.5678"},
        {"ZZZ.ZZZZ", D(123456789, 6), "123.4567"},
        {"ZZZ.ZZZZ", D(10000000, 4), "        "},
        {"ZZZ.ZZZZ", D(9999999, 4), "999.9999"},
        {"ZZZZZ.ZZZ", D(0, 3), "         "},
        {"ZZZZZ.ZZZ", D(55, 1), "    5.500"},
        {"ZZZZZ.ZZZ", D(12345, 4), "    1.234"},
        {"BBBBBBBZZZZ.ZZ", D(0, 2), "              "},
        {"BBBBBBBZZZZ.ZZ", D(33, 2), "           .33"},
        {"BBBBBBBZZZZ.ZZ", D(1233, 2), "         12.33"},
        {"BBBBBBBZZZZ.ZZ", D(1234567, 2), "       2345.67"},
        {"ZZZ9.999", D(0, 3), "   0.000"},
        {"ZZZ9.999", D(-5, 0), "   5.000"},
        {"ZZZ9.999", D(123456, 4), "  12.345"},
        {"ZZZ9.999", D(123456789, 4), "2345.678"},
        {"ZZZ9.999", D(9999999, 3), "9999.999"},
        {"ZZ.99", D(0, 2), "  .00"},
        {"ZZ.99", D(5, 2), "  .05"},
        {"ZZ.99", D(1234, 2), "12.34"},
    });
}

// The date is a plain number read as day, month and year, so a day below 10 has lost its leading
// zero: 5122023 fills the eight positions as 05122023. Suppression stops at the first nonzero
// digit, so 1012000 prints " 1/01/2000" with the month's zero kept.
TEST(EditPicture, DatePictures) {
    expect_cases({
        {"ZZ/ZZ/ZZZZ", D(0, 0), "          "},
        {"ZZ/ZZ/ZZZZ", D(5122023, 0), " 5/12/2023"},
        {"ZZ/ZZ/ZZZZ", D(1012000, 0), " 1/01/2000"},
        {"ZZ/ZZ/ZZZZ", D(15012024, 0), "15/01/2024"},
        // A "/" inside the suppressed part is a space like the zeros around it.
        {"ZZ/ZZ/ZZZZ", D(122023, 0), "   12/2023"},
        {"BBZZ/ZZ/ZZZZ", D(0, 0), "            "},
        {"BBZZ/ZZ/ZZZZ", D(5122023, 0), "   5/12/2023"},
        {"BBBBBZZ/ZZ/ZZZZ", D(0, 0), "               "},
        {"BBBBBZZ/ZZ/ZZZZ", D(31122023, 0), "     31/12/2023"},
        {"99/99/9999", D(0, 0), "00/00/0000"},
        {"99/99/9999", D(5122023, 0), "05/12/2023"},
    });
}

// A 0 in a picture is an inserted character, not a digit position: "ZZ00" has two digits and turns
// 5 into 500. Like a separator, it is blanked while suppression lasts, so "Z0Z" gives 5 for 5 but
// 105 for 15. After a 9 nothing is suppressed, hence 0,005.
TEST(EditPicture, DigitAndInsertionPictures) {
    expect_cases({
        {"9999", D(0, 0), "0000"},
        {"9999", D(7, 0), "0007"},
        {"9999", D(-12, 0), "0012"},
        {"9999", D(12345, 0), "2345"},
        {"999.99", D(0, 0), "000.00"},
        {"999.99", D(15, 1), "001.50"},
        {"999.99", D(-123456, 3), "123.45"},
        {"999.99", D(123456, 2), "234.56"},
        {"9,999", D(5, 0), "0,005"},
        {"9,999", D(1234, 0), "1,234"},
        {"99B99", D(1234, 0), "12 34"},
        {"Z,ZZ9", D(0, 0), "    0"},
        {"Z,ZZ9", D(999, 0), "  999"},
        {"Z,ZZ9", D(1000, 0), "1,000"},
        {"ZZBZZ", D(123, 0), " 1 23"},
        {"ZZ00", D(0, 0), "    "},
        {"ZZ00", D(5, 0), " 500"},
        {"ZZ00", D(15, 0), "1500"},
        {"Z0Z", D(5, 0), "  5"},
        {"Z0Z", D(15, 0), "105"},
    });
}

TEST(EditPicture, NegativeValueInUnsignedPictureReadsAsItsMagnitude) {
    for (const char* text :
         {"ZZZZZZZZZZZZ9.99", "Z,ZZZ,ZZZ,ZZZ,ZZ9.99", "ZZZ.ZZZZ", "ZZZ9", "9999"}) {
        const EditPicture picture = EditPicture::parse(text);
        // The largest value has more digits than the short pictures hold, so the cut must also be
        // the same for both signs.
        for (std::int64_t v : {1LL, 99LL, 123456LL, 999999999999999LL}) {
            EXPECT_EQ(picture.edit(D(-v, 2)), picture.edit(D(v, 2))) << text << " " << v;
        }
    }
}

// The magnitude of INT64_MIN is one more than an int64 can hold, so simply negating the value
// would overflow. The expected digits are the last ones of 9223372036854775808, with the sign kept
// where the picture has a place for it.
TEST(EditPicture, MostNegativeValueKeepsItsLastDigits) {
    expect_cases({
        {"-,---,---,---,--9.99", D(INT64_MIN, 2), " -720,368,547,758.08"},
        {"ZZZZ", D(INT64_MIN, 0), "5808"},
    });
}

// Refused are an empty text, an unknown letter, suppression after a 9 or mixed with 9 after the
// point, a second point, a minus mixed with Z or out of its place, pictures with no digit
// position, such as "BBB" or a lone "-", minus signs on both sides of the point, and a very long
// run of digits.
TEST(EditPicture, MalformedPicturesAreRefused) {
    for (const char* text : {"", "ZZX", "9Z", "ZZ.Z9", "9.9.9", "--Z9", "9--9", "Z-", "-9-", "BBB",
                             "-", "---.--", "999999999999999999999999999999999"}) {
        EXPECT_THROW(EditPicture::parse(text), std::invalid_argument) << '"' << text << '"';
    }
}

TEST(EditPicture, FieldOfAnotherWidthIsRefused) {
    const EditPicture picture = EditPicture::parse("ZZZ9");
    std::string narrow(3, ' ');
    EXPECT_THROW(picture.edit(D(1, 0), Field(narrow.data(), narrow.size())), std::invalid_argument);
    // The width is checked before anything is written, so the field keeps its old content.
    EXPECT_EQ(narrow, "   ");
}

// The 20-byte field lies between two bars. Both must survive, and each x must be overwritten,
// because blanked positions are written as spaces.
TEST(EditPicture, EditsInPlaceInsideALine) {
    std::string line = "|xxxxxxxxxxxxxxxxxxxx|";
    EditPicture::parse("-,---,---,---,--9.99").edit(D(-250, 2), Field(line.data() + 1, 20));
    EXPECT_EQ(line, "|               -2.50|");
}

}  // namespace
}  // namespace coopmod::common
