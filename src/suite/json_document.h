#pragma once
// A JSON document read for the loader: numbers are kept as the text they were written in, so
// that an amount such as 1234.10 reaches its packed field without passing through a binary
// floating-point value, and a name repeated inside one object is refused rather than one of
// its values silently dropped.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace coopmod::suite {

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

// Parses JSON text into `out`; false, with `error` saying where and why, when it is not JSON
// or an object repeats a name.
bool parse_json(std::string_view text, JsonValue& out, std::string& error);

}  // namespace coopmod::suite
