#pragma once
// EXTFH, the runtime's callable file handler: line-sequential files and indexed work files,
// driven by an operation code and a file control block (control_block.h gives the arguments
// and the block's layout). Every operation leaves a two-character file status in the block
// (file_status.h) and returns 0; none of them ends the run, except a call without a control
// block to put the status in. The handler's open files live in the runtime, one table per
// runtime; indexed files go to the record manager through "_BTRV".

#include "runtime/runtime.h"

namespace coopmod::filehandler {

// The name the file handler answers to.
inline constexpr std::string_view kFileHandler = "EXTFH";

// Makes EXTFH callable by name.
void add_file_handler(runtime::Runtime& rt);

}  // namespace coopmod::filehandler
