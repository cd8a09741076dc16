/*
 * Builds the usage log's record in a fixed byte buffer and prepares the arguments for inserting
 * it. A call's record is filled by start, which leaves the end date and time as zeros, and
 * completed by finish; the caller then passes its bytes to UsageLogCall::prepare and hands the
 * resulting fields to the log routine. Both objects keep their buffers between calls.
 */
#include "common/usage_record.h"

#include <algorithm>

#include "common/record_access.h"

namespace coopmod::common {

namespace {

// Offsets and widths of USAGE-RECORD.
constexpr std::size_t kLogHeadAt = 0;
constexpr std::size_t kUserCodeAt = 18;
constexpr std::size_t kStartDateAt = 26;
constexpr std::size_t kStartTimeAt = 34;
constexpr std::size_t kEndDateAt = 42;
constexpr std::size_t kEndTimeAt = 50;
constexpr std::size_t kDateTimeWidth = 8;
constexpr std::size_t kLogTextAt = 58;
// The slots follow one another without a gap, here 158 + 100 = 258 for the next one, so changing
// one width shifts every later offset and kSize.
constexpr std::size_t kBlankTextAt = 158;
constexpr std::size_t kBlankTextWidth = 100;
constexpr std::size_t kCooperativeAt = 258;
constexpr std::size_t kProgramNameAt = 262;
constexpr std::size_t kLogIdentAt = 282;
constexpr std::size_t kConstantCodeAt = 290;   // "00"
constexpr std::size_t kConstantCountAt = 292;  // "0000000"
constexpr std::size_t kBlankCountAt = 299;
constexpr std::size_t kBlankCountWidth = 4;
constexpr std::size_t kInsertsAt = 303;
constexpr std::size_t kUpdatesAt = 310;
constexpr std::size_t kDeletesAt = 317;
constexpr std::size_t kCountWidth = 7;
// The last slot is a single byte, as 324 + 1 = kSize.
constexpr std::size_t kPathModeAt = 324;

constexpr std::string_view kNoDateTime = "00000000";
constexpr std::string_view kConstantCode = "00";
constexpr std::string_view kZeroCount = "0000000";
constexpr std::string_view kOneCount = "0000001";

// Copies the whole source with no padding, cutting or bounds check, unlike move_text, so the
// source must be exactly as wide as its slot.
void copy_field(Field record, std::size_t at, ConstField from) {
    std::copy(from.begin(), from.end(), record.begin() + static_cast<std::ptrdiff_t>(at));
}

}  // namespace

// The comparison is on text, so all five characters must match: "00002" sets inserts alone, while
// a read or any other code leaves the three flags false.
UsageCounts UsageCounts::of_operation(ConstField operation_code) {
    const std::string_view op = view(operation_code);
    return UsageCounts{op == kInsertCode, op == kUpdateCode, op == kDeleteCode};
}

UsageRecord::UsageRecord() {
    bytes_.fill(' ');
}

void UsageRecord::start(const ContextArea& ctx, Clock& clock, std::string_view program_name,
                        UsageCounts counts) {
    const Field r = bytes();
    // The clock is read once, so the start date and time come from the same reading even around
    // midnight.
    const Timestamp now = clock.now();
    copy_field(r, kLogHeadAt, ctx.log_head());
    copy_field(r, kUserCodeAt, ctx.user_code());
    move_text(sub(r, kStartDateAt, kDateTimeWidth), now.date);
    move_text(sub(r, kStartTimeAt, kDateTimeWidth), now.time);
    move_text(sub(r, kEndDateAt, kDateTimeWidth), kNoDateTime);
    move_text(sub(r, kEndTimeAt, kDateTimeWidth), kNoDateTime);
    copy_field(r, kLogTextAt, ctx.log_text());
    fill(sub(r, kBlankTextAt, kBlankTextWidth), ' ');
    copy_field(r, kCooperativeAt, ctx.cooperative());
    // A shorter name is padded with spaces and a longer one is cut at 20 characters, so it cannot
    // reach the next slot.
    move_text(sub(r, kProgramNameAt, kProgramNameWidth), program_name);
    copy_field(r, kLogIdentAt, ctx.log_ident());
    move_text(sub(r, kConstantCodeAt, kConstantCode.size()), kConstantCode);
    move_text(sub(r, kConstantCountAt, kCountWidth), kZeroCount);
    fill(sub(r, kBlankCountAt, kBlankCountWidth), ' ');
    move_text(sub(r, kInsertsAt, kCountWidth), counts.inserts ? kOneCount : kZeroCount);
    move_text(sub(r, kUpdatesAt, kCountWidth), counts.updates ? kOneCount : kZeroCount);
    move_text(sub(r, kDeletesAt, kCountWidth), counts.deletes ? kOneCount : kZeroCount);
    copy_field(r, kPathModeAt, ctx.path_mode());
}

void UsageRecord::start(const ContextArea& ctx, Clock& clock, std::string_view program_name,
                        ConstField operation_code) {
    // An empty name makes move_text fill the name slot with spaces; the read next code also
    // matches none of the counted operations, so its three counts are zero.
    const bool read_next = view(operation_code) == kReadNextCode;
    start(ctx, clock, read_next ? std::string_view{} : program_name,
          UsageCounts::of_operation(operation_code));
}

// Changes only the 16 bytes from offset 42 to 57. It has to follow start, which would put the end
// fields back to zeros.
void UsageRecord::finish(Clock& clock) {
    const Timestamp now = clock.now();
    move_text(sub(bytes(), kEndDateAt, kDateTimeWidth), now.date);
    move_text(sub(bytes(), kEndTimeAt, kDateTimeWidth), now.time);
}

UsageLogCall::UsageLogCall() {
    operation_.fill(' ');
    key_area_.fill(' ');
    status_.fill(' ');
    key_number_.fill(' ');
    open_mode_.fill(' ');
}

// The operation, key number and open mode are set again on each use because the called routine
// gets writable views of them and may change them. The returned fields point into this object's
// own arrays and into the caller's two areas, so this object must stay alive and in place until
// the call is over.
std::array<Field, 7> UsageLogCall::prepare(Field context, Field usage_record) {
    move_text(operation_, kInsertCode);
    move_text(key_number_, kPrimaryKey);
    move_text(open_mode_, kModeCreate);
    return {context,        Field{operation_},  usage_record,     Field{key_area_},
            Field{status_}, Field{key_number_}, Field{open_mode_}};
}

}  // namespace coopmod::common
