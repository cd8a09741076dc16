#pragma once
// The suite's judicial collection record (372 bytes), as OCREA102 keeps it: one record per
// credit in judicial collection.

#include "suite/layouts/record_layout.h"

namespace coopmod::suite::layouts::judicial_record {

inline constexpr std::size_t kLength = 372;

// The credit key: the primary key.
inline constexpr FieldSpec kCreditKey = text("credit_key", 0, 28);

inline constexpr std::array kFields{kCreditKey};

// The judicial record's table.
const RecordLayout& layout();

}  // namespace coopmod::suite::layouts::judicial_record
