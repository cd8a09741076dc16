#include "common/edit_picture.h"

#include <algorithm>

namespace coopmod::common {

namespace {

// An int64 has at most 19 digits; one more keeps the index arithmetic simple.
constexpr int kMaxValueDigits = 20;

std::uint64_t magnitude_of(std::int64_t v) {
    return v < 0 ? static_cast<std::uint64_t>(-(v + 1)) + 1 : static_cast<std::uint64_t>(v);
}

}  // namespace

void EditPicture::reject(std::string_view picture, const char* why) {
    throw std::invalid_argument("edit picture \"" + std::string(picture) + "\": " + why);
}

void EditPicture::edit(Decimal value, Field out) const {
    if (out.size() != width_)
        throw std::invalid_argument("edited field width differs from its picture's width");

    // The value's digits, units of 10^-scale first.
    std::array<std::uint8_t, kMaxValueDigits> value_digits{};
    int value_width = 0;
    for (std::uint64_t m = magnitude_of(value.unscaled()); m != 0; m /= 10)
        value_digits[value_width++] = static_cast<std::uint8_t>(m % 10);

    // The digit each position receives after alignment on the point; the digits of the value
    // that no position receives are the ones the move cuts off.
    std::array<std::uint8_t, kMaxWidth> digit{};
    bool all_zero = true;
    for (std::size_t i = 0; i < width_; ++i) {
        const Position& pos = positions_[i];
        if (!holds_digit(pos.kind))
            continue;
        const std::int64_t at = std::int64_t{pos.exponent} + value.scale();
        if (at >= 0 && at < value_width)
            digit[i] = value_digits[static_cast<std::size_t>(at)];
        all_zero = all_zero && digit[i] == 0;
    }

    if (all_zero && blank_when_zero_) {
        std::fill(out.begin(), out.end(), ' ');
        return;
    }

    // In a floating picture the sign goes left of the first significant digit of the floating
    // part; everything left of the sign is blank. Without one, Z positions and insertions are
    // blank until the first digit written.
    std::size_t written_from = 0;
    if (first_floating_ >= 0) {
        auto sign_at = static_cast<std::size_t>(last_floating_);
        for (auto i = static_cast<std::size_t>(first_floating_) + 1;
             i <= static_cast<std::size_t>(last_floating_); ++i) {
            if (positions_[i].kind == Kind::kFloatingDigit && digit[i] != 0) {
                sign_at = i - 1;
                break;
            }
        }
        std::fill(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(sign_at), ' ');
        // The sign goes before negative values only: a value whose written digits are all zero
        // is written as zero, whatever it was before the cut.
        out[sign_at] = value.is_negative() && !all_zero ? '-' : ' ';
        written_from = sign_at + 1;
    }

    bool suppressing = suppresses_;
    for (std::size_t i = written_from; i < width_; ++i) {
        const Position& pos = positions_[i];
        switch (pos.kind) {
            case Kind::kSuppressedDigit:
                if (suppressing && digit[i] == 0) {
                    out[i] = ' ';
                    break;
                }
                suppressing = false;
                out[i] = static_cast<char>('0' + digit[i]);
                break;
            case Kind::kDigit:
            case Kind::kFloatingDigit:
                suppressing = false;
                out[i] = static_cast<char>('0' + digit[i]);
                break;
            case Kind::kPoint:
                suppressing = false;
                out[i] = '.';
                break;
            case Kind::kInsertion:
                out[i] = suppressing ? ' ' : pos.text;
                break;
            case Kind::kFloatingSign:  // placed above
                break;
        }
    }
}

std::string EditPicture::edit(Decimal value) const {
    std::string text(width_, ' ');
    edit(value, Field(text.data(), text.size()));
    return text;
}

}  // namespace coopmod::common
