#include "table_access/table_program.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "common/display.h"
#include "recman/operations.h"
#include "recman/status.h"
#include "table_access/routine_names.h"
#include "table_access/suite_libraries.h"

namespace coopmod::table_access {

namespace {

using common::ContextArea;
using common::Field;
using common::RecordAccess;
using runtime::Args;
using runtime::Runtime;

// CATALOG-RECORD: the key, the two paths, the record length and the page size of a table.
constexpr std::size_t kCatalogKeyWidth = 8;
constexpr std::size_t kFirstPathAt = 8;
constexpr std::size_t kSecondPathAt = 52;
constexpr std::size_t kPathWidth = 44;
constexpr std::size_t kRecordLengthAt = 166;
constexpr std::size_t kPageSizeAt = 170;
constexpr std::size_t kCatalogNumberWidth = 4;

// CBL_TOUPPER turns the program's name into capitals, and the catalog's first path except its
// last two characters.
constexpr std::int16_t kNameUpperLength = 8;
constexpr std::int16_t kPathUpperLength = 42;

// The catalog is read by key with the locks released.
constexpr std::string_view kCatalog = "SCONA02";
constexpr std::string_view kCatalogReportName = "SCONA02 ";
// CTX-PATH-MODE under which a blank first path leaves the catalog record unused.
constexpr std::string_view kPathModeFirstOnly = "1";

constexpr std::string_view kMissingProgramReport = "SCONR01";
constexpr std::string_view kPathSettle = "Sconr995";
constexpr std::string_view kPathSettleCancel = "sconr995";
constexpr std::string_view kExist = "EXIST";
constexpr std::string_view kRemove = "REMOVE";
constexpr std::string_view kTextClean = "QUITA";
constexpr std::string_view kUpper = "CBL_TOUPPER";

// EXIST and the creation routines answer "00" when the file is there.
constexpr std::string_view kDone = "00";

// CTX-ABORT-REPORT while the report of a failed catalog lookup is made, and after it.
constexpr std::string_view kAbortReporting = "S";
constexpr std::string_view kAbortReported = "N";

// The temporary file of FVDRA99: drive, ":", folder, user code, time HHMMSSCC, ".Dat".
constexpr std::string_view kTemporaryFolder = "\\kelu\\sistemas\\temp\\";
constexpr std::string_view kTemporarySuffix = ".Dat";

// QUITA cleans 150 characters handed to it at the start of a 4096-byte buffer.
constexpr std::size_t kTextFieldWidth = 150;

// A numeric move into a 4-digit binary field keeps the value's last four digits.
std::int16_t to_binary(std::uint64_t value) {
    // 12345 becomes 2345. The result is at most 9999, so it fits the 16-bit field.
    return static_cast<std::int16_t>(value % 10000);
}

// Widened to int first, because the magnitude of -32768 does not fit in 16 bits.
std::uint32_t magnitude(std::int16_t value) {
    return static_cast<std::uint32_t>(std::abs(static_cast<int>(value)));
}

// Statuses that go back to the caller without a report; operation_loop has already stored them in
// the return status.
bool returned_at_once(std::int16_t status) {
    return status == recman::kFileNotOpen || status == recman::kKeyNotFound ||
           status == recman::kDuplicateKey || status == recman::kEndOfFile;
}

// Copies the shorter of the two lengths and does not pad: the rest of a longer target keeps its
// bytes.
void copy_into(Field to, common::ConstField from) {
    std::copy_n(from.begin(), std::min(to.size(), from.size()), to.begin());
}

}  // namespace

TableProgram::TableProgram(const TableInstance& instance) : instance_(instance) {}

// The running index lets both variants share one sequence: the return status is argument 4 of a
// keyed table and argument 3 of a plain one, which has no key area.
RecordAccess TableProgram::bind(Args args) const {
    const std::string_view name = instance_.program;
    std::size_t i = 0;
    const Field context = param(args, i++, ContextArea::kSize, name);
    const Field operation = param(args, i++, RecordAccess::kOperationCodeWidth, name);
    const Field record = param(args, i++, instance_.record_length, name);
    std::vector<Field> key_areas;
    if (instance_.variant == Variant::Keyed)
        key_areas.push_back(param(args, i++, instance_.key_area_length, name));
    const Field status = param(args, i++, RecordAccess::kReturnStatusWidth, name);
    const Field key_number = param(args, i++, RecordAccess::kKeyNumberWidth, name);
    const Field open_mode = param(args, i++, RecordAccess::kOpenModeWidth, name);
    return RecordAccess{context, operation,  record,   std::move(key_areas),
                        status,  key_number, open_mode};
}

void TableProgram::run(Runtime& rt, Args args) {
    const RecordAccess access = bind(args);
    const ContextArea ctx{access.context()};
    usage_record_.start(ctx, rt.clock(), instance_.usage_name, access.operation_code());
    if (access.operation_is(common::kCloseCode)) {
        close_step(rt, access);
    } else if (instance_.variant == Variant::Keyed &&
               access.key_number_is(common::kFirstAlternateKey)) {
        operation_loop(rt, access, KeyPath::Key1);
    } else {
        // A plain table comes here even with key number 1; the record manager still gets the key
        // number the caller gave.
        operation_loop(rt, access, KeyPath::Key0);
    }
    end_step(rt, access);
}

// Returns when the operation is finished or the table cannot be opened; each continue sends the
// operation again, through open_step first if the table is closed.
void TableProgram::operation_loop(Runtime& rt, const RecordAccess& access, KeyPath path) {
    const ContextArea ctx{access.context()};
    // The creation layouts put key 0 at byte 1 of the record, so the record area serves as its key
    // buffer. Key 1 is joined from scattered segments and needs the separate key area.
    const Field key_buffer = path == KeyPath::Key1 ? access.key_area() : access.record_area();
    const bool rereads = path == KeyPath::Key0 || instance_.rereads_on_key_1;
    for (;;) {
        if (!table_open() && !open_step(rt, access))
            return;
        if (instance_.text_offset != kNoTextField)
            text_step(rt, access);
        // Set after the open, which uses the same key number field for the open mode and leaves 0
        // in it.
        rm_operation_.set(to_binary(access.operation()));
        rm_key_number_.set(to_binary(access.key()));
        record_manager(rt, ctx, rm_operation_, access.record_area(), key_buffer);
        const std::int16_t status = rm_status_.get();
        access.set_status(magnitude(status));
        if (status == recman::kFileReplaced && instance_.family == Family::Second) {
            // The file went away under the open table: open it again, no close is owed.
            table_open_flag_.set("0");
            continue;
        }
        // A locked record is asked for again until the status changes; nothing here counts the
        // attempts.
        if (status == recman::kRecordLocked) {
            rm_status_.set(0);
            continue;
        }
        // The record changed since it was read. Reading it again gives the record manager its
        // current state, and the next pass sends the caller's unchanged record area. Without
        // rereads, as for FQMZA01 on key 1, the conflict falls through to the report.
        if (status == recman::kConflict && rm_operation_.get() == recman::kUpdate && rereads) {
            reread(rt, access, key_buffer);
            rm_status_.set(0);
            continue;
        }
        if (returned_at_once(status) || status == recman::kOk)
            return;
        report(rt, ctx, rm_operation_);
        return;
    }
}

// Cleans the text inside the caller's own record area, so the caller sees the cleaned text too.
// For FQMZA01 these are bytes 33 to 182, counted from 0.
void TableProgram::text_step(Runtime& rt, const RecordAccess& access) {
    const std::uint32_t op = access.operation();
    if (op != recman::kInsert && op != recman::kUpdate)
        return;
    const Field text = common::sub(access.record_area(), instance_.text_offset, kTextFieldWidth);
    text_buffer_.set(common::view(text));
    // The length is passed by reference, so it is given anew before each call.
    common::binary::put32(text_length_.field(), static_cast<std::int32_t>(kTextFieldWidth));
    call(rt, kTextClean, {access.context(), text_buffer_.field(), text_length_.field()});
    // Only the 150 bytes of the field are taken back from the larger buffer; anything beyond would
    // run into the next fields of the record.
    copy_into(text, text_buffer_.field());
}

// Reads by the same key into a buffer of its own, because reading into the record area would
// overwrite the changes the caller wants stored.
void TableProgram::reread(Runtime& rt, const RecordAccess& access, Field key_buffer) {
    // The status is not looked at: the update is sent again in any case.
    record_manager(rt, ContextArea{access.context()}, get_equal_operation_, reread_buffer_.field(),
                   key_buffer);
}

bool TableProgram::open_step(Runtime& rt, const RecordAccess& access) {
    const ContextArea ctx{access.context()};
    table_name_.set(instance_.table_name);
    if (!lookup(rt, access))
        return false;
    if (instance_.temporary_file)
        build_temporary_name(rt, ctx);
    else
        table_file_name_.set(table_path_.text());
    rm_data_length_.set(table_record_length_.get());

    bool created = true;
    if (instance_.temporary_file) {
        if (access.open_mode_is(common::kModeNewFile))
            created = create(rt, ctx);
    } else if (access.mode() == 0) {
        call(rt, kExist, {table_file_name_.field(), call_result_.field()});
        if (call_result_.text() != kDone)
            created = create(rt, ctx);
    }
    if (!created) {
        // The table has no file to open: the caller is told so, not left with the catalog's
        // status, which would read as done.
        access.set_status(magnitude(recman::kFileNotOpen));
        return false;
    }

    rm_key_number_.set(static_cast<std::int16_t>(access.mode()));
    record_manager(rt, ctx, open_operation_, (ctx.*instance_.owner)(), table_file_name_.field());
    rm_key_number_.set(0);
    const std::int16_t status = rm_status_.get();
    // A missing file leaves the table closed; the operation then gets "file not open".
    if (status == recman::kFileNotFound)
        return true;
    if (status == recman::kOk) {
        table_open_flag_.set("1");
        return true;
    }
    report(rt, ctx, open_operation_);
    // The caller learns that the open failed, and why, instead of the catalog's status.
    access.set_status(magnitude(status));
    return false;
}

// Reads the table's catalog record through another table program, borrowing the caller's
// operation, key number and open mode fields for that call. They are saved first and put back at
// the end; the return status is not, so the caller sees the lookup's own status.
bool TableProgram::lookup(Runtime& rt, const RecordAccess& access) {
    const ContextArea ctx{access.context()};
    copy_into(ctx.save_operation(), access.operation_code());
    copy_into(ctx.save_key_number(), access.key_number());
    copy_into(ctx.save_open_mode(), access.open_mode());
    rt.load_library(kSystemLibrary);
    to_upper(rt, ctx, table_name_.field(), kNameUpperLength);
    // Cleared so that a lookup without a result leaves no path or sizes from an earlier one;
    // missing_program passes these fields on.
    table_path_.set("");
    table_record_length_.set(0);
    table_page_size_.set(0);

    const Field record = catalog_record_.field();
    const Field saved_operation = ctx.saved_operation();
    std::uint32_t status = 0;
    do {
        // The key is written again on each pass, since the record buffer is also where the catalog
        // program puts its answer.
        copy_into(common::sub(record, 0, kCatalogKeyWidth), table_name_.field());
        // The saved copy is a "0" followed by the operation code, hence the offset of 1 here and
        // when the code is put back.
        saved_operation[0] = '0';
        copy_into(saved_operation.subspan(1), access.operation_code());
        access.set_operation(common::kReadByKeyCode);
        access.set_key_number(common::kPrimaryKey);
        access.set_open_mode(common::kModeUnlocking);
        call(rt, kCatalog,
             {access.context(), access.operation_code(), record, access.return_status(),
              access.key_number(), access.open_mode()});
        copy_into(access.operation_code(), saved_operation.subspan(1));
        status = access.status();
    } while (status == recman::kRecordLocked);

    bool taken = false;
    if (status == recman::kKeyNotFound) {
        missing_program(rt, ctx);
    } else if (status != recman::kOk) {
        // This call ends in an exception, so the fields put back below are reached only by the
        // other two branches.
        failed_lookup(rt, ctx, status);
    } else {
        // A view into the catalog record, not a copy: whatever the settling routine leaves there
        // is what is tested and taken below.
        const Field first_path = common::sub(record, kFirstPathAt, kPathWidth);
        to_upper(rt, ctx, first_path, kPathUpperLength);
        call(rt, kPathSettle,
             {access.context(), table_name_.field(), first_path,
              common::sub(record, kSecondPathAt, kPathWidth)});
        rt.cancel(kPathSettleCancel);
        if (!(common::view(ctx.path_mode()) == kPathModeFirstOnly &&
              common::is_blank(first_path))) {
            table_path_.set(common::view(first_path));
            // A four-digit number is at most 9999, so to_binary cuts nothing off.
            table_record_length_.set(to_binary(common::display::read_unsigned(
                common::sub(record, kRecordLengthAt, kCatalogNumberWidth))));
            table_page_size_.set(to_binary(common::display::read_unsigned(
                common::sub(record, kPageSizeAt, kCatalogNumberWidth))));
            rm_status_.set(0);
            taken = true;
        }
    }
    copy_into(access.operation_code(), ctx.save_operation());
    copy_into(access.key_number(), ctx.save_key_number());
    copy_into(access.open_mode(), ctx.save_open_mode());
    // Without a catalog entry to use, the call ends here with the lookup's status, whatever the
    // status of the program's earlier record-manager calls: a table is never opened under a
    // blank name or one the catalog did not give.
    return taken;
}

// Lends the report text to the running program's name for the length of the call, then blanks it.
// Unlike failed_lookup it returns, and the call ends with "key not found".
void TableProgram::missing_program(Runtime& rt, const ContextArea& ctx) {
    common::move_text(ctx.report_text(), common::view(ctx.running_program()));
    call(rt, kMissingProgramReport,
         {ctx.bytes(), table_name_.field(), table_path_.field(), table_record_length_.field(),
          table_page_size_.field(), call_result_.field()});
    common::fill(ctx.report_text(), ' ');
}

// Reports the catalog's failure under the catalog's name, with get equal as the operation, and
// ends the run. The values sit in local fields because the report routine takes its arguments by
// reference.
void TableProgram::failed_lookup(Runtime& rt, const ContextArea& ctx, std::uint32_t status) {
    TextField<8> reported_name{kCatalogReportName};
    Int16Field reported_operation{recman::kGetEqual};
    Int16Field reported_status{to_binary(status)};
    common::move_text(ctx.abort_report(), kAbortReporting);
    call(rt, kReport,
         {ctx.bytes(), reported_name.field(), reported_operation.field(), reported_status.field()});
    common::move_text(ctx.abort_report(), kAbortReported);
    throw runtime::RunEnded{return_code()};
}

// With drive "C" and time 14305207 the name is C:\kelu\sistemas\temp\, the user code,
// 14305207.Dat. A blank drive leaves out the letter and the colon.
void TableProgram::build_temporary_name(Runtime& rt, const ContextArea& ctx) {
    std::string name;
    if (ctx.drive()[0] != ' ') {
        name += ctx.drive()[0];
        name += ':';
    }
    name += kTemporaryFolder;
    name += common::view(ctx.user_code());
    name += rt.clock().now().time;
    name += kTemporarySuffix;
    temporary_name_.set(name);
    // Both fields must hold the same name: the creation routine is given table_path_, while open,
    // close and remove use table_file_name_.
    table_path_.set(temporary_name_.text());
    table_file_name_.set(temporary_name_.text());
}

// The argument order must match CreationRoutine::run. That routine also answers "00" for a table
// name it does not know, so true does not prove that a file exists; the open that follows finds
// out.
bool TableProgram::create(Runtime& rt, const ContextArea& ctx) {
    if (instance_.family == Family::First)
        for (std::string_view library : kModuleLibraries)
            rt.load_library(library);
    TextField<8> own_name{instance_.table_name};
    call(rt, instance_.creation_routine,
         {ctx.bytes(), own_name.field(), table_name_.field(), table_path_.field(),
          table_record_length_.field(), table_page_size_.field(), call_result_.field()});
    // A failed creation has been reported by the routine, if at all; the table stays closed and
    // the next call tries again.
    if (call_result_.text() != kDone)
        return false;
    rt.cancel(instance_.creation_routine);
    return true;
}

// Closing a table that is not open skips the record manager. The flag is cleared even when the
// close fails, so the next operation opens the table again.
void TableProgram::close_step(Runtime& rt, const RecordAccess& access) {
    const ContextArea ctx{access.context()};
    if (table_open()) {
        record_manager(rt, ctx, close_operation_, (ctx.*instance_.owner)(),
                       table_file_name_.field());
        if (rm_status_.get() != recman::kOk)
            report(rt, ctx, close_operation_);
    }
    table_open_flag_.set("0");
    if (instance_.temporary_file) {
        // The file is removed after the close, and the key number is tested before it is reset to
        // the primary key, which would hide the final call.
        if (access.key_number_is(common::kFinalCallKey))
            call(rt, kRemove, {table_file_name_.field(), call_result_.field()});
        access.set_key_number(common::kPrimaryKey);
    }
}

void TableProgram::end_step(Runtime& rt, const RecordAccess& access) {
    const ContextArea ctx{access.context()};
    // The unlock's status goes to rm_status_ only; the caller's return status keeps the result of
    // the operation.
    if (access.open_mode_is(common::kModeUnlocking))
        record_manager(rt, ctx, unlock_operation_, access.record_area(), access.record_area());
    // Finished before the two calls, so both routines receive the completed record.
    usage_record_.finish(rt.clock());
    call(rt, kUsageView, {ctx.bytes(), usage_record_.bytes()});
    const auto log_args = log_call_.prepare(ctx.bytes(), usage_record_.bytes());
    call(rt, kUsageLog, Args{log_args});
}

// Reports whatever rm_status_ holds, so it must run before another record manager call replaces
// the status.
void TableProgram::report(Runtime& rt, const ContextArea& ctx, Int16Field& operation) {
    call(rt, kReport, {ctx.bytes(), table_name_.field(), operation.field(), rm_status_.field()});
    rt.cancel(kReport);
}

// Converts the text in place. The length travels in a context field, and only the low byte of the
// result is kept: 0x0102 would leave 0x02.
void TableProgram::to_upper(Runtime& rt, const ContextArea& ctx, Field text, std::int16_t length) {
    common::binary::put16(ctx.upper_length(), length);
    const std::int32_t result = call(rt, kUpper, {text, ctx.upper_length()});
    ctx.upper_result()[0] = static_cast<char>(result & 0xFF);
}

// The single way to the record manager. The position block ties the calls to the file that was
// opened, so the same block must go with each of them. Status, data length and key number are
// shared fields too: callers set what they need beforehand and read the status before the next
// call.
void TableProgram::record_manager(Runtime& rt, const ContextArea& ctx, Int16Field& operation,
                                  Field data, Field key) {
    call(rt, kRecordManager,
         {operation.field(), rm_status_.field(), position_block_.field(), data,
          rm_data_length_.field(), key, rm_key_number_.field(), ctx.rm_text(), ctx.rm_word()});
}

}  // namespace coopmod::table_access
