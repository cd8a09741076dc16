/*
 * Converts between integers and fixed-width digit fields. Writers share put_digits, which fills a
 * field from the right; the signed forms treat the last byte separately, since it holds both a
 * digit and the sign.
 */
#include "common/display.h"

#include <algorithm>

namespace coopmod::common::display {

namespace {

constexpr unsigned char kMinusZone = 0x70;  // "p": minus digit 0
constexpr unsigned char kPlusZone = 0x30;   // "0": plus digit 0

// Keeps the place of an odd byte: "1 3" reads as 103.
int digit_of(char c) {
    return (c >= '0' && c <= '9') ? c - '0' : 0;
}

int last_digit_of(char c) {
    const auto u = static_cast<unsigned char>(c);
    if (u >= kPlusZone && u <= kPlusZone + 9)
        return u - kPlusZone;
    if (u >= kMinusZone && u <= kMinusZone + 9)
        return u - kMinusZone;
    return 0;
}

// Puts the low-order digits of magnitude into the field, right-aligned.
void put_digits(Field f, std::uint64_t magnitude) {
    // The field's width ends the loop, not the value: 12345 in three bytes leaves "345", and 7
    // leaves "007".
    for (auto it = f.rbegin(); it != f.rend(); ++it) {
        *it = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    }
}

}  // namespace

bool is_digits(ConstField f) {
    return std::all_of(f.begin(), f.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::uint64_t read_unsigned(ConstField f) {
    std::uint64_t v = 0;
    for (char c : f)
        v = v * 10 + static_cast<std::uint64_t>(digit_of(c));
    return v;
}

void write_unsigned(Field f, std::uint64_t value) {
    put_digits(f, value);
}

std::int64_t read_signed(ConstField f) {
    if (f.empty())
        return 0;
    std::int64_t v = 0;
    for (std::size_t i = 0; i + 1 < f.size(); ++i)
        v = v * 10 + digit_of(f[i]);
    // The last byte needs its own decoding: in "012u" the "u" is digit 5 with a minus, so the
    // field reads as -125.
    v = v * 10 + last_digit_of(f.back());
    return is_negative(f) ? -v : v;
}

bool is_negative(ConstField f) {
    if (f.empty())
        return false;
    const auto u = static_cast<unsigned char>(f.back());
    return u >= kMinusZone && u <= kMinusZone + 9;
}

void write_signed(Field f, std::int64_t value) {
    if (f.empty())
        return;
    const bool negative = value < 0;
    // Negating value + 1 avoids overflow for the smallest int64.
    const std::uint64_t magnitude =
        negative ? static_cast<std::uint64_t>(-(value + 1)) + 1 : static_cast<std::uint64_t>(value);
    put_digits(f, magnitude);
    // Moves the digit already written into the minus range: "5" becomes "u". The sign survives a
    // cut, so -1000 in three bytes is "00p", which reads as 0 although is_negative() is true.
    if (negative)
        f.back() = static_cast<char>(f.back() - '0' + kMinusZone);
}

std::string unsigned_text(std::uint64_t value, std::size_t width) {
    std::string s(width, '0');
    put_digits(Field{s.data(), s.size()}, value);
    return s;
}

}  // namespace coopmod::common::display
