#pragma once
// The suite's credit-type record (71 bytes), as OCREA473 keeps it: the credit types of a
// cooperative with their names.

#include "suite/layouts/record_layout.h"

namespace coopmod::suite::layouts::credit_type_record {

inline constexpr std::size_t kLength = 71;

inline constexpr FieldSpec kCooperative = digits("cooperative", 0, 4);
inline constexpr FieldSpec kCreditTypeCode = text("credit_type_code", 4, 2);
// Cooperative and credit-type code: the primary key.
inline constexpr FieldSpec kCreditTypeKey = group("credit_type_key", kCooperative, kCreditTypeCode);
inline constexpr FieldSpec kCreditTypeName = text("credit_type_name", 6, 30);

inline constexpr std::array kFields{kCooperative, kCreditTypeCode, kCreditTypeKey, kCreditTypeName};

// Lengths of the key areas that every call of the routine passes after the record.
inline constexpr std::array<std::size_t, 1> kRoutineKeyAreas{44};

// The credit-type record's table.
const RecordLayout& layout();

}  // namespace coopmod::suite::layouts::credit_type_record
