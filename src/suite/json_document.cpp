/*
 * Turns the parser's stream of events into a JsonValue tree, built in place in the caller's
 * object. Each value goes into the innermost open container, and a stack of pointers tracks which
 * one that is: opening a container pushes it, closing it pops back to its parent. A handler that
 * returns false stops the parse, and the reason it stored becomes the caller's error text.
 */
#include "suite/json_document.h"

#include <nlohmann/json.hpp>

namespace coopmod::suite {

namespace {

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
    // The parsed double is ignored in favour of the source text, so 1234.10 keeps its last zero.
    // Integers too large for 64 bits also arrive here, with their digits intact.
    bool number_float(number_float_t, const string_t& s) override { return number(s); }
    bool string(string_t& val) override {
        return add(JsonValue{JsonValue::Type::String, val, {}, {}});
    }
    bool binary(binary_t&) override { return fail("binary values are not JSON text"); }
    bool start_object(std::size_t) override {
        if (!add(JsonValue{JsonValue::Type::Object, {}, {}, {}}))
            return false;
        stack_.push_back(last_);
        return true;
    }
    bool key(string_t& val) override {
        JsonValue* object = stack_.back();
        for (const auto& [name, value] : object->members)
            if (name == val)
                return fail("the name \"" + val + "\" is repeated in one object");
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
        stack_.push_back(last_);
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
    bool number(const std::string& text) {
        return add(JsonValue{JsonValue::Type::Number, text, {}, {}});
    }

    // Places a value in the container being built (or as the root) and remembers where.
    bool add(JsonValue v) {
        if (stack_.empty()) {
            // An empty stack means this is the document's outermost value.
            root_ = std::move(v);
            last_ = &root_;
        } else if (JsonValue* parent = stack_.back(); parent->type == JsonValue::Type::Array) {
            parent->items.push_back(std::move(v));
            last_ = &parent->items.back();
        } else {
            // The pending name is used here at once, before a nested object's own keys can
            // overwrite it.
            parent->members.emplace_back(pending_key_, std::move(v));
            last_ = &parent->members.back().second;
        }
        return true;
    }

    bool fail(std::string why) {
        // The first reason is kept if more than one is reported.
        if (error_.empty())
            error_ = std::move(why);
        return false;
    }

    JsonValue& root_;
    // The containers being filled, innermost last. A container's address stays valid while it
    // is on the stack: only the innermost one grows.
    std::vector<JsonValue*> stack_;
    JsonValue* last_ = nullptr;
    std::string pending_key_;
    std::string error_;
};

}  // namespace

bool parse_json(std::string_view text, JsonValue& out, std::string& error) {
    // Clearing first drops any earlier tree. On failure `out` may hold a partial tree: "{} x"
    // leaves an empty object there, so callers must test the result before using it.
    out = JsonValue{};
    Builder builder(out);
    const bool ok = nlohmann::json::sax_parse(text, &builder);
    if (!ok)
        error = builder.error().empty() ? "not JSON" : builder.error();
    return ok;
}

}  // namespace coopmod::suite
