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

// True for next and previous, which go on from the record where the handle stands.
inline bool goes_along(Seek s) {
    return s == Seek::kNext || s == Seek::kPrevious;
}

// True for the gets that read their path downwards, from greater values to smaller.
inline bool reads_down(Seek s) {
    return s == Seek::kLess || s == Seek::kLessOrEqual || s == Seek::kLast || s == Seek::kPrevious;
}

// The row a get found.
struct Found {
    std::int64_t id = 0;
    std::int64_t version = 0;
};

}  // namespace coopmod::recman
