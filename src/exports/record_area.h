#pragma once
// A record area of an export program's static data: spaces at the program's first call.

#include <array>
#include <cstddef>

#include "common/text.h"

namespace coopmod::exports {

template <std::size_t N>
struct Area {
    Area() { bytes.fill(' '); }
    // The area as a field to fill or pass on.
    common::Field field() { return {bytes.data(), bytes.size()}; }
    // The area as a field that is only read.
    common::ConstField cfield() const { return {bytes.data(), N}; }
    std::array<char, N> bytes;
};

}  // namespace coopmod::exports
