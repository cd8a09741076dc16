#pragma once
// The suite's overdue credit record (229 bytes), as OCREA70 keeps it: the accounts of a credit
// with capital past due.

#include "suite/layouts/record_layout.h"

namespace coopmod::suite::layouts::overdue_record {

inline constexpr std::size_t kLength = 229;

// The credit key: the primary key.
inline constexpr FieldSpec kCreditKey = text("credit_key", 0, 28);
inline constexpr FieldSpec kOverdueCapitalAccount = text("overdue_capital_account", 28, 6);
inline constexpr FieldSpec kOverdueInterestAccount = text("overdue_interest_account", 148, 6);

inline constexpr std::array kFields{kCreditKey, kOverdueCapitalAccount, kOverdueInterestAccount};

// The overdue record's table.
const RecordLayout& layout();

}  // namespace coopmod::suite::layouts::overdue_record
