#pragma once
// The suite's file services on the installation's mapped paths: EXIST tests whether a file is
// there, REMOVE deletes one. Both take a Windows file name (44 characters) and a 2-character
// result: "00" done, "35" no such file, "31" a name that names no file of the installation.

#include "runtime/runtime.h"

namespace coopmod::suite {

// Registers EXIST (file name 44, result 2) and REMOVE (file name 44, result 2). REMOVE also
// removes the record manager's journal files beside a keyed file, so nothing is left behind.
void add_file_services(runtime::Runtime& rt);

}  // namespace coopmod::suite
