#pragma once
// A JSON document read for the loader: numbers are kept as the text they were written in, so
// that an amount such as 1234.10 reaches its packed field without passing through a binary
// floating-point value, and a name repeated inside one object is refused rather than one of
// its values silently dropped. Input from outside is not trusted: a NUL byte anywhere and
// nesting deeper than kNestingLimit are refused with their line and column, before a value is
// built, and the repeated-name check takes time in proportion to the names.

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace coopmod::loader {

// The deepest nesting of arrays and objects a document may have; records need three levels.
inline constexpr std::size_t kNestingLimit = 64;

struct JsonValue {
    enum class Type { Null, Boolean, Number, String, Array, Object };
    Type type = Type::Null;
    // The text of a string or number ("true"/"false" for a boolean).
    std::string text;
    // The items of an array.
    std::vector<JsonValue> items;
    // The members of an object, in the order written.
    std::vector<std::pair<std::string, JsonValue>> members;
};

// Parses JSON text into `out`; false, with `error` saying where and why, when it is not JSON,
// holds a NUL byte, nests deeper than kNestingLimit or an object repeats a name (named by the
// path to it: routine, record).
bool parse_json(std::string_view text, JsonValue& out, std::string& error);

}  // namespace coopmod::loader
