#pragma once
// The suite's loan condition record (399 bytes), as OCREA105 keeps it: one record per credit
// whose term was changed.

#include "suite/layouts/record_layout.h"

namespace coopmod::suite::layouts::loan_condition_record {

inline constexpr std::size_t kLength = 399;

// The credit key: the primary key.
inline constexpr FieldSpec kCreditKey = text("credit_key", 0, 28);

inline constexpr std::array kFields{kCreditKey};

// Length of the key area that every call of the condition routine passes after the record.
inline constexpr std::array<std::size_t, 1> kRoutineKeyAreas{28};

// The loan condition record's table.
const RecordLayout& layout();

}  // namespace coopmod::suite::layouts::loan_condition_record
