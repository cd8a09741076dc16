/*
 * Stores a BlockIdentity in the caller's position block and reads it back. write_block fills the
 * block with zeros, then sets the mark and three 4-byte numbers, 16 bytes in all. read_block
 * accepts only a block that bears the mark, so one emptied by clear_block yields nothing.
 */
#include "recman/position_block.h"

#include <algorithm>
#include <cstring>

#include "common/binary.h"

namespace coopmod::recman {

namespace {

constexpr char kMark[4] = {'c', 'R', 'M', '1'};
constexpr std::size_t kMarkAt = 0;
constexpr std::size_t kManagerAt = 4;
constexpr std::size_t kSlotAt = 8;
constexpr std::size_t kGenerationAt = 12;

}  // namespace

// The caller must pass at least kPositionBlockSize bytes, since that many are written whatever the
// block's size.
void write_block(common::Field block, const BlockIdentity& id) {
    std::fill_n(block.data(), kPositionBlockSize, '\0');
    std::memcpy(block.data() + kMarkAt, kMark, sizeof kMark);
    common::binary::put32(block.subspan(kManagerAt, 4), static_cast<std::int32_t>(id.manager));
    common::binary::put32(block.subspan(kSlotAt, 4), static_cast<std::int32_t>(id.slot));
    common::binary::put32(block.subspan(kGenerationAt, 4),
                          static_cast<std::int32_t>(id.generation));
}

void clear_block(common::Field block) {
    std::fill_n(block.data(), kPositionBlockSize, '\0');
}

std::optional<BlockIdentity> read_block(common::ConstField block) {
    if (block.size() < kPositionBlockSize)
        return std::nullopt;
    // A matching mark shows only the form; whether the identity is still current is not checked
    // here.
    if (std::memcmp(block.data() + kMarkAt, kMark, sizeof kMark) != 0)
        return std::nullopt;
    BlockIdentity id;
    id.manager = static_cast<std::uint32_t>(common::binary::get32(block.subspan(kManagerAt, 4)));
    id.slot = static_cast<std::uint32_t>(common::binary::get32(block.subspan(kSlotAt, 4)));
    id.generation =
        static_cast<std::uint32_t>(common::binary::get32(block.subspan(kGenerationAt, 4)));
    return id;
}

}  // namespace coopmod::recman
