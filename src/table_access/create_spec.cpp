/*
 * Writes the computed fields of a create specification into the caller's buffer and leaves the
 * other bytes alone, so fillers set beforehand stay. put_file_flags and put_layout touch different
 * bytes, so either may come first, and a full specification takes both.
 */
#include "table_access/create_spec.h"

#include <algorithm>
#include <stdexcept>

#include "common/binary.h"

namespace coopmod::table_access {

namespace {

// Offsets in the file part.
constexpr std::size_t kRecordLengthAt = 0;
constexpr std::size_t kPageSizeAt = 2;
constexpr std::size_t kKeyCountAt = 4;
constexpr std::size_t kFileFlagsAt = 10;
// Offsets in a key-segment part.
constexpr std::size_t kPositionAt = 0;
constexpr std::size_t kLengthAt = 2;
constexpr std::size_t kKeyFlagsAt = 4;
constexpr std::size_t kBinaryWidth = 2;

}  // namespace

void put_file_flags(common::Field spec, std::int16_t flags) {
    common::binary::put16(common::sub(spec, kFileFlagsAt, kBinaryWidth), flags);
}

void put_layout(common::Field spec, common::ConstField record_length, common::ConstField page_size,
                std::int16_t keys, std::span<const KeySegment> segments) {
    // Checked before the first write, so a buffer of the wrong size stays unchanged. Four segments
    // need 16 * (1 + 4) = 80 bytes.
    if (spec.size() != create_spec_length(segments.size()))
        throw std::invalid_argument("create specification of the wrong length for its layout");
    std::copy_n(record_length.begin(), kBinaryWidth, spec.begin() + kRecordLengthAt);
    std::copy_n(page_size.begin(), kBinaryWidth, spec.begin() + kPageSizeAt);
    common::binary::put16(common::sub(spec, kKeyCountAt, kBinaryWidth), keys);
    for (std::size_t i = 0; i < segments.size(); ++i) {
        // Part 0 is the file part, so segment i = 2 starts at 16 * 3 = 48.
        const common::Field part =
            common::sub(spec, kCreateSpecPartSize * (i + 1), kCreateSpecPartSize);
        common::binary::put16(common::sub(part, kPositionAt, kBinaryWidth), segments[i].position);
        common::binary::put16(common::sub(part, kLengthAt, kBinaryWidth), segments[i].length);
        common::binary::put16(common::sub(part, kKeyFlagsAt, kBinaryWidth), segments[i].flags);
    }
}

}  // namespace coopmod::table_access
