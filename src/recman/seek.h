#pragma once
// The kinds of get on a key path, and the row a get found.

#include <cstddef>
#include <cstdint>

namespace coopmod::recman {

// Where a get looks on a key path.
enum class Seek : std::uint8_t {
    kEqual,
    kGreater,
    kGreaterOrEqual,
    kLess,
    kLessOrEqual,
    kFirst,
    kLast,
    kNext,
    kPrevious,
};
inline constexpr std::size_t kSeekKinds = 9;

// The row a get found.
struct Found {
    std::int64_t id = 0;
    std::int64_t version = 0;
};

}  // namespace coopmod::recman
