#pragma once
// CREATE-SPEC, the record manager's create specification: a 16-byte file part (record length,
// page size, number of keys, file flags) followed by one 16-byte part per key segment
// (position counted from 1, length, key flags), key 0's segments first, each key's segments in
// the order they are joined. 2-byte integers are native. The bytes that get no computed value
// keep the filler of the buffer they lie in.

#include <cstddef>
#include <cstdint>
#include <span>

#include "common/text.h"

namespace coopmod::table_access {

// Size of the file part and of each key-segment part.
inline constexpr std::size_t kCreateSpecPartSize = 16;

// Key flags, summed: records may share the key's value, the key may change, another segment of
// the same key follows.
inline constexpr std::int16_t kKeyDuplicates = 1;
inline constexpr std::int16_t kKeyModifiable = 2;
inline constexpr std::int16_t kKeySegmented = 16;

// File flags of every reporting table: the record manager's balanced index.
inline constexpr std::int16_t kBalancedIndexFlags = 32;

// One key segment: its first byte (counted from 1), its length and its key flags.
struct KeySegment {
    std::int16_t position;
    std::int16_t length;
    std::int16_t flags;
};

// The length of the create specification of a layout with this many segments.
constexpr std::size_t create_spec_length(std::size_t segments) {
    return kCreateSpecPartSize * (1 + segments);
}

// Puts the file flags into a create specification's file part.
void put_file_flags(common::Field spec, std::int16_t flags);

// Fills the computed fields of a create specification: the record length and page size (2-byte
// fields copied as received), the number of keys and every segment part's position, length
// and flags; the buffer must be create_spec_length(segments.size()) bytes long.
void put_layout(common::Field spec, common::ConstField record_length, common::ConstField page_size,
                std::int16_t keys, std::span<const KeySegment> segments);

}  // namespace coopmod::table_access
