#pragma once
// The suite's record routines (file catalog, usage log, members, loans, savings ...): one keyed
// routine, configured per name, that answers the record-access call over a keyed file of the
// suite's data through the record manager. The routine keeps its file open from call to call.
//
// The call: CONTEXT-AREA, OPERATION-CODE, the record, the routine's key areas, RETURN-STATUS,
// KEY-NUMBER, OPEN-MODE. Operations "00005" get equal, "00009" start not less than (the record
// is returned), "00006" read next, "00002" insert, "00001" close ("9999" as key number: a final
// close, which closes the same way); any other number goes to the record manager unchanged.
// Statuses are the record manager's, as 7 digits: "0000000" found, "0000004" not found,
// "0000009" no more records, and "0000003" when the routine's file was never created. A file
// replaced while the routine held it open answers its record manager's status once and is
// opened again at the next call. A status outside the routine's answers (a damaged or unreadable
// file) is also reported as a failure of the run (report_log.h).

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "runtime/runtime.h"
#include "suite/layouts/record_layout.h"

namespace coopmod::suite {

// A run of bytes in the record, counted from 0.
struct Segment {
    std::size_t offset;
    std::size_t length;
};

// Marks a key value read from the record area rather than from a key area.
inline constexpr int kRecordArea = -1;

// One piece of a key value as the caller hands it: `length` bytes at `offset` of the record
// area (kRecordArea) or of key area `area` (0 for the first key area).
struct KeyValuePiece {
    int area;
    std::size_t offset;
    std::size_t length;
};

// One key of a routine's file.
struct RoutineKey {
    // The key's segments in the record, joined in this order to form its value.
    std::vector<Segment> segments;
    // True when records may share a value of this key (kept in insertion order).
    bool duplicates = false;
    // Where a keyed read by this key number takes the key value, joined in order. Empty: the
    // key's own segments of the record area.
    std::vector<KeyValuePiece> value;
};

// One routine: its name, its record, its key areas and its keyed file.
struct RoutineConfig {
    std::string name;
    std::size_t record_length = 0;
    // Lengths of the key-area arguments between the record and RETURN-STATUS, in call order.
    std::vector<std::size_t> key_areas;
    // The keyed file's Windows name, e.g. "C:\kelu\datos\suite\OCLIA01.DAT".
    std::string file_name;
    // Key 0 first; the key number of a call picks one.
    std::vector<RoutineKey> keys;
    // Page size of the file when the installation creates it.
    std::int16_t page_size = 4096;
    // The named fields of the routine's record, which the loader and the demo fill it by; its
    // length is the record length. nullptr for a routine that only the programs write.
    const layouts::RecordLayout* layout = nullptr;
};

// The length of a key's value: the sum of its segments.
std::size_t key_length(const RoutineKey& key);

// Checks that a configuration describes a routine: segments inside the record, key values that
// cover the key's length inside their areas, a record layout of the record's length. Throws
// std::invalid_argument naming the fault.
void check_config(const RoutineConfig& config);

// Makes the routine callable by name (the configuration is copied and checked first).
void add_record_routine(runtime::Runtime& rt, const RoutineConfig& config);

// The record manager's create specification of the routine's file: the file part and one part
// per key segment.
std::vector<char> create_spec(const RoutineConfig& config);

// Creates the routine's keyed file through the record manager ("_BTRV" by name); the folder
// must exist. Returns the record manager's status (0 when created).
std::int16_t create_routine_file(runtime::Runtime& rt, const RoutineConfig& config);

}  // namespace coopmod::suite
