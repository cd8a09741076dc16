#pragma once
// The file-creation routines FVDRR01 (first family) and FQMZR01 (second family): given a table
// program's name, a file name, a record length and a page size, they create the table's
// record file with its key layout through the record manager (operation 14), answer "00"
// (created, made meanwhile by another process, or no table of that name) or "09" (the create
// failed), and log the call in the usage log. Both are one program driven by a description of the
// family's tables.

#include <cstdint>
#include <string_view>
#include <vector>

#include "common/usage_record.h"
#include "recman/operations.h"
#include "runtime/runtime.h"
#include "table_access/create_spec.h"
#include "table_access/static_fields.h"

namespace coopmod::table_access {

// One CREATE-SPEC buffer of the routine's static data.
struct SpecBuffer {
    std::size_t length;
    char file_filler;     // bytes 6-9 and 12-15 of the file part at the first call
    char segment_filler;  // bytes 6-15 of each key-segment part at the first call
    // Filled with "0" characters at every call, before the dispatch.
    bool zeroed_at_each_call = false;
};

// The key layout of one table and the buffer it is built in.
struct TableLayout {
    std::string_view table_name;  // capitals and one trailing space, compared exactly
    std::size_t buffer;
    std::int16_t keys;
    std::vector<KeySegment> segments;  // key 0's first
    // The file is made afresh, an existing one replaced. Otherwise the create keeps a file that
    // exists: another process's first use of the table may have made it, and be writing to it,
    // since the caller found it missing.
    bool replaces_existing = false;
};

// A creation routine with the key layouts of its family's tables.
struct CreationFamily {
    std::string_view name;        // "FVDRR01"
    std::string_view usage_name;  // program name of its usage record
    std::vector<SpecBuffer> buffers;
    std::vector<TableLayout> tables;  // in dispatch order
    bool reports_failure;             // a refused create is reported through SCONR31
};

// FVDRR01: the eleven first-family tables.
const CreationFamily& first_family_creation();
// FQMZR01: the three second-family tables.
const CreationFamily& second_family_creation();

class CreationRoutine : public runtime::Program {
  public:
    // The routine of one family; the family's tables must outlive the routine.
    explicit CreationRoutine(const CreationFamily& family);

    // One call: CONTEXT-AREA, the caller's own name, the table-program name, the file name,
    // the record length, the page size (2-byte integers) and the 2-character result.
    void run(runtime::Runtime& rt, runtime::Args args) override;

  private:
    const CreationFamily& family_;

    // Static data. Fields without a declared value start as spaces (Int16Field: 8224).
    bool first_call_done_ = false;
    std::intptr_t database_module_ = 0;  // kept, never used
    TextField<128> position_block_;
    Int16Field operation_{recman::kCreate};
    Int16Field status_;
    Int16Field data_length_;
    Int16Field key_number_;
    std::vector<std::vector<char>> buffers_;
    common::UsageRecord usage_record_;
    common::UsageLogCall log_call_;
};

}  // namespace coopmod::table_access
