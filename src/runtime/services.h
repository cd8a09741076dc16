#pragma once
// The runtime's own callable services: CBL_TOUPPER and CBL_DELETE_FILE.

#include "runtime/runtime.h"

namespace coopmod::runtime {

// Return code of CBL_DELETE_FILE when the file could not be deleted.
inline constexpr std::int32_t kDeleteFailed = 14;

// Registers CBL_TOUPPER (text, length by value: first n characters to capitals in place) and
// CBL_DELETE_FILE (a blank- or NUL-terminated Windows file name).
void add_services(Runtime& rt);

// A length passed by value, as the bytes of a 2- or 4-byte native integer.
std::int32_t by_value(Arg a);

}  // namespace coopmod::runtime
