#pragma once
// Exact decimal amounts: an integer count of units of 10^-scale. Amounts of the module have at
// most 15 digits, so every sum and difference the programs form fits without loss.

#include <compare>
#include <cstdint>
#include <string>

namespace coopmod::common {

class Decimal {
  public:
    constexpr Decimal() = default;
    // An amount of `unscaled` units of 10^-scale.
    constexpr Decimal(std::int64_t unscaled, int scale) : unscaled_(unscaled), scale_(scale) {}

    // The amount's count of units of 10^-scale.
    constexpr std::int64_t unscaled() const { return unscaled_; }
    // The number of decimals.
    constexpr int scale() const { return scale_; }

    // The same amount with another number of decimals; extra decimals are cut, as a move cuts.
    Decimal rescaled(int scale) const;

    // Sum and difference at the larger of the two scales.
    friend Decimal operator+(Decimal a, Decimal b);
    friend Decimal operator-(Decimal a, Decimal b);
    Decimal operator-() const { return {-unscaled_, scale_}; }
    Decimal& operator+=(Decimal b) { return *this = *this + b; }
    Decimal& operator-=(Decimal b) { return *this = *this - b; }

    // Compares two amounts by value, whatever their scales.
    friend std::strong_ordering operator<=>(Decimal a, Decimal b);
    friend bool operator==(Decimal a, Decimal b) { return (a <=> b) == 0; }

    // True for zero (plus or minus).
    constexpr bool is_zero() const { return unscaled_ == 0; }
    // True below zero.
    constexpr bool is_negative() const { return unscaled_ < 0; }

    // The amount as plain text with a point and a leading minus ("-12.50"), for messages.
    std::string to_string() const;

    // Reads "-123.45" style text; false when the text is not such a number or has more decimals
    // than `scale`.
    static bool parse(std::string_view text, int scale, Decimal& out);

  private:
    std::int64_t unscaled_ = 0;
    int scale_ = 0;
};

}  // namespace coopmod::common
