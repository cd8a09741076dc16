#pragma once
// SCONR53, the suite's message routine: shows the message whose number the caller put into
// CTX-MESSAGE-NUMBER, on standard error and in the installation's report log.

#include <string>
#include <string_view>

#include "runtime/runtime.h"

namespace coopmod::suite {

// The line SCONR53 shows for a message number (the 9 digits as the common area holds them).
std::string message_text(std::string_view message_number);

// Makes SCONR53 callable by name (CONTEXT-AREA only).
void add_message_routine(runtime::Runtime& rt);

}  // namespace coopmod::suite
