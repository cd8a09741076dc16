#pragma once
// The loader: records given by field name in a JSON file, put into the keyed files of the
// suite's record routines, each routine's records in one transaction of its file.
//
// The file is one object; each member names a routine and holds a list of records, each an
// object of field names (the routine's record layout) and values: strings, or numbers written
// as JSON numbers. Text is given in UTF-8 and stored in Windows-1252, one byte per character.
// Fields left out keep their empty value (spaces, zeros, a zero date, packed zero).
// Amounts are best given as strings: "-0.00" keeps the minus zero the suite's records hold,
// which a JSON number cannot carry.
//
//   {"OCLIA01": [{"cooperative": "0001", "member_number": "00000012", "name": "PEÑA ROSA"}],
//    "OAHOA02": [{"cooperative": "0001", "balance": "1520.75", ...}]}
//
// Every record is checked first (unknown routine or field, a value that does not fit its field,
// a key that a unique key already holds, in the file or in the installation with other
// contents), and a refusal names the routine, the record and the field; a refused file loads
// nothing. Each routine's records go into its file in one transaction, kept once every routine's
// went in. A load stopped part-way (the process killed) leaves each routine's file with all or
// none of its records: running the same load again finishes it, since a record that the
// installation holds already with the same bytes counts as loaded and is not added twice.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/runtime.h"

namespace coopmod::loader {

// One routine of a load: its records in the file, and how many of them the installation held
// already as they are.
struct LoadedRoutine {
    std::string routine;
    std::size_t records = 0;
    std::size_t already_present = 0;
    bool operator==(const LoadedRoutine&) const = default;
};

// What a load did: per routine, in the file's order, the records it put; or why it refused.
struct LoadResult {
    bool ok = false;
    std::string error;
    std::vector<LoadedRoutine> loaded;
};

// Told the number of records put so far, all routines together, as the load goes.
using LoadProgress = std::function<void(std::size_t records)>;

// Loads the records of a JSON text into the routines' files of the runtime's installation.
LoadResult load_records(runtime::Runtime& rt, std::string_view json_text,
                        const LoadProgress& progress = {});

// Loads the records of a JSON file.
LoadResult load_file(runtime::Runtime& rt, const std::filesystem::path& file,
                     const LoadProgress& progress = {});

}  // namespace coopmod::loader
