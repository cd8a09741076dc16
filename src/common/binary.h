#pragma once
// Native binary integers of the record-manager interface and of the programs' static data:
// little-endian, signed, read and written bytewise so that no alignment is assumed.

#include <cstdint>
#include <cstring>

#include "common/text.h"

namespace coopmod::common::binary {

// A 2-byte integer field holding two spaces, as every such field without a declared value
// holds at a program's first call.
inline constexpr std::int16_t kSpaces16 = 0x2020;  // 8224

// Reads a 2-byte native integer from the first two bytes of a field.
inline std::int16_t get16(ConstField f) {
    const auto lo = static_cast<unsigned char>(f[0]);
    const auto hi = static_cast<unsigned char>(f[1]);
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(lo | (hi << 8)));
}

// Writes a 2-byte native integer into the first two bytes of a field.
inline void put16(Field f, std::int16_t v) {
    const auto u = static_cast<std::uint16_t>(v);
    f[0] = static_cast<char>(u & 0xFF);
    f[1] = static_cast<char>(u >> 8);
}

// Reads a 4-byte native integer from the first four bytes of a field.
inline std::int32_t get32(ConstField f) {
    std::uint32_t u = 0;
    for (int i = 3; i >= 0; --i)
        u = (u << 8) | static_cast<unsigned char>(f[static_cast<std::size_t>(i)]);
    return static_cast<std::int32_t>(u);
}

// Writes a 4-byte native integer into the first four bytes of a field.
inline void put32(Field f, std::int32_t v) {
    auto u = static_cast<std::uint32_t>(v);
    for (std::size_t i = 0; i < 4; ++i) {
        f[i] = static_cast<char>(u & 0xFF);
        u >>= 8;
    }
}

}  // namespace coopmod::common::binary
