#pragma once
// The suite's loan officer record (205 bytes), as OCLIA19 keeps it.

#include "suite/layouts/record_layout.h"

namespace coopmod::suite::layouts::officer_record {

inline constexpr std::size_t kLength = 205;

inline constexpr FieldSpec kCooperative = digits("cooperative", 0, 4);
inline constexpr FieldSpec kOfficerCode = text("officer_code", 4, 10);
// Cooperative and officer code: the primary key.
inline constexpr FieldSpec kOfficerKey = group("officer_key", kCooperative, kOfficerCode);
inline constexpr FieldSpec kOfficerName = text("officer_name", 14, 40);

inline constexpr std::array kFields{kCooperative, kOfficerCode, kOfficerKey, kOfficerName};

// Lengths of the key areas that every call of the officer routine passes after the record.
inline constexpr std::array<std::size_t, 4> kRoutineKeyAreas{44, 12, 24, 22};

// The loan officer record's table.
const RecordLayout& layout();

}  // namespace coopmod::suite::layouts::officer_record
