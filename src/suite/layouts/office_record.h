#pragma once
// The suite's office record (504 bytes), as SCONA05 keeps it.

#include "suite/layouts/record_layout.h"

namespace coopmod::suite::layouts::office_record {

inline constexpr std::size_t kLength = 504;

inline constexpr FieldSpec kCooperative = digits("cooperative", 0, 4);
inline constexpr FieldSpec kOfficeCode = digits("office_code", 4, 3);
// Cooperative and office code: the primary key.
inline constexpr FieldSpec kOfficeKey = group("office_key", kCooperative, kOfficeCode);
inline constexpr FieldSpec kOfficeName = text("office_name", 7, 25);

inline constexpr std::array kFields{kCooperative, kOfficeCode, kOfficeKey, kOfficeName};

// Length of the key area that every call of the office routine passes after the record.
inline constexpr std::array<std::size_t, 1> kRoutineKeyAreas{29};

// The office record's table.
const RecordLayout& layout();

}  // namespace coopmod::suite::layouts::office_record
