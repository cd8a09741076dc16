#include "loader/json_document.h"

#include <nlohmann/json.hpp>
#include <unordered_set>

namespace coopmod::loader {

namespace {

// "line L, column C" of a byte of the text, both counted from 1.
std::string position(std::string_view text, std::size_t at) {
    std::size_t line = 1;
    std::size_t column = 1;
    for (std::size_t i = 0; i < at; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// Looks for what the parser must never be handed: a NUL byte, or arrays and objects nested
// deeper than the limit. Brackets inside strings do not count. Returns why, with where, or an
// empty text.
std::string unsafe_input(std::string_view text) {
    std::size_t depth = 0;
    bool in_string = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\0')
            return position(text, i) + ": a NUL byte";
        if (in_string) {
            if (c == '\\')
                ++i;  // the escaped character cannot end the string
            else if (c == '"')
                in_string = false;
            continue;
        }
        if (c == '"') {
            in_string = true;
        } else if (c == '[' || c == '{') {
            if (++depth > kNestingLimit)
                return position(text, i) + ": arrays and objects nested deeper than " +
                       std::to_string(kNestingLimit) + " levels";
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return {};
}

// Builds a JsonValue tree from the parser's events.
class Builder : public nlohmann::json_sax<nlohmann::json> {
  public:
    explicit Builder(JsonValue& root) : root_(root) {}

    bool null() override { return add(JsonValue{}); }
    bool boolean(bool val) override {
        return add(JsonValue{JsonValue::Type::Boolean, val ? "true" : "false", {}, {}});
    }
    bool number_integer(number_integer_t val) override { return number(std::to_string(val)); }
    bool number_unsigned(number_unsigned_t val) override { return number(std::to_string(val)); }
    bool number_float(number_float_t, const string_t& s) override { return number(s); }
    bool string(string_t& val) override {
        return add(JsonValue{JsonValue::Type::String, val, {}, {}});
    }
    bool binary(binary_t&) override { return fail("binary values are not JSON text"); }
    bool start_object(std::size_t) override {
        if (!add(JsonValue{JsonValue::Type::Object, {}, {}, {}}))
            return false;
        stack_.push_back(Open{last_, {}});
        return true;
    }
    bool key(string_t& val) override {
        if (!stack_.back().names.insert(val).second)
            return fail("the name \"" + val + "\" is repeated in one object" + path());
        pending_key_ = val;
        return true;
    }
    bool end_object() override {
        stack_.pop_back();
        return true;
    }
    bool start_array(std::size_t) override {
        if (!add(JsonValue{JsonValue::Type::Array, {}, {}, {}}))
            return false;
        stack_.push_back(Open{last_, {}});
        return true;
    }
    bool end_array() override {
        stack_.pop_back();
        return true;
    }
    bool parse_error(std::size_t, const std::string&,
                     const nlohmann::detail::exception& ex) override {
        // The parser's message after its "[json.exception...] " tag.
        std::string what = ex.what();
        if (const auto tag_end = what.find("] ");
            what.rfind('[', 0) == 0 && tag_end != std::string::npos)
            what.erase(0, tag_end + 2);
        return fail(what);
    }

    const std::string& error() const { return error_; }

  private:
    // A container being filled, with the names its object holds so far.
    struct Open {
        JsonValue* value;
        std::unordered_set<std::string> names;
    };

    // Where the innermost container lies, as the loader names it: " in NAME record N" (the
    // first two levels: a routine and one of its records).
    std::string path() const {
        if (stack_.size() < 2)
            return "";
        const JsonValue& root = *stack_[0].value;
        if (root.members.empty())
            return "";
        std::string where = " in " + root.members.back().first;
        if (stack_.size() >= 3 && stack_[1].value->type == JsonValue::Type::Array)
            where += " record " + std::to_string(stack_[1].value->items.size());
        return where;
    }

    bool number(const std::string& text) {
        return add(JsonValue{JsonValue::Type::Number, text, {}, {}});
    }

    // Places a value in the container being built (or as the root) and remembers where.
    bool add(JsonValue v) {
        if (stack_.empty()) {
            root_ = std::move(v);
            last_ = &root_;
        } else if (JsonValue* parent = stack_.back().value;
                   parent->type == JsonValue::Type::Array) {
            parent->items.push_back(std::move(v));
            last_ = &parent->items.back();
        } else {
            parent->members.emplace_back(pending_key_, std::move(v));
            last_ = &parent->members.back().second;
        }
        return true;
    }

    bool fail(std::string why) {
        if (error_.empty())
            error_ = std::move(why);
        return false;
    }

    JsonValue& root_;
    // The containers being filled, innermost last. A container's address stays valid while it
    // is on the stack: only the innermost one grows.
    std::vector<Open> stack_;
    JsonValue* last_ = nullptr;
    std::string pending_key_;
    std::string error_;
};

}  // namespace

bool parse_json(std::string_view text, JsonValue& out, std::string& error) {
    out = JsonValue{};
    if (std::string why = unsafe_input(text); !why.empty()) {
        error = std::move(why);
        return false;
    }
    Builder builder(out);
    const bool ok = nlohmann::json::sax_parse(text, &builder);
    if (!ok)
        error = builder.error().empty() ? "not JSON" : builder.error();
    return ok;
}

}  // namespace coopmod::loader
