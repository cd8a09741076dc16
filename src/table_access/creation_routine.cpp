#include "table_access/creation_routine.h"

#include "common/context_area.h"
#include "recman/status.h"
#include "table_access/routine_names.h"
#include "table_access/suite_libraries.h"

namespace coopmod::table_access {

namespace {

using common::ContextArea;
using common::Field;
using runtime::Args;
using runtime::Runtime;

// The file name is the callers' 44-character field, the same name the table's open uses, so a
// catalog path that fills the field names the same file at the create and at the open.
constexpr std::size_t kFileNameWidth = 44;
constexpr std::size_t kNameWidth = 8;
constexpr std::size_t kBinaryWidth = 2;
constexpr std::size_t kResultWidth = 2;

// Key numbers of the create: replace an existing file, or keep it (answered 59).
constexpr std::int16_t kReplaceExisting = 0;
constexpr std::int16_t kKeepExisting = -1;

constexpr std::string_view kCreated = "00";
constexpr std::string_view kCreateFailed = "09";

// Fillers of the file part (bytes 6-9, 12-15) and of a key-segment part (bytes 6-15).
constexpr std::size_t kFileFillerAt[] = {6, 7, 8, 9, 12, 13, 14, 15};
constexpr std::size_t kSegmentFillerAt = 6;
constexpr std::size_t kSegmentFillerWidth = 10;

constexpr std::int16_t kUnique = kKeyModifiable;                   // key 0, first family
constexpr std::int16_t kShared = kKeyModifiable | kKeyDuplicates;  // last segment of a key
constexpr std::int16_t kSharedPart = kShared | kKeySegmented;      // other segments

std::vector<char> initial_buffer(const SpecBuffer& b) {
    std::vector<char> bytes(b.length, ' ');
    for (std::size_t at : kFileFillerAt)
        bytes[at] = b.file_filler;
    for (std::size_t part = kCreateSpecPartSize; part < b.length; part += kCreateSpecPartSize)
        std::fill_n(bytes.begin() + static_cast<std::ptrdiff_t>(part + kSegmentFillerAt),
                    kSegmentFillerWidth, b.segment_filler);
    return bytes;
}

}  // namespace

const CreationFamily& first_family_creation() {
    // One buffer shared by the one-key tables and one per two-key table; the shared one and
    // table 06's are filled with "0" characters at each call, the others keep their first-call
    // fillers ("0000" in the file part, spaces in the segment parts).
    static const CreationFamily family{
        .name = "FVDRR01",
        .usage_name = "Fvdrr01",
        .buffers = {{32, '0', '0', true},
                    {80, '0', ' '},
                    {80, '0', ' '},
                    {64, '0', '0', true},
                    {96, '0', ' '}},
        .tables =
            {{"FVDRA01 ",
              1,
              2,
              {{1, 10, kUnique}, {1, 4, kSharedPart}, {11, 100, kSharedPart}, {5, 6, kShared}}},
             {"FVDRA02 ", 0, 1, {{1, 34, kUnique}}},
             {"FVDRA03 ", 0, 1, {{1, 10, kUnique}}},
             {"FVDRA04 ",
              2,
              2,
              {{1, 10, kUnique}, {1, 4, kSharedPart}, {11, 100, kSharedPart}, {5, 6, kShared}}},
             {"FVDRA05 ", 0, 1, {{1, 34, kUnique}}},
             {"FVDRA06 ", 3, 2, {{1, 10, kUnique}, {1, 4, kSharedPart}, {11, 240, kShared}}},
             {"FVDRA07 ", 0, 1, {{1, 34, kUnique}}},
             {"FVDRA08 ", 0, 1, {{1, 10, kUnique}}},
             {"FVDRA09 ", 0, 1, {{1, 5, kUnique}}},
             {"FVDRA10 ",
              4,
              2,
              {{1, 36, kUnique},
               {1, 4, kSharedPart},
               {29, 8, kSharedPart},
               {37, 10, kSharedPart},
               {5, 24, kShared}}},
             // The temporary table: each piece of work gets a new, empty file.
             {"FVDRA99 ", 0, 1, {{1, 7, kUnique}}, true}},
        .reports_failure = true};
    return family;
}

const CreationFamily& second_family_creation() {
    // Key 0 of the second family admits duplicates; the fillers are spaces, never set.
    static const CreationFamily family{
        .name = "FQMZR01",
        .usage_name = "Fqmzr01",
        .buffers = {{64, ' ', ' '}, {64, ' ', ' '}, {80, ' ', ' '}},
        .tables =
            {{"FQMZA01 ", 0, 2, {{1, 8, kShared}, {1, 4, kSharedPart}, {9, 25, kShared}}},
             {"FQMZA02 ", 1, 2, {{1, 12, kShared}, {1, 8, kSharedPart}, {13, 150, kShared}}},
             {"FQMZA03 ",
              2,
              2,
              {{1, 42, kShared}, {1, 4, kSharedPart}, {13, 30, kSharedPart}, {5, 8, kShared}}}},
        .reports_failure = false};
    return family;
}

CreationRoutine::CreationRoutine(const CreationFamily& family) : family_(family) {
    for (const SpecBuffer& b : family_.buffers)
        buffers_.push_back(initial_buffer(b));
}

void CreationRoutine::run(Runtime& rt, Args args) {
    const std::string_view name = family_.name;
    const ContextArea ctx{param(args, 0, ContextArea::kSize, name)};
    param(args, 1, kNameWidth, name);  // the caller's own name: not used
    const Field table_name = param(args, 2, kNameWidth, name);
    const Field file_name = param(args, 3, kFileNameWidth, name);
    const Field record_length = param(args, 4, kBinaryWidth, name);
    const Field page_size = param(args, 5, kBinaryWidth, name);
    const Field result = param(args, 6, kResultWidth, name);

    if (!first_call_done_) {
        first_call_done_ = true;
        database_module_ = rt.load_library(kDatabaseAccessModule);
    }
    // The counts follow the routine's own log-call operation, not the caller's: nothing on the
    // first call of its life, one insert on every later one.
    usage_record_.start(ctx, rt.clock(), family_.usage_name, log_call_.operation());

    common::move_text(result, kCreated);
    for (std::size_t i = 0; i < buffers_.size(); ++i) {
        if (family_.buffers[i].zeroed_at_each_call)
            common::fill(buffers_[i], '0');
        put_file_flags(buffers_[i], kBalancedIndexFlags);
    }

    for (const TableLayout& table : family_.tables) {
        if (common::view(table_name) != table.table_name)
            continue;
        const Field spec{buffers_[table.buffer].data(), create_spec_length(table.segments.size())};
        put_layout(spec, record_length, page_size, table.keys, table.segments);
        data_length_.set(static_cast<std::int16_t>(spec.size()));
        key_number_.set(table.replaces_existing ? kReplaceExisting : kKeepExisting);
        call(rt, kRecordManager,
             {operation_.field(), status_.field(), position_block_.field(), spec,
              data_length_.field(), file_name, key_number_.field(), ctx.rm_text(), ctx.rm_word()});
        // A file kept because it exists is the one asked for: another process made it between
        // the caller's test and this create. No retry, whatever the status (84 included).
        const std::int16_t status = status_.get();
        if (status != recman::kOk && !(status == recman::kFileExists && !table.replaces_existing)) {
            if (family_.reports_failure)
                call(rt, kReport, {ctx.bytes(), table_name, operation_.field(), status_.field()});
            common::move_text(result, kCreateFailed);
        }
        break;
    }

    usage_record_.finish(rt.clock());
    call(rt, kUsageView, {ctx.bytes(), usage_record_.bytes()});
    const auto log_args = log_call_.prepare(ctx.bytes(), usage_record_.bytes());
    call(rt, kUsageLog, Args{log_args});
}

}  // namespace coopmod::table_access
