#pragma once
// The suite's chart-of-accounts record (213 bytes), as FCONA01 keeps it: one record per
// accounting account of a cooperative.

#include "suite/layouts/record_layout.h"

namespace coopmod::suite::layouts::chart_account_record {

inline constexpr std::size_t kLength = 213;

inline constexpr FieldSpec kCooperative = digits("cooperative", 0, 4);
inline constexpr FieldSpec kAccountCode = text("account_code", 4, 30);
// Cooperative and account code: the primary key.
inline constexpr FieldSpec kAccountKey = group("account_key", kCooperative, kAccountCode);
inline constexpr FieldSpec kAccountName = text("account_name", 34, 40);

inline constexpr std::array kFields{kCooperative, kAccountCode, kAccountKey, kAccountName};

// Lengths of the key areas that every call of the routine passes after the record.
inline constexpr std::array<std::size_t, 2> kRoutineKeyAreas{73, 40};

// The chart-of-accounts record's table.
const RecordLayout& layout();

}  // namespace coopmod::suite::layouts::chart_account_record
