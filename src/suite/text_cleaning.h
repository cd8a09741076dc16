#pragma once
// QUITA, the suite's text cleaning: a text that goes into a table must not carry control
// characters or the "|" that separates the columns of the export files.

#include "common/text.h"
#include "runtime/runtime.h"

namespace coopmod::suite {

// Replaces every control character (below 0x20, and 0x7F) and every "|" by a space; every
// other byte, those above 0x7F included, stays; the length never changes.
void clean_text(common::Field text);

// Registers QUITA (CONTEXT-AREA, text buffer, text length as a 4-byte native integer): it
// cleans the first text-length bytes of the buffer in place (at most the buffer) and answers 0.
void add_text_cleaning(runtime::Runtime& rt);

}  // namespace coopmod::suite
