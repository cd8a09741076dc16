#include "loader/windows_1252.h"

#include <array>
#include <cstdint>

namespace coopmod::loader {

namespace {

// The characters of bytes 0x80 to 0x9F; 0 where the code page has none.
constexpr std::array<char32_t, 32> kHighControls{
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

// The byte of a character, or -1 when the code page cannot hold it.
int byte_of(char32_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<int>(c);
    for (std::size_t i = 0; i < kHighControls.size(); ++i)
        if (kHighControls[i] != 0 && kHighControls[i] == c)
            return static_cast<int>(0x80 + i);
    return -1;
}

// Decodes one UTF-8 character at `at`; its length in `length`, 0 when the bytes are not UTF-8.
char32_t decode(std::string_view s, std::size_t at, std::size_t& length) {
    const auto lead = static_cast<unsigned char>(s[at]);
    std::size_t n = 0;
    char32_t c = 0;
    if (lead < 0x80) {
        length = 1;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        n = 2;
        c = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        n = 3;
        c = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        n = 4;
        c = lead & 0x07;
    } else {
        length = 0;
        return 0;
    }
    if (at + n > s.size()) {
        length = 0;
        return 0;
    }
    for (std::size_t i = 1; i < n; ++i) {
        const auto b = static_cast<unsigned char>(s[at + i]);
        if ((b & 0xC0) != 0x80) {
            length = 0;
            return 0;
        }
        c = (c << 6) | (b & 0x3F);
    }
    length = n;
    return c;
}

}  // namespace

bool utf8_to_windows_1252(std::string_view utf8, std::string& out, std::string& refused) {
    out.clear();
    out.reserve(utf8.size());
    for (std::size_t at = 0; at < utf8.size();) {
        std::size_t length = 0;
        const char32_t c = decode(utf8, at, length);
        if (length == 0) {
            refused = std::string(utf8.substr(at, 1));
            return false;
        }
        const int b = byte_of(c);
        if (b < 0) {
            refused = std::string(utf8.substr(at, length));
            return false;
        }
        out.push_back(static_cast<char>(b));
        at += length;
    }
    return true;
}

}  // namespace coopmod::loader
