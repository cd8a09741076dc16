/*
 * Converts between 64-bit integers and packed fields by addressing half-bytes, high half first. A
 * field of s bytes has 2s - 1 digits at indexes 0 to 2s - 2 and its sign at index 2s - 1; reading,
 * writing and checking all rely on that layout.
 */
#include "common/packed.h"

namespace coopmod::common::packed {

namespace {

constexpr unsigned kPlus = 0xC;
constexpr unsigned kMinus = 0xD;
constexpr unsigned kUnsigned = 0xF;

unsigned nibble(ConstField f, std::size_t i) {
    const auto b = static_cast<unsigned char>(f[i / 2]);
    return (i % 2 == 0) ? (b >> 4) : (b & 0x0F);
}

}  // namespace

// Bytes 12 3D give n = 3, the digits 1, 2, 3 and sign D, so -123. An empty field reads as 0.
std::int64_t read(ConstField f) {
    if (f.empty())
        return 0;
    const std::size_t n = 2 * f.size() - 1;  // digit half-bytes before the sign
    std::int64_t v = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned d = nibble(f, i);
        v = v * 10 + (d <= 9 ? static_cast<std::int64_t>(d) : 0);
    }
    const unsigned sign = nibble(f, n);
    return (sign == 0xB || sign == 0xD) ? -v : v;
}

void write(Field f, std::int64_t value, bool is_signed) {
    if (f.empty())
        return;
    const bool negative = value < 0;
    // Adding 1 before negating keeps the lowest int64 value from overflowing, since its magnitude
    // does not fit the signed type.
    std::uint64_t mag =
        negative ? static_cast<std::uint64_t>(-(value + 1)) + 1 : static_cast<std::uint64_t>(value);
    const std::size_t n = 2 * f.size() - 1;
    // From 19 digits on there is nothing to cut, because an int64 magnitude has at most 19 digits.
    if (n < 19) {
        std::uint64_t limit = 1;
        for (std::size_t i = 0; i < n; ++i)
            limit *= 10;
        mag %= limit;
    }
    // The sign is chosen after the cut: -1000 in a two-byte field keeps the digits 000 and
    // therefore gets the plus sign.
    const unsigned sign = !is_signed ? kUnsigned : (negative && mag != 0 ? kMinus : kPlus);
    auto next_digit = [&mag] {
        const auto d = static_cast<unsigned>(mag % 10);
        mag /= 10;
        return d;
    };
    std::size_t b = f.size() - 1;
    f[b] = static_cast<char>((next_digit() << 4) | sign);
    while (b > 0) {
        --b;
        const unsigned lo = next_digit();
        const unsigned hi = next_digit();
        f[b] = static_cast<char>((hi << 4) | lo);
    }
}

bool is_valid(ConstField f) {
    if (f.empty())
        return false;
    const std::size_t n = 2 * f.size() - 1;
    for (std::size_t i = 0; i < n; ++i)
        if (nibble(f, i) > 9)
            return false;
    return nibble(f, n) >= 0xA;
}

}  // namespace coopmod::common::packed
