/*
 * Gives one record-access call's fields a typed view. The object holds spans and copies no field
 * bytes, so the caller's storage must outlive it, and a status set here is at once visible to the
 * caller. The numeric getters decode the fields anew at each call, so they follow whatever a
 * called routine has written.
 */
#include "common/record_access.h"

#include <stdexcept>

#include "common/display.h"

namespace coopmod::common {

RecordAccess::RecordAccess(Field context, Field operation_code, Field record_area,
                           std::vector<Field> key_areas, Field return_status, Field key_number,
                           Field open_mode)
    : context_(context),
      operation_code_(operation_code),
      record_area_(record_area),
      key_areas_(std::move(key_areas)),
      return_status_(return_status),
      key_number_(key_number),
      open_mode_(open_mode) {
    // Only the four numeric fields are checked; the record, the context and the key areas may have
    // any size.
    if (operation_code.size() != kOperationCodeWidth ||
        return_status.size() != kReturnStatusWidth || key_number.size() != kKeyNumberWidth ||
        open_mode.size() != kOpenModeWidth)
        throw std::invalid_argument("record-access call with a numeric field of the wrong width");
}

std::uint32_t RecordAccess::operation() const {
    return static_cast<std::uint32_t>(display::read_unsigned(operation_code_));
}

std::uint32_t RecordAccess::status() const {
    return static_cast<std::uint32_t>(display::read_unsigned(return_status_));
}

void RecordAccess::set_status(std::uint32_t status) const {
    display::write_unsigned(return_status_, status);
}

std::uint32_t RecordAccess::key() const {
    return static_cast<std::uint32_t>(display::read_unsigned(key_number_));
}

std::int32_t RecordAccess::mode() const {
    return static_cast<std::int32_t>(display::read_signed(open_mode_));
}

// The list has kFixedArguments entries plus one per key area, so the position of the status
// depends on the key count: with two key areas it is at index 5.
std::vector<Field> RecordAccess::arguments() const {
    std::vector<Field> args{context_, operation_code_, record_area_};
    args.insert(args.end(), key_areas_.begin(), key_areas_.end());
    args.insert(args.end(), {return_status_, key_number_, open_mode_});
    return args;
}

}  // namespace coopmod::common
