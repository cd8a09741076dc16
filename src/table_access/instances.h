#pragma once
// The fourteen table access programs as rows of one table: each is the table access template
// filled in with its table's values and the behaviours of its family.

#include <cstddef>
#include <span>
#include <string_view>

#include "common/context_area.h"

namespace coopmod::table_access {

// Keyed tables take a KEY-AREA and have a key-1 path; plain tables take six arguments.
enum class Variant { Keyed, Plain };

// The first family (FVDRA..) loads the suite's module libraries before a creation and reports
// status 3006 like any failure; the second (FQMZA..) creates without loads and answers 3006,
// a file replaced under an open table, by opening the table again and repeating the operation.
enum class Family { First, Second };

// No text field: the record passes to the record manager as the caller gave it.
inline constexpr std::size_t kNoTextField = static_cast<std::size_t>(-1);

struct TableInstance {
    std::string_view program;     // the name it is called by, "FVDRA01"
    std::string_view table_name;  // TABLE-NAME: capitals and one space, the catalog key
    std::string_view usage_name;  // program name of the usage record
    Variant variant;
    std::size_t record_length;    // RECORD-AREA as the program declares it
    std::size_t key_area_length;  // KEY-AREA; 0 for a plain table
    Family family;
    // The owner buffer, data buffer of the record manager's open and close.
    common::Field (common::ContextArea::*owner)() const;
    std::string_view creation_routine;  // creates a missing file with the table's key layout
    // FVDRA99: a fresh temporary file at every open, created whenever the open mode is "00q",
    // removed by a final close.
    bool temporary_file = false;
    // Offset (from 0) of the 150-byte text field that QUITA cleans before an insert or update.
    std::size_t text_offset = kNoTextField;
    // Whether an update answered 80 on the key-1 path is re-read by key 1 and sent again
    // (otherwise it is reported); the key-0 path always re-reads.
    bool rereads_on_key_1 = false;
};

// The fourteen programs.
std::span<const TableInstance> table_instances();

// The row of a program, by its exact name; nullptr when it has none.
const TableInstance* find_instance(std::string_view program);

}  // namespace coopmod::table_access
