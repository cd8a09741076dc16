/*
 * Reads and writes the fields of a file control block at fixed offsets in storage the caller owns.
 * init lays out the block of a closed file, and the other methods then work directly on those
 * bytes. Nothing is cached, so a change made through another view of the same block shows at the
 * next read.
 */
#include "filehandler/control_block.h"

#include <algorithm>

#include "common/binary.h"

namespace coopmod::filehandler {

namespace {

std::size_t length_at(common::ConstField bytes, std::size_t offset) {
    const std::int16_t v = common::binary::get16(common::sub(bytes, offset, 2));
    return v < 0 ? 0 : static_cast<std::size_t>(v);
}

void put_length(common::Field bytes, std::size_t offset, std::size_t value) {
    // The value must not exceed 32767: 40000 would be stored as -25536, which length_at reads back
    // as 0.
    common::binary::put16(common::sub(bytes, offset, 2), static_cast<std::int16_t>(value));
}

}  // namespace

void ControlBlock::init(common::Field bytes, Organisation organisation, std::size_t record_length,
                        std::size_t key_offset, std::size_t key_length) {
    // The spaces come first because they also set the open mode to closed and blank the name; the
    // later steps overwrite their own fields.
    common::fill(bytes.first(kControlBlockSize), ' ');
    bytes[fcb::kOrganisation] = static_cast<char>(organisation);
    put_length(bytes, fcb::kRecordLength, record_length);
    put_length(bytes, fcb::kKeyOffset, key_offset);
    put_length(bytes, fcb::kKeyLength, key_length);
    common::binary::put32(common::sub(bytes, fcb::kHandle, 4), 0);
}

std::size_t ControlBlock::record_length() const {
    return length_at(bytes_, fcb::kRecordLength);
}

std::size_t ControlBlock::key_offset() const {
    return length_at(bytes_, fcb::kKeyOffset);
}

std::size_t ControlBlock::key_length() const {
    return length_at(bytes_, fcb::kKeyLength);
}

std::int32_t ControlBlock::handle() const {
    return common::binary::get32(common::sub(bytes_, fcb::kHandle, 4));
}

void ControlBlock::set_handle(std::int32_t handle) {
    common::binary::put32(common::sub(bytes_, fcb::kHandle, 4), handle);
}

std::string_view ControlBlock::name() const {
    return common::view(common::sub(bytes_, fcb::kName, fcb::kNameWidth));
}

void ControlBlock::set_name(std::string_view name) {
    common::move_text(common::sub(bytes_, fcb::kName, fcb::kNameWidth), name);
}

std::string_view ControlBlock::status() const {
    return common::view(common::sub(bytes_, fcb::kStatus, fcb::kStatusWidth));
}

void ControlBlock::set_status(std::string_view status) {
    // Exactly two characters are copied without padding, so a shorter status would be read past
    // its end.
    std::copy_n(status.data(), fcb::kStatusWidth, bytes_.data() + fcb::kStatus);
}

}  // namespace coopmod::filehandler
