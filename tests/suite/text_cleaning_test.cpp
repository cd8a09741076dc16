/*
 * Checks the cleaning of text in place, first as the plain function clean_text over a table of
 * cases, then as the QUITA routine called through the runtime, which takes its length as a 4-byte
 * binary field. A replaced character becomes one space, so the text keeps its size.
 */
#include "suite/text_cleaning.h"

#include <gtest/gtest.h>

#include <array>

#include "common/binary.h"
#include "common/context_area.h"

namespace coopmod::suite {
namespace {

struct Case {
    const char* what;
    std::string in;
    std::string out;
};

class CleanText : public ::testing::TestWithParam<Case> {};

TEST_P(CleanText, ReplacesControlCharactersAndBarsOnly) {
    std::string text = GetParam().in;
    clean_text(common::Field{text});
    EXPECT_EQ(text, GetParam().out);
    EXPECT_EQ(text.size(), GetParam().in.size());
}

// The nul case passes its size, since a plain literal would end at the zero byte. Literals are
// split after \x1F and \x7F because a following b would be read as a hex digit. The high bytes are
// negative where char is signed, so a plain comparison with a space would wipe them.
INSTANTIATE_TEST_SUITE_P(
    Cases, CleanText,
    ::testing::Values(Case{"nul", std::string("a\0b", 3), "a b"},
                      Case{"unit separator",
                           "a\x1F"
                           "b",
                           "a b"},
                      Case{"tab and line ends", "a\tb\r\nc", "a b  c"},
                      Case{"delete",
                           "a\x7F"
                           "b",
                           "a b"},
                      Case{"bar", "x|y||", "x y  "},
                      Case{"high bytes stay", "\x80\xA0\xD1\xFF", "\x80\xA0\xD1\xFF"},
                      Case{"printable stays", " ~!az09{}", " ~!az09{}"}, Case{"empty", "", ""}));

TEST(Quita, CleansTheGivenLengthOfTheBufferAndNothingBeyond) {
    runtime::Runtime rt;
    add_text_cleaning(rt);
    common::ContextBuffer ctx;
    std::string buffer(4096, ' ');
    buffer[0] = '|';
    buffer[149] = '\x01';
    buffer[150] = '\x01';  // past the length: untouched
    std::array<char, 4> length{};
    common::binary::put32(length, 150);
    EXPECT_EQ(rt.call("QUITA", {ctx.bytes(), common::Field{buffer}, common::Field{length}}), 0);
    EXPECT_EQ(buffer[0], ' ');
    EXPECT_EQ(buffer[149], ' ');
    EXPECT_EQ(buffer[150], '\x01');
    EXPECT_EQ(buffer.size(), 4096u);
    EXPECT_EQ(common::binary::get32(common::Field{length}), 150);
}

}  // namespace
}  // namespace coopmod::suite
