#pragma once
// The file catalog's record (174 bytes), as SCONA02 keeps it: one record per program, keyed by
// the program's name, giving the file its table lives in.

#include "suite/layouts/record_layout.h"

namespace coopmod::suite::layouts::catalog_record {

inline constexpr std::size_t kLength = 174;

// The program's name in capitals, padded with spaces: the key.
inline constexpr FieldSpec kTableName = text("table_name", 0, 8);
// The table's file name.
inline constexpr FieldSpec kFirstPath = text("first_path", 8, 44);
inline constexpr FieldSpec kSecondPath = text("second_path", 52, 44);
inline constexpr FieldSpec kRecordLength = digits("record_length", 166, 4);
inline constexpr FieldSpec kPageSize = digits("page_size", 170, 4);

inline constexpr std::array kFields{kTableName, kFirstPath, kSecondPath, kRecordLength, kPageSize};

// The catalog record's table.
const RecordLayout& layout();

}  // namespace coopmod::suite::layouts::catalog_record
