#pragma once
// The table format of the suite's record layouts: each record a list of named fields with their
// byte offset, width and kind. The programs take their offsets from these tables, and the
// loader and the demo generator fill records through them, so each offset is written once.
// A later record adds one table of its own in this folder.

#include <array>
#include <cstddef>
#include <span>
#include <string_view>

#include "common/text.h"

namespace coopmod::suite::layouts {

enum class FieldKind {
    Text,    // characters, blank-padded
    Digits,  // unsigned display digits
    Date,    // 8 display digits YYYYMMDD; all zeros for no date
    Packed,  // packed decimal with `scale` decimals, signed or not
    Group,   // a range covering other fields (a key, a code made of parts); filled through them
};

// One named field of a record.
struct FieldSpec {
    std::string_view name;
    std::size_t offset = 0;
    std::size_t width = 0;  // in bytes
    FieldKind kind = FieldKind::Text;
    int scale = 0;          // decimals of a packed field
    bool is_signed = true;  // sign nibble C/D (else F) of a packed field

    // The field's bytes inside a record.
    common::Field in(common::Field record) const { return record.subspan(offset, width); }
    // The field's bytes inside a record that is only read.
    common::ConstField in(common::ConstField record) const { return record.subspan(offset, width); }
    // The offset just past the field.
    constexpr std::size_t end() const { return offset + width; }
};

// A text field.
constexpr FieldSpec text(std::string_view name, std::size_t offset, std::size_t width) {
    return {name, offset, width, FieldKind::Text, 0, true};
}
// An unsigned display number.
constexpr FieldSpec digits(std::string_view name, std::size_t offset, std::size_t width) {
    return {name, offset, width, FieldKind::Digits, 0, true};
}
// A date YYYYMMDD.
constexpr FieldSpec date(std::string_view name, std::size_t offset) {
    return {name, offset, 8, FieldKind::Date, 0, true};
}
// A packed decimal of `bytes` bytes with `scale` decimals.
constexpr FieldSpec packed(std::string_view name, std::size_t offset, std::size_t bytes, int scale,
                           bool is_signed = true) {
    return {name, offset, bytes, FieldKind::Packed, scale, is_signed};
}
// The range from the first byte of `first` to the last byte of `last`.
constexpr FieldSpec group(std::string_view name, const FieldSpec& first, const FieldSpec& last) {
    return {name, first.offset, last.end() - first.offset, FieldKind::Group, 0, true};
}

// One record: its name, length and fields.
struct RecordLayout {
    std::string_view name;
    std::size_t length = 0;
    std::span<const FieldSpec> fields;

    // The field of that name, or nullptr.
    const FieldSpec* find(std::string_view field_name) const;
};

// True when every field lies inside the record and no two filled fields (groups aside) share a
// byte: what each record's table asserts at compile time.
template <std::size_t N>
constexpr bool well_formed(std::size_t length, const std::array<FieldSpec, N>& fields) {
    for (std::size_t i = 0; i < N; ++i) {
        if (fields[i].width == 0 || fields[i].end() > length)
            return false;
        if (fields[i].kind == FieldKind::Group)
            continue;
        for (std::size_t j = i + 1; j < N; ++j) {
            if (fields[j].kind == FieldKind::Group)
                continue;
            if (fields[i].offset < fields[j].end() && fields[j].offset < fields[i].end())
                return false;
        }
    }
    return true;
}

}  // namespace coopmod::suite::layouts
