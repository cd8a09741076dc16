#pragma once
// The suite's loan exclusion record (187 bytes), as OCREA149 keeps it: one record per credit
// that the supervisory reports leave out.

#include "suite/layouts/record_layout.h"

namespace coopmod::suite::layouts::loan_exclusion_record {

inline constexpr std::size_t kLength = 187;

// The credit key: member code, then the loan key after the credit status; the primary key.
inline constexpr FieldSpec kCreditKey = text("credit_key", 0, 28);

inline constexpr std::array kFields{kCreditKey};

// The loan exclusion record's table.
const RecordLayout& layout();

}  // namespace coopmod::suite::layouts::loan_exclusion_record
