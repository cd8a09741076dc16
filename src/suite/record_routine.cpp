#include "suite/record_routine.h"

#include <algorithm>
#include <array>
#include <memory>
#include <stdexcept>

#include "common/binary.h"
#include "common/context_area.h"
#include "common/record_access.h"
#include "recman/btrv_routine.h"
#include "recman/file_layout.h"
#include "recman/operations.h"
#include "recman/position_block.h"
#include "recman/status.h"
#include "suite/report_log.h"

namespace coopmod::suite {

namespace {

using common::Field;
using runtime::Arg;
using runtime::Args;

using recman::kPositionBlockSize;

constexpr std::int16_t kNoFileFlags = 0;

// Open mode of the routine's own open: reading and writing.
constexpr std::int16_t kOpenNormal = 0;

// The operations the routine gives a meaning of its own.
constexpr std::uint32_t kCloseOperation = 1;

// What the caller sees when the routine's file does not exist: the file is not open.
constexpr std::int16_t kNeverCreated = recman::kFileNotOpen;

// The answers of a record routine's contract: found, not found, no more records, a taken key,
// a record locked or changed by another, a file replaced since it was opened. Any other status
// is a fault of the routine's file (damaged, unreadable) that the routine reports.
bool contract_answer(std::int16_t status) {
    switch (status) {
        case recman::kOk:
        case recman::kFileNotOpen:
        case recman::kKeyNotFound:
        case recman::kDuplicateKey:
        case recman::kEndOfFile:
        case recman::kConflict:
        case recman::kRecordLocked:
        case recman::kFileReplaced:
            return true;
        default:
            return false;
    }
}

std::string where(const RoutineConfig& c) {
    return "record routine " + c.name + ": ";
}

class RecordRoutine : public runtime::Program {
  public:
    explicit RecordRoutine(std::shared_ptr<const RoutineConfig> config)
        : config_(std::move(config)), file_name_(config_->file_name) {
        // Blank until an open fills it; after that the record manager keeps its place in the file
        // here, so the block must last as long as the program.
        position_block_.fill(' ');
    }

    void run(runtime::Runtime& rt, Args args) override {
        const RoutineConfig& c = *config_;
        const common::RecordAccess call = bind(args);
        const common::ContextArea ctx{call.context()};
        const std::uint32_t operation = call.operation();
        const std::uint32_t key_number = call.key();

        if (operation == kCloseOperation) {
            // A final close ("9999") ends the use of the routine the same way.
            std::int16_t status = recman::kOk;
            if (open_)
                status = btrv(rt, ctx, recman::kClose, Field{}, Field{file_name_}, 0);
            open_ = false;
            put_status(call, status);
            return;
        }
        if (!open_) {
            const std::int16_t status =
                btrv(rt, ctx, recman::kOpen, Field{}, Field{file_name_}, kOpenNormal);
            if (status != recman::kOk) {
                if (status != recman::kFileNotFound)
                    report_fault(rt, "its file could not be opened", status);
                put_status(call, status == recman::kFileNotFound ? kNeverCreated : status);
                return;
            }
            open_ = true;
        }

        const RoutineKey* key = key_number < c.keys.size() ? &c.keys[key_number] : nullptr;
        Field key_buffer = call.record_area();
        std::string value;
        if (key != nullptr) {
            value = key_value(*key, call);
            key_buffer = Field{value};
        }
        const std::int16_t status =
            btrv(rt, ctx, static_cast<std::int16_t>(operation), call.record_area(), key_buffer,
                 static_cast<std::int16_t>(key_number));
        if (key != nullptr && status == recman::kOk)
            give_back_key(*key, value, call);
        // A handle the record manager no longer has (its file was replaced): the next call
        // opens the file again.
        if (status == recman::kFileReplaced || status == recman::kFileNotOpen)
            open_ = false;
        if (!contract_answer(status))
            report_fault(rt, "operation " + std::to_string(operation) + " failed", status);
        put_status(call, status);
    }

  private:
    // Reports a status that says the routine's file cannot be used as it should.
    void report_fault(runtime::Runtime& rt, const std::string& what, std::int16_t status) const {
        report_trouble(rt, RunTrouble::Kind::Failure,
                       where(*config_) + what + " with status " + std::to_string(status) +
                           " (file " + config_->file_name + ")");
    }

