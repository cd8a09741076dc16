#include "loader/windows_1252.h"

#include <gtest/gtest.h>

namespace coopmod::loader {
namespace {

struct Case {
    const char* utf8;
    const char* bytes;    // the Windows-1252 text when it converts
    const char* refused;  // the refused character otherwise
};

class Windows1252 : public ::testing::TestWithParam<Case> {};

TEST_P(Windows1252, HoldsOneByteACharacterOrRefusesTheFirstItCannot) {
    const Case c = GetParam();
    std::string out, refused;
    const bool ok = utf8_to_windows_1252(c.utf8, out, refused);
    if (c.refused == nullptr) {
        ASSERT_TRUE(ok) << refused;
        EXPECT_EQ(out, c.bytes);
    } else {
        EXPECT_FALSE(ok);
        EXPECT_EQ(refused, c.refused);
    }
}

INSTANTIATE_TEST_SUITE_P(Texts, Windows1252,
                         ::testing::Values(Case{"PLAIN 123", "PLAIN 123", nullptr},
                                           Case{"PE\xC3\x91"
                                                "A",
                                                "PE\xD1"
                                                "A",
                                                nullptr},                            // Ñ
                                           Case{"Jos\xC3\xA9", "Jos\xE9", nullptr},  // é
                                           Case{"\xE2\x82\xAC"
                                                "5",
                                                "\x80"
                                                "5",
                                                nullptr},                      // €
                                           Case{"\xC5\xA0", "\x8A", nullptr},  // Š
                                           Case{"A\xC5\x81"
                                                "B",
                                                nullptr, "\xC5\x81"},              // Ł
                                           Case{"\xC2\x81", nullptr, "\xC2\x81"},  // a C1 control
                                           Case{"\xF0\x9F\x98\x80", nullptr,
                                                "\xF0\x9F\x98\x80"},          // an emoji
                                           Case{"A\xFF", nullptr, "\xFF"}));  // not UTF-8

}  // namespace
}  // namespace coopmod::loader
