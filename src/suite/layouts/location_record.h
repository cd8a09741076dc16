#pragma once
// The suite's location record (130 bytes), as OCLIA18 keeps it: the name of a department,
// province, district or town.

#include "suite/layouts/record_layout.h"

namespace coopmod::suite::layouts::location_record {

inline constexpr std::size_t kLength = 130;

// Cooperative and four 4-digit levels, "0000" below the location's own level: the key.
inline constexpr FieldSpec kLocationKey = text("location_key", 0, 20);
inline constexpr FieldSpec kLocationName = text("location_name", 24, 30);

inline constexpr std::array kFields{kLocationKey, kLocationName};

// Lengths of the key areas that every call of the routine passes after the record.
inline constexpr std::array<std::size_t, 4> kRoutineKeyAreas{34, 54, 54, 54};

// The location record's table.
const RecordLayout& layout();

}  // namespace coopmod::suite::layouts::location_record
