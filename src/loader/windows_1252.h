#pragma once
// The suite's records hold one byte per character in the Windows-1252 code page; text given in
// UTF-8 (the loader's JSON) is turned into it.

#include <string>
#include <string_view>

namespace coopmod::loader {

// Turns UTF-8 text into Windows-1252. Returns false, with `refused` holding the first
// character the code page cannot hold (or the bytes that are not UTF-8), when it cannot.
bool utf8_to_windows_1252(std::string_view utf8, std::string& out, std::string& refused);

}  // namespace coopmod::loader
