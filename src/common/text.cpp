/*
 * Basic operations on fixed-width fields: moving, filling, trimming, comparing and slicing. They
 * work in place or return views into the caller's bytes, so results are valid only as long as that
 * storage.
 */
#include "common/text.h"

#include <algorithm>
#include <cassert>
#include <stdexcept>

namespace coopmod::common {

void move_text(Field dst, std::string_view src) {
    // Moving "AB" into four bytes gives "AB  ", moving "ABCDE" gives "ABCD", and an empty source
    // blanks the whole field.
    const std::size_t n = std::min(dst.size(), src.size());
    std::copy_n(src.data(), n, dst.data());
    std::fill(dst.begin() + static_cast<std::ptrdiff_t>(n), dst.end(), ' ');
}

void fill(Field dst, char value) {
    std::fill(dst.begin(), dst.end(), value);
}

std::string_view trim_right(std::string_view s) {
    const auto end = s.find_last_not_of(' ');
    return end == std::string_view::npos ? std::string_view{} : s.substr(0, end + 1);
}

// An empty field counts as blank.
bool is_blank(ConstField f) {
    return std::all_of(f.begin(), f.end(), [](char c) { return c == ' '; });
}

void to_upper(Field f) {
    for (char& c : f)
        c = upper(c);
}

bool equal_ignoring_case(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return upper(x) == upper(y); });
}

Field sub(Field f, std::size_t offset, std::size_t width) {
    // Comparing the width with the remaining bytes avoids offset + width, which could wrap around;
    // the offset test must come first so that the subtraction cannot wrap either.
    if (offset > f.size() || width > f.size() - offset)
        throw std::out_of_range("field range outside its record");
    return f.subspan(offset, width);
}

ConstField sub(ConstField f, std::size_t offset, std::size_t width) {
    if (offset > f.size() || width > f.size() - offset)
        throw std::out_of_range("field range outside its record");
    return f.subspan(offset, width);
}

}  // namespace coopmod::common
