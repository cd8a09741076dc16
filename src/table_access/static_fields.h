#pragma once
// Fields of a program's static data, kept as the bytes a routine called by reference sees.
// Static data is set to spaces at the first call before the declared values are given, so a
// field without a declared value starts as spaces, and a 2-byte integer without one as two
// spaces (8224).

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "common/binary.h"
#include "common/text.h"

namespace coopmod::table_access {

// A 2-byte native integer of the static data.
class Int16Field {
  public:
    // A field holding `value`; without one, two spaces.
    explicit Int16Field(std::int16_t value = common::binary::kSpaces16) { set(value); }
    // The field's value.
    std::int16_t get() const { return common::binary::get16(std::span<const char>{bytes_}); }
    // Sets the field's value.
    void set(std::int16_t value) { common::binary::put16(bytes_, value); }
    // The field's bytes, to pass by reference.
    common::Field field() { return bytes_; }

  private:
    std::array<char, 2> bytes_;
};

// A text field of N bytes of the static data.
template <std::size_t N>
class TextField {
  public:
    // A field of spaces.
    TextField() { bytes_.fill(' '); }
    // A field holding a declared value, padded with spaces.
    explicit TextField(std::string_view value) { common::move_text(bytes_, value); }
    // The field's bytes, to pass by reference.
    common::Field field() { return bytes_; }
    // The field's bytes as text.
    std::string_view text() const { return {bytes_.data(), N}; }
    // Moves text into the field, padded with spaces.
    void set(std::string_view value) { common::move_text(bytes_, value); }

  private:
    std::array<char, N> bytes_;
};

}  // namespace coopmod::table_access
