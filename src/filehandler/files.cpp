#include "filehandler/files.h"

#include "common/binary.h"
#include "filehandler/file_handler.h"

namespace coopmod::filehandler {

File::File(Organisation organisation, std::size_t record_length, std::size_t key_offset,
           std::size_t key_length)
    : record_(record_length, ' ') {
    ControlBlock::init(block_, organisation, record_length, key_offset, key_length);
}

FileStatus File::perform(runtime::Runtime& rt, Operation op) {
    std::array<char, 2> code;
    common::binary::put16(code, op);
    // The order is the one FileHandler::run reads: code, block, record area. The outcome is taken
    // from the block, not from the call's result.
    rt.call(kFileHandler, {code, block_, runtime::Arg{record_.data(), record_.size()}});
    return status();
}

void File::assign(std::string_view windows_name) {
    ControlBlock(block_).set_name(windows_name);
}

FileStatus File::open_input(runtime::Runtime& rt) {
    return perform(rt, kOpenInput);
}

FileStatus File::open_output(runtime::Runtime& rt) {
    return perform(rt, kOpenOutput);
}

FileStatus File::close(runtime::Runtime& rt) {
    return perform(rt, kClose);
}

void File::close_if_open(runtime::Runtime& rt) {
    // The status is dropped. The handler marks the block closed even when the close fails, so a
    // second call does nothing.
    if (is_open())
        close(rt);
}

FileStatus File::remove(runtime::Runtime& rt) {
    return perform(rt, kDeleteFile);
}

FileStatus File::create_new(runtime::Runtime& rt) {
    return perform(rt, kCreateNew);
}

bool File::is_open() const {
    return static_cast<OpenMode>(block_[fcb::kOpenMode]) != OpenMode::Closed;
}

FileStatus File::status() const {
    // FileStatus copies the two characters, so an earlier answer survives the next operation on
    // the block.
    return FileStatus({block_.data() + fcb::kStatus, 2});
}

LineFile::LineFile(std::size_t record_length)
    : File(Organisation::LineSequential, record_length, 0, 0) {}

FileStatus LineFile::write(runtime::Runtime& rt) {
    return perform(rt, kWrite);
}

FileStatus LineFile::write(runtime::Runtime& rt, common::ConstField from) {
    common::move_text(record(), common::view(from));
    return write(rt);
}

FileStatus LineFile::read_next(runtime::Runtime& rt) {
    return perform(rt, kReadNext);
}

IndexedFile::IndexedFile(std::size_t record_length, std::size_t key_offset, std::size_t key_length)
    : File(Organisation::Indexed, record_length, key_offset, key_length),
      key_offset_(key_offset),
      key_length_(key_length) {}

FileStatus IndexedFile::open_input_output(runtime::Runtime& rt) {
    return perform(rt, kOpenInputOutput);
}

FileStatus IndexedFile::create(runtime::Runtime& rt) {
    // Output is the mode that creates the file, but it allows neither reads nor rewrites, hence
    // the close and the second open.
    if (const FileStatus s = open_output(rt); !s.ok())
        return s;
    if (const FileStatus s = close(rt); !s.ok())
        return s;
    return open_input_output(rt);
}

common::Field IndexedFile::key() {
    return common::sub(record(), key_offset_, key_length_);
}

FileStatus IndexedFile::write(runtime::Runtime& rt) {
    return perform(rt, kWrite);
}

FileStatus IndexedFile::write(runtime::Runtime& rt, common::ConstField from) {
    common::move_text(record(), common::view(from));
    return write(rt);
}

FileStatus IndexedFile::rewrite(runtime::Runtime& rt) {
    return perform(rt, kRewrite);
}

FileStatus IndexedFile::read_key(runtime::Runtime& rt, std::string_view key) {
    // The parameter hides the method of the same name, hence this->. When no record is found, the
    // area keeps the moved key and its other bytes.
    common::move_text(this->key(), key);
    return perform(rt, kReadKey);
}

FileStatus IndexedFile::start(runtime::Runtime& rt, std::string_view key) {
    common::move_text(this->key(), key);
    return perform(rt, kStart);
}

FileStatus IndexedFile::read_next(runtime::Runtime& rt) {
    return perform(rt, kReadNext);
}

}  // namespace coopmod::filehandler
