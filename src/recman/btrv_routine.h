#pragma once
// The record manager's call entry `_BTRV`, callable by name in the runtime. Its nine arguments,
// in order: operation (2-byte integer), status (2-byte integer, set), position block (128
// bytes), data buffer (its size is its capacity), data length (2-byte integer, in and out), key
// buffer (for open and create the file name, ended by a NUL byte or trailing blanks), key number
// (2-byte integer; the open mode of an open), and two words of the common area that the record
// manager leaves untouched. The return code is the status. The files' names are mapped through
// the runtime's paths; the handles belong to the runtime's one RecordManager.

#include <cstdint>
#include <string_view>

#include "runtime/runtime.h"

namespace coopmod::recman {

// The name the programs call the record manager by.
inline constexpr std::string_view kBtrvName = "_BTRV";

// Makes `_BTRV` callable in the runtime.
void add_record_manager(runtime::Runtime& rt);

// One call of `_BTRV` on the runtime's record manager: what the registered routine runs.
std::int32_t btrv(runtime::Runtime& rt, runtime::Args args);

}  // namespace coopmod::recman
