#include "filehandler/record_manager_file.h"

#include <algorithm>

#include "common/binary.h"
#include "filehandler/file_status.h"
#include "recman/file_layout.h"
#include "recman/operations.h"
#include "recman/status.h"

namespace coopmod::filehandler {

namespace {

constexpr std::string_view kRecordManager = "_BTRV";

// Work files are small and short-lived; this page size suits any of their record lengths.
constexpr std::int16_t kWorkFilePageSize = 4096;
// No file flags and no key flags: one key, unique, never changed by a rewrite.
constexpr std::int16_t kWorkFileFlags = 0;

std::vector<char> create_spec(KeyLayout layout) {
    recman::FileLayout file;
    file.record_length = layout.record_length;
    file.page_size = kWorkFilePageSize;
    file.file_flags = kWorkFileFlags;
    file.keys.push_back(
        {{{layout.key_offset, layout.key_length}}, layout.key_length, false, false});
    return recman::write_create_spec(file);
}

// The file status of a record-manager status that has no meaning of its own for the operation.
std::string_view file_status_of(std::int16_t status) {
    // End of file is not listed and would come out as "91", so start and read_next test no_record
    // first.
    switch (status) {
        case recman::kOk:
            return file_status::kDone;
        case recman::kDuplicateKey:
            return file_status::kDuplicateKey;
        case recman::kKeyNotFound:
            return file_status::kNotFound;
        case recman::kFileNotFound:
            return file_status::kFileMissing;
        case recman::kIoError:
            return file_status::kIoError;
        case recman::kInvalidFileName:
            return file_status::kInvalidName;
        case recman::kNotRecordManagerFile:
        case recman::kDataBufferTooShort:
        case recman::kInvalidRecordLength:
            return file_status::kAttributeConflict;
        default:
            return file_status::kRecordManagerFailure;
    }
}

// The file status of a read or start: a file that turns out damaged while it is read failed
// to be read ("30"); at the open, the same status means another kind of file ("39").
std::string_view read_status_of(std::int16_t status) {
    return status == recman::kNotRecordManagerFile ? file_status::kIoError : file_status_of(status);
}

// Running past the last key and finding no key are one case here: start answers it with "23",
// read_next with "10".
bool no_record(std::int16_t status) {
    return status == recman::kEndOfFile || status == recman::kKeyNotFound;
}

}  // namespace

// record_ and key_ keep the sizes given here: the copies below use record_.size() as the record
// length.
RecordManagerFile::RecordManagerFile(std::string_view name, KeyLayout layout)
    : layout_(layout),
      name_(name),
      record_(layout.record_length, ' '),
      key_(layout.key_length, ' ') {
    position_block_.fill(' ');
    rm_text_.fill(' ');
    rm_word_.fill(' ');
}

std::unique_ptr<RecordManagerFile> RecordManagerFile::create(runtime::Runtime& rt,
                                                             std::string_view name,
                                                             KeyLayout layout,
                                                             std::string_view& status) {
    if (!rt.has(kRecordManager)) {
        status = file_status::kRecordManagerFailure;
        return nullptr;
    }
    std::unique_ptr<RecordManagerFile> f(new RecordManagerFile(name, layout));
    auto spec = create_spec(layout);
    const std::int16_t rm = f->call(rt, recman::kCreate, {spec.data(), spec.size()},
                                    {f->name_.data(), f->name_.size()});
    if (rm != recman::kOk) {
        status = file_status_of(rm);
        return nullptr;
    }
    // The object used for the create is given up; open makes a fresh one with its own position
    // block, and its status is the final answer.
    return open(rt, name, layout, status);
}

std::unique_ptr<RecordManagerFile> RecordManagerFile::open(runtime::Runtime& rt,
                                                           std::string_view name, KeyLayout layout,
                                                           std::string_view& status) {
    if (!rt.has(kRecordManager)) {
        status = file_status::kRecordManagerFailure;
        return nullptr;
    }
    std::unique_ptr<RecordManagerFile> f(new RecordManagerFile(name, layout));
    // No owner name: an empty data buffer. A work file belongs to the run that made it, under a
    // name of its own: it is opened for this handle alone, which spares every operation the
    // locks that other users of a file would need.
    const std::int16_t rm = f->call(rt, recman::kOpen, {f->record_.data(), 0},
                                    {f->name_.data(), f->name_.size()}, recman::kOpenExclusive);
    status = file_status_of(rm);
    if (rm != recman::kOk)
        return nullptr;
    return f;
}

std::int16_t RecordManagerFile::call(runtime::Runtime& rt, std::int16_t operation,
                                     common::Field data, common::Field key,
                                     std::int16_t key_number_value) {
    using common::binary::put16;
    std::array<char, 2> op, status, length, key_number;
    put16(op, operation);
    put16(status, recman::kOk);
    put16(length, static_cast<std::int16_t>(data.size()));
    put16(key_number, key_number_value);
    rt.call(kRecordManager,
            {op, status, position_block_, data, length, key, key_number, rm_text_, rm_word_});
    return common::binary::get16(common::Field{status});
}

std::string_view RecordManagerFile::key_of(common::ConstField record) const {
    // A view into the record, not a copy: at offset 4 and length 6 it covers bytes 4 to 9. Callers
    // copy it at once.
    return common::view(common::sub(record, layout_.key_offset, layout_.key_length));
}

std::string_view RecordManagerFile::write(runtime::Runtime& rt, common::ConstField record) {
    // call needs a writable buffer, so the caller's constant record is copied first.
    std::copy_n(record.data(), record_.size(), record_.data());
    key_.assign(key_of(record_));
    return file_status_of(call(rt, recman::kInsert, record_, key_));
}

std::string_view RecordManagerFile::rewrite(runtime::Runtime& rt, common::ConstField record) {
    key_.assign(key_of(record));
    // The update replaces the record the handle last read: read the one with this key first.
    const std::int16_t found = call(rt, recman::kGetEqual, record_, key_);
    if (found != recman::kOk)
        return file_status_of(found);
    // The get has just filled record_ with the old record, so the new one must be copied in after
    // it; the other way round the update would write the old data back.
    std::copy_n(record.data(), record_.size(), record_.data());
    return file_status_of(call(rt, recman::kUpdate, record_, key_));
}

std::string_view RecordManagerFile::read_key(runtime::Runtime& rt, common::Field record) {
    key_.assign(key_of(record));
    const std::int16_t rm = call(rt, recman::kGetEqual, record_, key_);
    if (rm != recman::kOk) {
        position_ = Position::Undefined;
        return read_status_of(rm);
    }
    std::copy_n(record_.data(), record_.size(), record.data());
    position_key_.assign(key_of(record_));
    position_ = Position::After;
    return file_status::kDone;
}

std::string_view RecordManagerFile::start(runtime::Runtime& rt, common::ConstField record) {
    key_.assign(key_of(record));
    const std::int16_t rm = call(rt, recman::kGetGreaterOrEqual, record_, key_);
    if (rm != recman::kOk) {
        position_ = Position::Undefined;
        return no_record(rm) ? file_status::kNotFound : read_status_of(rm);
    }
    position_key_.assign(key_of(record_));
    position_ = Position::NotLess;
    return file_status::kDone;
}

std::string_view RecordManagerFile::read_next(runtime::Runtime& rt, common::Field record) {
    std::int16_t op = recman::kGetFirst;
    switch (position_) {
        case Position::First:
            break;
        case Position::NotLess:
            op = recman::kGetGreaterOrEqual;
            key_.assign(position_key_);
            break;
        case Position::After:
            op = recman::kGetGreater;
            key_.assign(position_key_);
            break;
        case Position::Undefined:
            return file_status::kNoNextRecord;
    }
    const std::int16_t rm = call(rt, op, record_, key_);
    if (rm != recman::kOk) {
        position_ = Position::Undefined;
        return no_record(rm) ? file_status::kAtEnd : read_status_of(rm);
    }
    // Each read next moves on in key order; a record that does not lies in a damaged file,
    // and reading on would return it for ever.
    if (position_ != Position::First) {
        const std::string_view found = key_of(record_);
        if (position_ == Position::After ? found <= position_key_ : found < position_key_) {
            position_ = Position::Undefined;
            return file_status::kIoError;
        }
    }
    std::copy_n(record_.data(), record_.size(), record.data());
    position_key_.assign(key_of(record_));
    position_ = Position::After;
    return file_status::kDone;
}

std::string_view RecordManagerFile::close(runtime::Runtime& rt) {
    return file_status_of(
        call(rt, recman::kClose, {record_.data(), 0}, {name_.data(), name_.size()}));
}

}  // namespace coopmod::filehandler