    // The caller's arguments, each checked against the width the routine declares.
    common::RecordAccess bind(Args args) const {
        using common::RecordAccess;
        const RoutineConfig& c = *config_;
        // The key areas sit between the record and the status, so what follows them shifts by k.
        // With two areas they are arguments 3 and 4, and status, key number and open mode are 5, 6
        // and 7.
        const std::size_t k = c.key_areas.size();
        std::vector<Field> key_areas;
        for (std::size_t i = 0; i < k; ++i)
            key_areas.push_back(param(args, 3 + i, c.key_areas[i], c.name));
        return RecordAccess{param(args, 0, common::ContextArea::kSize, c.name),
                            param(args, 1, RecordAccess::kOperationCodeWidth, c.name),
                            param(args, 2, c.record_length, c.name),
                            std::move(key_areas),
                            param(args, 3 + k, RecordAccess::kReturnStatusWidth, c.name),
                            param(args, 4 + k, RecordAccess::kKeyNumberWidth, c.name),
                            param(args, 5 + k, RecordAccess::kOpenModeWidth, c.name)};
    }

    // The key value the caller handed, joined from its pieces.
    static std::string key_value(const RoutineKey& key, const common::RecordAccess& call) {
        // Pieces are joined in order as raw bytes. check_config has made their total equal to the
        // key length, so the buffer is exactly as long as the key.
        std::string v;
        v.reserve(key_length(key));
        for (const KeyValuePiece& p : pieces_of(key)) {
            const Field from = p.area == kRecordArea
                                   ? call.record_area()
                                   : call.key_area(static_cast<std::size_t>(p.area));
            v.append(from.data() + p.offset, p.length);
        }
        return v;
    }

    // The key the record manager left in the key buffer goes back into the caller's key
    // areas, as when a key area is itself the key buffer.
    static void give_back_key(const RoutineKey& key, const std::string& value,
                              const common::RecordAccess& call) {
        // Counts the pieces from the record as well, though they are not copied, so that later
        // pieces take their own bytes. With 4 bytes from the record and then 8 from key area 0,
        // the area receives bytes 4 to 11 of the value.
        std::size_t at = 0;
        for (const KeyValuePiece& p : pieces_of(key)) {
            if (p.area != kRecordArea)
                std::copy_n(value.data() + at, p.length,
                            call.key_area(static_cast<std::size_t>(p.area)).data() + p.offset);
            at += p.length;
        }
    }

    // A key without pieces of its own is cut from the record at its segments: a segment at offset
    // 4 of length 8 becomes a piece of the record area with the same numbers.
    static std::vector<KeyValuePiece> pieces_of(const RoutineKey& key) {
        if (!key.value.empty())
            return key.value;
        std::vector<KeyValuePiece> v;
        for (const Segment& s : key.segments)
            v.push_back({kRecordArea, s.offset, s.length});
        return v;
    }

    static void put_status(const common::RecordAccess& call, std::int16_t value) {
        // The cast keeps the 16 bits as they are; set_status takes them unsigned.
        call.set_status(static_cast<std::uint16_t>(value));
    }

    // Makes one record manager call. The two-byte fields are new each time; only the position
    // block carries over between calls.
    std::int16_t btrv(runtime::Runtime& rt, const common::ContextArea& ctx, std::int16_t op,
                      Field data, Field key, std::int16_t key_number) {
        std::array<char, 2> op_field{}, status_field{}, length_field{}, key_number_field{};
        common::binary::put16(op_field, op);
        common::binary::put16(status_field, recman::kOk);
        // Empty data, as at open and close, goes with length 0; otherwise the full record length
        // is stated.
        common::binary::put16(length_field,
                              static_cast<std::int16_t>(data.empty() ? 0 : config_->record_length));
        common::binary::put16(key_number_field, key_number);
        call(rt, recman::kBtrvName,
             {Arg{op_field}, Arg{status_field}, Arg{position_block_}, data, Arg{length_field}, key,
              Arg{key_number_field}, ctx.rm_text(), ctx.rm_word()});
        // The outcome is read from the status field, which the record manager overwrites; what the
        // call itself returns is not used.
        return common::binary::get16(Field{status_field});
    }

