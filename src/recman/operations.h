#pragma once
// Operation numbers of the keyed record manager, as the programs hand them to _BTRV. A get
// operation plus kLockSingleWait or kLockSingleNoWait also locks the record it returns.

#include <cstdint>

namespace coopmod::recman {

enum Operation : std::int16_t {
    kOpen = 0,
    kClose = 1,
    kInsert = 2,
    kUpdate = 3,
    kDelete = 4,
    kGetEqual = 5,
    kGetNext = 6,
    kGetPrevious = 7,
    kGetGreater = 8,
    kGetGreaterOrEqual = 9,
    kGetLess = 10,
    kGetLessOrEqual = 11,
    kGetFirst = 12,
    kGetLast = 13,
    kCreate = 14,
    kUnlock = 27,
};

// Lock biases added to a get operation's number.
inline constexpr std::int16_t kLockSingleWait = 100;
inline constexpr std::int16_t kLockSingleNoWait = 200;

// The open mode travels in the key number of an open. Every mode the programs use (0, -1, -2)
// opens the file for reading and writing: the tables are written under each of them. Mode -4
// opens it for reading and writing by this handle alone: until its close, a handle of this
// process or of another cannot use the file, and answers 84 after the wait for a busy file.
inline constexpr std::int16_t kOpenExclusive = -4;

}  // namespace coopmod::recman
