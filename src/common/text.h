#pragma once
// Fixed-width text fields: the system's texts are blank-padded byte strings of a declared width.

#include <span>
#include <string>
#include <string_view>

namespace coopmod::common {

// A writable field of the caller's storage.
using Field = std::span<char>;
// A field that is only read.
using ConstField = std::span<const char>;

// Moves text into a field as an alphanumeric move does: left-aligned, cut or padded with spaces.
void move_text(Field dst, std::string_view src);

// Fills a field with one byte value (spaces, "0" characters, ...).
void fill(Field dst, char value);

// The field's bytes as a string view.
inline std::string_view view(ConstField f) { return {f.data(), f.size()}; }

// The field's text without its trailing blank padding.
std::string_view trim_right(std::string_view s);

// True when every byte of the field is a space.
bool is_blank(ConstField f);

// Turns the ASCII letters of a field into capitals, whatever the machine's locale.
void to_upper(Field f);

// The bytes [offset, offset + width) of a field; the range must lie inside it.
Field sub(Field f, std::size_t offset, std::size_t width);
// The bytes [offset, offset + width) of a read-only field.
ConstField sub(ConstField f, std::size_t offset, std::size_t width);

}  // namespace coopmod::common
