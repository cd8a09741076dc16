#pragma once
// The record-access call: CONTEXT-AREA, OPERATION-CODE (5 digits), the record, zero or more key
// areas, RETURN-STATUS (7 digits), KEY-NUMBER (4 digits) and OPEN-MODE (3 digits, sign in the
// last digit), always in this order. The table access programs answer it; the suite's record
// routines answer it too, and the programs call them with it. The view reads and writes the
// caller's storage in place.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "common/text.h"

namespace coopmod::common {

class RecordAccess {
  public:
    static constexpr std::size_t kOperationCodeWidth = 5;
    static constexpr std::size_t kReturnStatusWidth = 7;
    static constexpr std::size_t kKeyNumberWidth = 4;
    static constexpr std::size_t kOpenModeWidth = 3;
    // Arguments besides the key areas: the common area, operation, record, status, key number
    // and open mode.
    static constexpr std::size_t kFixedArguments = 6;

    // A view over one call's fields; the numeric fields must have their widths above.
    RecordAccess(Field context, Field operation_code, Field record_area,
                 std::vector<Field> key_areas, Field return_status, Field key_number,
                 Field open_mode);

    // The common area.
    Field context() const { return context_; }
    // OPERATION-CODE.
    Field operation_code() const { return operation_code_; }
    // RECORD-AREA.
    Field record_area() const { return record_area_; }
    // The number of key areas of the call.
    std::size_t key_area_count() const { return key_areas_.size(); }
    // Key area `index` (0: KEY-AREA, the first one).
    Field key_area(std::size_t index = 0) const { return key_areas_.at(index); }
    // RETURN-STATUS.
    Field return_status() const { return return_status_; }
    // KEY-NUMBER.
    Field key_number() const { return key_number_; }
    // OPEN-MODE.
    Field open_mode() const { return open_mode_; }

    // The numeric value of OPERATION-CODE.
    std::uint32_t operation() const;
    // True when OPERATION-CODE holds exactly these five characters.
    bool operation_is(std::string_view code) const { return view(operation_code_) == code; }
    // Writes a five-character operation code.
    void set_operation(std::string_view code) const { move_text(operation_code_, code); }

    // The numeric value of RETURN-STATUS.
    std::uint32_t status() const;
    // Writes a status as seven digits.
    void set_status(std::uint32_t status) const;

    // The numeric value of KEY-NUMBER.
    std::uint32_t key() const;
    // True when KEY-NUMBER holds exactly these four characters.
    bool key_number_is(std::string_view code) const { return view(key_number_) == code; }
    // Writes a four-character key number.
    void set_key_number(std::string_view code) const { move_text(key_number_, code); }

    // The signed value of OPEN-MODE ("00q" is -1; a minus zero is 0).
    std::int32_t mode() const;
    // True when OPEN-MODE holds exactly these three characters.
    bool open_mode_is(std::string_view code) const { return view(open_mode_) == code; }
    // Writes a three-character open mode.
    void set_open_mode(std::string_view code) const { move_text(open_mode_, code); }

    // The call's arguments in their order, to hand to a routine by name.
    std::vector<Field> arguments() const;

  private:
    Field context_;
    Field operation_code_;
    Field record_area_;
    std::vector<Field> key_areas_;
    Field return_status_;
    Field key_number_;
    Field open_mode_;
};

// Operation codes as callers write them.
inline constexpr std::string_view kCloseCode = "00001";
inline constexpr std::string_view kInsertCode = "00002";
inline constexpr std::string_view kUpdateCode = "00003";
inline constexpr std::string_view kDeleteCode = "00004";
inline constexpr std::string_view kReadByKeyCode = "00005";
inline constexpr std::string_view kReadNextCode = "00006";
inline constexpr std::string_view kStartNotLessCode = "00009";

// Key numbers as callers write them.
inline constexpr std::string_view kPrimaryKey = "0000";
inline constexpr std::string_view kFirstAlternateKey = "0001";
inline constexpr std::string_view kFinalCallKey = "9999";

// Open modes as callers write them.
inline constexpr std::string_view kModeCreate = "000";     // 0: test and create the file
inline constexpr std::string_view kModeNewFile = "00q";    // -1: a new temporary file
inline constexpr std::string_view kModeUnlocking = "00r";  // -2: release the locks after each call

}  // namespace coopmod::common