    std::shared_ptr<const RoutineConfig> config_;
    // A copy of its own, since the configuration is const and the key argument is a writable
    // Field.
    std::string file_name_;
    std::array<char, kPositionBlockSize> position_block_;
    // True from a successful open until a close, or until a status says that the handle is gone.
    bool open_ = false;
};

}  // namespace

std::size_t key_length(const RoutineKey& key) {
    // Two segments of 4 and 8 bytes make a key of 12.
    std::size_t n = 0;
    for (const Segment& s : key.segments)
        n += s.length;
    return n;
}

void check_config(const RoutineConfig& c) {
    if (c.name.empty() || c.record_length == 0 || c.file_name.empty() || c.keys.empty())
        throw std::invalid_argument(where(c) + "name, record length, file name and keys needed");
    if (c.layout != nullptr && c.layout->length != c.record_length)
        throw std::invalid_argument(where(c) + "its record layout has another length");
    for (std::size_t k = 0; k < c.keys.size(); ++k) {
        const RoutineKey& key = c.keys[k];
        const std::string which = "key " + std::to_string(k) + ": ";
        if (key.segments.empty())
            throw std::invalid_argument(where(c) + which + "no segments");
        for (const Segment& s : key.segments)
            if (s.length == 0 || s.offset + s.length > c.record_length)
                throw std::invalid_argument(where(c) + which + "segment outside the record");
        std::size_t covered = 0;
        for (const KeyValuePiece& p : key.value) {
            const bool record = p.area == kRecordArea;
            if (!record && (p.area < 0 || static_cast<std::size_t>(p.area) >= c.key_areas.size()))
                throw std::invalid_argument(where(c) + which + "no such key area");
            const std::size_t size = record ? c.record_length : c.key_areas[p.area];
            if (p.offset + p.length > size)
                throw std::invalid_argument(where(c) + which + "key value outside its area");
            covered += p.length;
        }
        if (!key.value.empty() && covered != key_length(key))
            throw std::invalid_argument(where(c) + which + "key value does not cover the key");
    }
}

void add_record_routine(runtime::Runtime& rt, const RoutineConfig& config) {
    check_config(config);
    // One copy is shared by all the programs the factory makes, so the caller's configuration need
    // not outlive this call.
    auto shared = std::make_shared<const RoutineConfig>(config);
    rt.add(config.name,
           runtime::Runtime::Factory{[shared] { return std::make_unique<RecordRoutine>(shared); }});
}

std::vector<char> create_spec(const RoutineConfig& c) {
    recman::FileLayout layout;
    layout.record_length = c.record_length;
    layout.page_size = c.page_size;
    layout.file_flags = kNoFileFlags;
    // The order of the keys is kept, because a key's place in the list is its number in the file.
    for (const RoutineKey& k : c.keys) {
        recman::KeySpec key;
        for (const Segment& s : k.segments) {
            key.segments.push_back({s.offset, s.length});
            key.length += s.length;
        }
        key.duplicates = k.duplicates;
        // An update may change the value of any key.
        key.modifiable = true;
        layout.keys.push_back(std::move(key));
    }
    return recman::write_create_spec(layout);
}

std::int16_t create_routine_file(runtime::Runtime& rt, const RoutineConfig& config) {
    // A bad configuration throws before anything is created; a create that the record manager
    // refuses comes back as a status.
    check_config(config);
    // The spec and the name are local copies because the call takes writable buffers. The spec
    // travels as the data and its size as the data length.
    std::vector<char> spec = create_spec(config);
    std::string name = config.file_name;
    std::array<char, 2> op{}, status{}, length{}, key_number{};
    // A block for this call alone, apart from those of the registered routines.
    std::array<char, kPositionBlockSize> position_block;
    position_block.fill(' ');
    common::binary::put16(op, recman::kCreate);
    common::binary::put16(status, recman::kOk);
    common::binary::put16(length, static_cast<std::int16_t>(spec.size()));
    common::binary::put16(key_number, 0);
    common::ContextBuffer ctx;
    rt.call(recman::kBtrvName,
            {Arg{op}, Arg{status}, Arg{position_block}, Arg{spec}, Arg{length}, Arg{name},
             Arg{key_number}, ctx.area().rm_text(), ctx.area().rm_word()});
    return common::binary::get16(Field{status});
}

}  // namespace coopmod::suite
