#pragma once
// Fixed-width text fields: the system's texts are blank-padded byte strings of a declared width.

#include <span>
#include <string>
#include <string_view>

namespace coopmod::common {

// A writable field of the caller's storage.
using Field = std::span<char>;
// A field that is only read. A string literal gives its characters without the closing NUL; a
// writable char array must be passed as a span, so that no byte of it is dropped unseen.
struct ConstField : std::span<const char> {
    ConstField(const char* data, std::size_t size) : std::span<const char>(data, size) {}
    ConstField(std::span<const char> s) : std::span<const char>(s) {}
    ConstField(std::span<char> s) : std::span<const char>(s.data(), s.size()) {}
    ConstField(std::string_view s) : std::span<const char>(s.data(), s.size()) {}
    ConstField(const std::string& s) : std::span<const char>(s.data(), s.size()) {}
    template <std::size_t N>
    ConstField(const char (&literal)[N]) : std::span<const char>(literal, N - 1) {}
    template <std::size_t N>
    ConstField(char (&)[N]) = delete;
};

// Moves text into a field as an alphanumeric move does: left-aligned, cut or padded with spaces.
void move_text(Field dst, std::string_view src);

// Fills a field with one byte value (spaces, "0" characters, ...).
void fill(Field dst, char value);

// The field's bytes as a string view.
inline std::string_view view(ConstField f) {
    return {f.data(), f.size()};
}

// The field's text without its trailing blank padding.
std::string_view trim_right(std::string_view s);

// True when every byte of the field is a space.
bool is_blank(ConstField f);

// Turns the ASCII letters of a field into capitals, whatever the machine's locale.
void to_upper(Field f);

// One character in capitals, whatever the machine's locale.
constexpr char upper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// True when two texts differ at most in the letter case of their ASCII letters.
bool equal_ignoring_case(std::string_view a, std::string_view b);

// The bytes [offset, offset + width) of a field; the range must lie inside it.
Field sub(Field f, std::size_t offset, std::size_t width);
// The bytes [offset, offset + width) of a read-only field.
ConstField sub(ConstField f, std::size_t offset, std::size_t width);

}  // namespace coopmod::common
