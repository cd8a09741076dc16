#pragma once
// Packed decimal fields: two digits a byte, the last half-byte the sign.
//
// Writing puts sign nibble C (plus) or D (minus) in signed fields and F in unsigned ones; minus
// zero is written as plus zero. Reading takes A, C, E and F as plus and B and D as minus; a
// digit position holding a half-byte above 9 counts as the digit 0, and a sign position holding
// a digit counts as plus. is_valid() tells whether a field follows the rules exactly. Writing
// cuts the value on the left to the field's digits, as a numeric move does.

#include <cstdint>

#include "common/decimal.h"
#include "common/text.h"

namespace coopmod::common::packed {

// The number of digits a packed field of `bytes` bytes holds (2 x bytes - 1).
constexpr int digits_of(std::size_t bytes) {
    return static_cast<int>(2 * bytes - 1);
}

// The field's value as an integer count of its smallest units.
std::int64_t read(ConstField f);

// The field's value as an amount with `scale` decimals.
inline Decimal read_decimal(ConstField f, int scale) {
    return {read(f), scale};
}

// Writes an integer count of the field's smallest units; `is_signed` picks sign C/D or F.
void write(Field f, std::int64_t value, bool is_signed = true);

// Writes an amount at the field's `scale`, cutting extra decimals.
inline void write_decimal(Field f, Decimal value, int scale, bool is_signed = true) {
    write(f, value.rescaled(scale).unscaled(), is_signed);
}

// True when every digit half-byte is 0-9 and the sign half-byte is A-F.
bool is_valid(ConstField f);

}  // namespace coopmod::common::packed
