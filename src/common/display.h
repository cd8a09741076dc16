#pragma once
// Display numbers: one ASCII digit per byte, most significant first.
//
// Reading policy for bytes that are not digits: such a byte counts as the digit 0, so a field of
// spaces reads as 0. is_digits() tells a caller that must tell the two apart. In a signed field
// the last byte carries the sign in its high half: "0" to "9" are plus, "p" to "y" minus; any
// other last byte counts as digit 0 with a plus sign. Writing cuts the value to the field's
// width on the left, as a numeric move does.

#include <cstdint>

#include "common/text.h"

namespace coopmod::common::display {

// True when every byte of the field is one of "0" to "9".
bool is_digits(ConstField f);

// The value of an unsigned display field.
std::uint64_t read_unsigned(ConstField f);

// Writes a value right-aligned with leading zeros, cut on the left to the field's width.
void write_unsigned(Field f, std::uint64_t value);

// The value of a signed display field with the sign in its last byte; minus zero reads as 0.
std::int64_t read_signed(ConstField f);

// True when the last byte carries the minus sign (also for minus zero).
bool is_negative(ConstField f);

// Writes a signed value with the sign in the last byte, cut on the left to the field's width.
void write_signed(Field f, std::int64_t value);

// The digits of a value as an unsigned display text of the given width.
std::string unsigned_text(std::uint64_t value, std::size_t width);

}  // namespace coopmod::common::display
