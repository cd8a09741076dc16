#pragma once
// Edit pictures: the fixed-width texts into which the export files write numbers. A picture is a
// string of symbols, one per output character:
//
//   9  a digit, always written
//   Z  a digit; a leading zero is written as a space
//   -  a position of the floating minus sign; the leftmost "-" never holds a digit, the others do
//   .  the decimal point
//   ,  /  0  written as themselves; B a space. Inside the zero-suppressed part (left of the first
//      digit written) they are spaces too.
//
// Editing works as a numeric move into an edited field: the value is aligned on the point, its
// integer digits beyond the picture are cut on the left and its decimals beyond the picture on the
// right (cut, never rounded). A picture whose digit positions are all Z (or all floating) writes
// the value zero as spaces only. Z and 9 pictures carry no sign: a negative value is written as
// its magnitude. In a floating picture the minus sign stands immediately left of the first
// non-zero digit of the floating part (or at the floating part's last position when all of its
// digits are zero), every position to its left is a space, and a positive value gets a space in
// the sign's place, as does a negative value of which the cut leaves only zero digits.
//
// A picture is compiled once, usually into a constant, and then edits any number of values
// without allocating.

#include <array>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "common/decimal.h"
#include "common/text.h"

namespace coopmod::common {

class EditPicture {
  public:
    // Longest picture accepted (the widest in use has 20 symbols).
    static constexpr std::size_t kMaxWidth = 32;

    // Compiles a picture string; a malformed one throws std::invalid_argument (in a constant
    // definition, that is a compile error).
    static constexpr EditPicture parse(std::string_view picture);

    // The number of characters the picture writes.
    constexpr std::size_t width() const { return width_; }

    // Edits an amount into `out`, which must be width() bytes long.
    void edit(Decimal value, Field out) const;
    // Edits an integer into `out`, which must be width() bytes long.
    void edit(std::int64_t value, Field out) const { edit(Decimal(value, 0), out); }
    // The edited text of an amount.
    std::string edit(Decimal value) const;
    // The edited text of an integer.
    std::string edit(std::int64_t value) const { return edit(Decimal(value, 0)); }

  private:
    enum class Kind : std::uint8_t {
        kDigit,            // 9
        kSuppressedDigit,  // Z
        kFloatingSign,     // leftmost "-"
        kFloatingDigit,    // every further "-"
        kPoint,            // .
        kInsertion,        // , / 0 B
    };
    struct Position {
        Kind kind = Kind::kInsertion;
        char text = ' ';           // what an insertion position writes
        std::int8_t exponent = 0;  // power of ten of a digit position
    };

    static constexpr bool holds_digit(Kind k) {
        return k == Kind::kDigit || k == Kind::kSuppressedDigit || k == Kind::kFloatingDigit;
    }
    [[noreturn]] static void reject(std::string_view picture, const char* why);

    std::array<Position, kMaxWidth> positions_{};
    std::uint8_t width_ = 0;
    bool suppresses_ = false;       // has Z positions
    bool blank_when_zero_ = false;  // no 9 position: zero is written as spaces only
    std::int8_t first_floating_ = -1;
    std::int8_t last_floating_ = -1;
};

constexpr EditPicture EditPicture::parse(std::string_view picture) {
    if (picture.empty() || picture.size() > kMaxWidth)
        reject(picture, "empty or too long");
    EditPicture p;
    p.width_ = static_cast<std::uint8_t>(picture.size());
    bool seen_point = false;
    bool seen_nine = false;
    bool suppressed_decimal = false;
    int integer_digits = 0;
    int digits = 0;
    for (std::size_t i = 0; i < picture.size(); ++i) {
        Position& pos = p.positions_[i];
        switch (const char c = picture[i]) {
            case '9':
                pos.kind = Kind::kDigit;
                seen_nine = true;
                break;
            case 'Z':
                if (seen_nine)
                    reject(picture, "Z after 9");
                if (p.first_floating_ >= 0)
                    reject(picture, "Z with a floating sign");
                pos.kind = Kind::kSuppressedDigit;
                p.suppresses_ = true;
                suppressed_decimal = suppressed_decimal || seen_point;
                break;
            case '-':
                if (seen_nine || seen_point || p.suppresses_)
                    reject(picture, "floating sign after a digit or the point");
                if (p.first_floating_ < 0) {
                    pos.kind = Kind::kFloatingSign;
                    p.first_floating_ = static_cast<std::int8_t>(i);
                } else {
                    pos.kind = Kind::kFloatingDigit;
                }
                p.last_floating_ = static_cast<std::int8_t>(i);
                break;
            case '.':
                if (seen_point)
                    reject(picture, "two points");
                pos.kind = Kind::kPoint;
                seen_point = true;
                break;
            case ',':
            case '/':
            case '0':
                pos.kind = Kind::kInsertion;
                pos.text = c;
                break;
            case 'B':
                pos.kind = Kind::kInsertion;
                pos.text = ' ';
                break;
            default:
                reject(picture, "unknown symbol");
        }
        if (holds_digit(pos.kind)) {
            ++digits;
            if (!seen_point)
                ++integer_digits;
        }
    }
    // Z after the point suppresses across it only when no digit is always written.
    if (suppressed_decimal && seen_nine)
        reject(picture, "Z after the point with a 9");
    if (digits == 0)
        reject(picture, "no digit position");
    p.blank_when_zero_ = !seen_nine;
    int exponent = integer_digits;
    for (std::size_t i = 0; i < picture.size(); ++i) {
        if (holds_digit(p.positions_[i].kind))
            p.positions_[i].exponent = static_cast<std::int8_t>(--exponent);
    }
    return p;
}

}  // namespace coopmod::common
