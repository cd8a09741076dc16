#pragma once
// How the export programs call the suite's record-access routines: CONTEXT-AREA, the operation,
// the routine's record area, its key areas, the status, the key number and the open mode, the
// last four fields one set per program, shared by all its calls.

#include <array>
#include <initializer_list>
#include <span>
#include <string_view>
#include <vector>

#include "common/context_area.h"
#include "common/record_access.h"
#include "common/text.h"
#include "runtime/program.h"

namespace coopmod::exports {

// Statuses the programs act on.
inline constexpr std::string_view kFound = "0000000";
inline constexpr std::string_view kNotFound = "0000003";
inline constexpr std::string_view kKeyNotFound = "0000004";
inline constexpr std::string_view kNoMoreRecords = "0000009";

// The caller of the suite for which the alternative account routines are used, with the
// blanks that fill CTX-CALLING-PROGRAM (all 15 characters are compared).
inline constexpr std::string_view kAlternativeCaller = "FCoNT131       ";

// True when CTX-CALLING-PROGRAM selects the alternative account routines.
bool is_alternative_caller(const common::ContextArea& ctx);

// The shared operation, status, key number and open mode fields of one program.
class RecordAccessFields {
  public:
    // The fields as a program declares them: open mode "00r" (minus 2), the rest spaces.
    RecordAccessFields();

    // Sets the operation and key number of the next call.
    void set(std::string_view operation, std::string_view key_number);
    // Sets the operation only, the key number staying as the last call left it.
    void set_operation(std::string_view operation);
    // Sets the open mode of the next calls.
    void set_open_mode(std::string_view open_mode);
    // The operation of the last call.
    common::ConstField operation() const { return {operation_.data(), operation_.size()}; }
    // The status of the last call.
    std::string_view status() const { return {status_.data(), status_.size()}; }
    // True when the last call found its record.
    bool found() const { return status() == kFound; }
    // True when the last call answered "0000003" or "0000004".
    bool not_found() const { return status() == kNotFound || status() == kKeyNotFound; }

    // The argument list of a call: CONTEXT-AREA, operation, the record, the key areas, status,
    // key number and open mode.
    std::vector<runtime::Arg> arguments(const common::ContextArea& ctx, common::Field record,
                                        std::span<const common::Field> key_areas = {});

  private:
    std::array<char, common::RecordAccess::kOperationCodeWidth> operation_;
    std::array<char, common::RecordAccess::kReturnStatusWidth> status_;
    std::array<char, common::RecordAccess::kKeyNumberWidth> key_number_;
    std::array<char, common::RecordAccess::kOpenModeWidth> open_mode_;
};

// A set of key areas passed unset: spaces, as the program's data starts, never written.
class UnsetKeyAreas {
  public:
    // Areas of the given lengths.
    explicit UnsetKeyAreas(std::span<const std::size_t> lengths);
    UnsetKeyAreas(const UnsetKeyAreas&) = delete;
    UnsetKeyAreas& operator=(const UnsetKeyAreas&) = delete;
    // The areas, in call order.
    const std::vector<common::Field>& fields() const { return fields_; }

  private:
    std::vector<char> bytes_;
    std::vector<common::Field> fields_;
};

}  // namespace coopmod::exports
