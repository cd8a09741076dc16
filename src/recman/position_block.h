#pragma once
// The position block: 128 bytes owned by the caller that name one open handle of a record
// manager. It carries only the handle's identity (a mark, the record manager, the handle's slot
// and the slot's generation); the handle's state lives in the record manager. A block that was
// never opened, was closed, or names a slot opened again since, names no handle.

#include <cstddef>
#include <cstdint>
#include <optional>

#include "common/text.h"

namespace coopmod::recman {

inline constexpr std::size_t kPositionBlockSize = 128;

// What a position block says.
struct BlockIdentity {
    std::uint32_t manager = 0;
    std::uint32_t slot = 0;
    std::uint32_t generation = 0;
};

// Writes the identity into a block (at least kPositionBlockSize bytes); the rest is zeroed.
void write_block(common::Field block, const BlockIdentity& id);

// Marks a block as naming no handle.
void clear_block(common::Field block);

// The identity a block carries, if it carries one.
std::optional<BlockIdentity> read_block(common::ConstField block);

}  // namespace coopmod::recman
