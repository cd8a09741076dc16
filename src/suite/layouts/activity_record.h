#pragma once
// The suite's economic activity record (113 bytes), as OCLIA07 keeps it.

#include "suite/layouts/record_layout.h"

namespace coopmod::suite::layouts::activity_record {

inline constexpr std::size_t kLength = 113;

inline constexpr FieldSpec kCooperative = digits("cooperative", 0, 4);
inline constexpr FieldSpec kActivityCode = text("activity_code", 4, 7);
// Cooperative and activity code: the primary key.
inline constexpr FieldSpec kActivityKey = group("activity_key", kCooperative, kActivityCode);
inline constexpr FieldSpec kDescription = text("description", 11, 80);

inline constexpr std::array kFields{kCooperative, kActivityCode, kActivityKey, kDescription};

// Lengths of the key areas that every call of the routine passes after the record.
inline constexpr std::array<std::size_t, 1> kRoutineKeyAreas{84};

// The activity record's table.
const RecordLayout& layout();

}  // namespace coopmod::suite::layouts::activity_record
