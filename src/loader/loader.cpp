#include "loader/loader.h"

#include <fstream>
#include <map>
#include <memory>
#include <sstream>

#include "loader/json_document.h"
#include "loader/routine_file_writer.h"
#include "loader/windows_1252.h"
#include "suite/layouts/field_values.h"
#include "suite/record_routine.h"
#include "suite/routine_table.h"

namespace coopmod::loader {
namespace layouts = suite::layouts;

using suite::find_routine_config;
using suite::RoutineConfig;
using suite::RoutineKey;
using suite::Segment;

namespace {

// One routine's records, checked and made into bytes.
struct Batch {
    const RoutineConfig* config = nullptr;
    const layouts::RecordLayout* layout = nullptr;
    std::vector<std::string> records;
    // Of them, those the installation held already, byte for byte.
    std::size_t already_present = 0;
};

// A refusal of the load, with what it names.
struct Refusal {
    std::string text;
};

// The byte as a message shows it: \xNN.
std::string hex_byte(unsigned char c) {
    static const char* hex = "0123456789ABCDEF";
    return std::string{'\\', 'x', hex[c >> 4], hex[c & 0xF]};
}

// The length of the UTF-8 sequence at `at` when it is well formed and no control character
// (C1 controls are U+0080 to U+009F), else 0.
std::size_t shown_sequence(std::string_view s, std::size_t at) {
    const auto lead = static_cast<unsigned char>(s[at]);
    const std::size_t length = lead >= 0xC2 && lead <= 0xDF   ? 2
                               : lead >= 0xE0 && lead <= 0xEF ? 3
                               : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                              : 0;
    if (length == 0 || at + length > s.size())
        return 0;
    for (std::size_t i = 1; i < length; ++i)
        if ((static_cast<unsigned char>(s[at + i]) & 0xC0) != 0x80)
            return 0;
    if (lead == 0xC2 && static_cast<unsigned char>(s[at + 1]) < 0xA0)
        return 0;
    return length;
}

// A refusal as it may be shown on a terminal: the input's control characters and bytes that
// are no UTF-8 text (a value in Windows-1252, a file in another encoding) written as \xNN.
std::string safe_to_show(std::string_view text) {
    std::string shown;
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c < 0x7F) {
            shown += text[i++];
        } else if (const std::size_t n = c >= 0x80 ? shown_sequence(text, i) : 0; n > 0) {
            shown.append(text.substr(i, n));
            i += n;
        } else {
            shown += hex_byte(c);
            ++i;
        }
    }
    return shown;
}

// Key bytes as a message shows them: printable ASCII as it is, other bytes as \xNN.
std::string printable(std::string_view bytes) {
    std::string s;
    for (char ch : bytes) {
        const auto c = static_cast<unsigned char>(ch);
        if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\')
            s += ch;
        else
            s += hex_byte(c);
    }
    return "\"" + s + "\"";
}

std::string record_name(const Batch& b, std::size_t index) {
    return b.config->name + " record " + std::to_string(index + 1);
}

// The value of a key, its segments of the record joined.
std::string key_value(const RoutineKey& key, std::string_view record) {
    std::string v;
    for (const Segment& s : key.segments)
        v.append(record.substr(s.offset, s.length));
    return v;
}

// A key as a message names it: its number, and the field it covers when it is one field of
// the layout ("key 0 (member_code)").
std::string key_name(const Batch& b, std::size_t k) {
    std::string name = "key " + std::to_string(k);
    const std::vector<Segment>& segments = b.config->keys[k].segments;
    if (segments.size() == 1)
        for (const layouts::FieldSpec& f : b.layout->fields)
            if (f.offset == segments[0].offset && f.width == segments[0].length)
                return name + " (" + std::string(f.name) + ")";
    return name;
}

// Makes one record's bytes from its fields; throws a Refusal naming the field.
std::string make_record(const Batch& b, std::size_t index, const JsonValue& fields) {
    if (fields.type != JsonValue::Type::Object)
        throw Refusal{record_name(b, index) + ": an object of fields expected"};
    std::string record(b.layout->length, ' ');
    const common::Field bytes{record.data(), record.size()};
    layouts::put_empty(*b.layout, bytes);
    for (const auto& [name, value] : fields.members) {
        const std::string where = record_name(b, index) + ", field \"" + name + "\": ";
        const layouts::FieldSpec* f = b.layout->find(name);
        if (f == nullptr)
            throw Refusal{record_name(b, index) + ": unknown field \"" + name + "\""};
        if (value.type != JsonValue::Type::String && value.type != JsonValue::Type::Number)
            throw Refusal{where + "a string or a number expected"};
        std::string text;
        std::string refused;
        if (!utf8_to_windows_1252(value.text, text, refused))
            throw Refusal{where + "the character \"" + refused +
                          "\" has no place in the Windows-1252 code page"};
        if (const std::string why = layouts::put_value(*f, bytes, text); !why.empty())
            throw Refusal{where + why};
    }
    return record;
}

