/*
 * Does exact decimal arithmetic on scaled 64-bit integers. Addition and comparison first bring
 * both amounts to the larger scale through rescaled(), so no decimals are lost there; subtraction
 * is addition of the negated amount. Text conversion works on the digits directly, without
 * floating point.
 */
#include "common/decimal.h"

#include <string_view>

namespace coopmod::common {

namespace {

std::int64_t pow10(int n) {
    std::int64_t p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

}  // namespace

Decimal Decimal::rescaled(int scale) const {
    if (scale == scale_)
        return *this;
    if (scale > scale_)
        return {unscaled_ * pow10(scale - scale_), scale};
    // Integer division cuts toward zero for both signs: 12.59 at one decimal becomes 12.5, and
    // -12.59 becomes -12.5.
    return {unscaled_ / pow10(scale_ - scale), scale};
}

Decimal operator+(Decimal a, Decimal b) {
    const int s = a.scale_ > b.scale_ ? a.scale_ : b.scale_;
    return {a.rescaled(s).unscaled_ + b.rescaled(s).unscaled_, s};
}

Decimal operator-(Decimal a, Decimal b) {
    return a + (-b);
}

std::strong_ordering operator<=>(Decimal a, Decimal b) {
    const int s = a.scale_ > b.scale_ ? a.scale_ : b.scale_;
    return a.rescaled(s).unscaled_ <=> b.rescaled(s).unscaled_;
}

std::string Decimal::to_string() const {
    const bool negative = unscaled_ < 0;
    // Adding 1 before negating keeps the smallest int64 value from overflowing.
    std::uint64_t mag = negative ? static_cast<std::uint64_t>(-(unscaled_ + 1)) + 1
                                 : static_cast<std::uint64_t>(unscaled_);
    // Digits right to left, the point after `scale_` of them, at least one digit before it.
    std::string rev;
    int written = 0;
    // Runs until at least scale_ + 1 digits are out, which supplies leading zeros: 5 at scale 2 is
    // built as "50.0" and reversed to "0.05".
    do {
        if (written == scale_ && scale_ > 0)
            rev.push_back('.');
        rev.push_back(static_cast<char>('0' + mag % 10));
        mag /= 10;
        ++written;
    } while (mag != 0 || written <= scale_);
    if (negative)
        rev.push_back('-');
    return {rev.rbegin(), rev.rend()};
}

bool Decimal::parse(std::string_view text, int scale, Decimal& out) {
    bool negative = false;
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    if (text.empty())
        return false;
    std::int64_t v = 0;
    // -1 means no point seen yet; from the point on it counts the decimals.
    int decimals = -1;
    int digits = 0;
    for (char c : text) {
        if (c == '.') {
            if (decimals >= 0)
                return false;
            decimals = 0;
            continue;
        }
        if (c < '0' || c > '9')
            return false;
        // Eighteen digits always fit an int64, so v cannot overflow in this loop; leading zeros
        // count too.
        if (++digits > 18)
            return false;
        v = v * 10 + (c - '0');
        if (decimals >= 0 && ++decimals > scale)
            return false;
    }
    if (digits == 0)
        return false;
    if (decimals < 0)
        decimals = 0;
    // Pads the missing decimals: "12.5" at scale 2 has v = 125 and one decimal, giving 1250.
    v *= pow10(scale - decimals);
    out = Decimal(negative ? -v : v, scale);
    return true;
}

}  // namespace coopmod::common
