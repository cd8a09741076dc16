#pragma once
// USAGE-RECORD: the 325-byte record that the suite's usage log keeps of one call of a program
// (who called, when, which program, which change was asked for), built at the start of the call
// and completed at its end; and the fields a program keeps for the log's insert call.

#include <array>
#include <cstddef>
#include <string_view>

#include "common/clock.h"
#include "common/context_area.h"
#include "common/text.h"

namespace coopmod::common {

// The changes a usage record counts: each 0 or 1, what the caller asked for, whatever the
// outcome.
struct UsageCounts {
    bool inserts = false;
    bool updates = false;
    bool deletes = false;

    // The counts of a call with this 5-digit operation code: "00002" an insert, "00003" an
    // update, "00004" a delete.
    static UsageCounts of_operation(ConstField operation_code);
};

class UsageRecord {
  public:
    static constexpr std::size_t kSize = 325;
    static constexpr std::size_t kProgramNameWidth = 20;

    // A record of spaces, as at a program's first call.
    UsageRecord();

    // Fills the record at the start of a call: the common area's identification fields, the
    // current date and time as start, zeros as end, the program name padded to 20 characters,
    // the constant fields and the counts.
    void start(const ContextArea& ctx, Clock& clock, std::string_view program_name,
               UsageCounts counts);

    // Starts the record of a call whose name and counts follow an operation code: the name is
    // left blank for a read next ("00006"), the counts are those of the operation.
    void start(const ContextArea& ctx, Clock& clock, std::string_view program_name,
               ConstField operation_code);

    // Puts the current date and time into the end date and end time.
    void finish(Clock& clock);

    // The record's bytes, as handed to the usage log.
    Field bytes() { return {bytes_.data(), bytes_.size()}; }
    // The record's bytes, read only.
    ConstField bytes() const { return std::span<const char>{bytes_.data(), bytes_.size()}; }

  private:
    std::array<char, kSize> bytes_;
};

// The fields a program keeps for the usage log's insert call (Smena04): operation, a 60-byte
// key area, status, key number and open mode. They hold spaces at the first call; the program
// never sets the key area and the status, which keep what Smena04 left in them.
class UsageLogCall {
  public:
    UsageLogCall();

    // Sets the call's operation to "00002" (insert), its key number to "0000" and its open
    // mode to "000"; gives Smena04's seven arguments in its order: the common area, the
    // operation, the record, the key area, the status, the key number and the open mode.
    std::array<Field, 7> prepare(Field context, Field usage_record);

    // The call's operation field: spaces until the first prepare.
    ConstField operation() const {
        return std::span<const char>{operation_.data(), operation_.size()};
    }

  private:
    std::array<char, 5> operation_;
    std::array<char, 60> key_area_;
    std::array<char, 7> status_;
    std::array<char, 4> key_number_;
    std::array<char, 3> open_mode_;
};

}  // namespace coopmod::common