// Checks that no two records of a batch share the value of a unique key.
void check_unique_in_file(const Batch& b) {
    for (std::size_t k = 0; k < b.config->keys.size(); ++k) {
        const RoutineKey& key = b.config->keys[k];
        if (key.duplicates)
            continue;
        std::map<std::string, std::size_t> seen;
        for (std::size_t i = 0; i < b.records.size(); ++i) {
            const std::string v = key_value(key, b.records[i]);
            const auto [it, fresh] = seen.emplace(v, i);
            if (!fresh)
                throw Refusal{record_name(b, i) + ": duplicate " + key_name(b, k) + " " +
                              printable(v) + ", the same as " + record_name(b, it->second)};
        }
    }
}

// Every routine's records of the document, checked.
std::vector<Batch> prepare(const JsonValue& doc) {
    if (doc.type != JsonValue::Type::Object)
        throw Refusal{"an object of routines and their records expected"};
    std::vector<Batch> batches;
    for (const auto& [routine, records] : doc.members) {
        Batch b;
        b.config = find_routine_config(routine);
        if (b.config == nullptr)
            throw Refusal{"unknown routine \"" + routine + "\""};
        b.layout = b.config->layout;
        if (b.layout == nullptr)
            throw Refusal{"routine \"" + routine + "\" is written by the programs only"};
        for (const Batch& other : batches)
            if (other.config == b.config)
                throw Refusal{"routine \"" + routine + "\" is given twice"};
        if (records.type != JsonValue::Type::Array)
            throw Refusal{b.config->name + ": a list of records expected"};
        for (std::size_t i = 0; i < records.items.size(); ++i)
            b.records.push_back(make_record(b, i, records.items[i]));
        check_unique_in_file(b);
        batches.push_back(std::move(b));
    }
    return batches;
}

// Adds every batch to its routine's file, each in a transaction of its own that is kept only
// when every batch went in; on a refusal nothing stays. A record the file holds already with
// the same bytes is not added again (a load that was stopped is run again), one copy of it
// for each time the batch gives it.
void write_all(const runtime::PathMapper& paths, std::vector<Batch>& batches,
               const LoadProgress& progress) {
    std::vector<std::unique_ptr<RoutineFileWriter>> writers;
    std::size_t done = 0;
    try {
        for (Batch& b : batches) {
            auto& w = writers.emplace_back(std::make_unique<RoutineFileWriter>(paths, *b.config));
            if (!w->ok())
                throw Refusal{b.config->name + ": " + w->error()};
            // Per record bytes, the copies in the file that no record of the batch matched yet.
            std::map<std::string, std::size_t> present;
            for (std::size_t i = 0; i < b.records.size(); ++i) {
                if (progress)
                    progress(++done);
                if (!w->was_empty()) {
                    auto it = present.find(b.records[i]);
                    if (it == present.end())
                        it = present.emplace(b.records[i], w->count_same(b.records[i])).first;
                    if (it->second > 0) {
                        --it->second;
                        ++b.already_present;
                        continue;
                    }
                }
                const recman::Status s = w->insert(b.records[i]);
                if (s == recman::kDuplicateKey) {
                    const int k = w->taken_key(b.records[i]);
                    std::string which = "a unique key";
                    if (k >= 0)
                        which = key_name(b, static_cast<std::size_t>(k)) + " " +
                                printable(key_value(b.config->keys[static_cast<std::size_t>(k)],
                                                    b.records[i]));
                    throw Refusal{record_name(b, i) + ": duplicate " + which +
                                  ", already in the installation with other contents"};
                }
                if (s != recman::kOk)
                    throw Refusal{record_name(b, i) + ": could not be written (status " +
                                  std::to_string(s) + ")"};
            }
        }
    } catch (const Refusal&) {
        for (auto& w : writers)
            w->rollback();
        throw;
    }
    for (std::size_t i = 0; i < writers.size(); ++i) {
        if (const recman::Status s = writers[i]->commit(); s != recman::kOk) {
            for (std::size_t j = i + 1; j < writers.size(); ++j)
                writers[j]->rollback();
            throw Refusal{batches[i].config->name + ": its records could not be kept (status " +
                          std::to_string(s) + ")"};
        }
    }
}

}  // namespace

LoadResult load_records(runtime::Runtime& rt, std::string_view json_text,
                        const LoadProgress& progress) {
    LoadResult result;
    JsonValue doc;
    if (!parse_json(json_text, doc, result.error)) {
        result.error =
            safe_to_show("not a JSON file of records: " + result.error + "; nothing was loaded");
        return result;
    }
    std::vector<Batch> batches;
    try {
        batches = prepare(doc);
        write_all(rt.paths(), batches, progress);
    } catch (const Refusal& r) {
        result.error = safe_to_show(r.text + "; nothing was loaded");
        return result;
    }
    for (const Batch& b : batches)
        result.loaded.push_back({b.config->name, b.records.size(), b.already_present});
    result.ok = true;
    return result;
}

LoadResult load_file(runtime::Runtime& rt, const std::filesystem::path& file,
                     const LoadProgress& progress) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return LoadResult{false, "cannot read " + file.string(), {}};
    std::ostringstream text;
    text << in.rdbuf();
    return load_records(rt, text.str(), progress);
}

}  // namespace coopmod::loader
