#pragma once
// The suite's interest receivable record (62 bytes), as OCREA92 keeps it: per credit, the
// interest accrued and not yet collected.

#include "suite/layouts/record_layout.h"

namespace coopmod::suite::layouts::interest_receivable_record {

inline constexpr std::size_t kLength = 62;

// The credit key: the primary key.
inline constexpr FieldSpec kCreditKey = text("credit_key", 0, 28);
inline constexpr FieldSpec kReceivable = packed("receivable", 32, 8, 2);

inline constexpr std::array kFields{kCreditKey, kReceivable};

// The interest receivable record's table.
const RecordLayout& layout();

}  // namespace coopmod::suite::layouts::interest_receivable_record
