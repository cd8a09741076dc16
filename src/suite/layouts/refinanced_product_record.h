#pragma once
// The suite's refinanced credit product record (700 bytes), as OCREA05 keeps it.

#include "suite/layouts/record_layout.h"

namespace coopmod::suite::layouts::refinanced_product_record {

inline constexpr std::size_t kLength = 700;

// Cooperative and product code: the primary key.
inline constexpr FieldSpec kProductKey = text("product_key", 0, 10);
inline constexpr FieldSpec kRefinancedCapitalAccount = text("refinanced_capital_account", 71, 6);
inline constexpr FieldSpec kRefinancedInterestAccount = text("refinanced_interest_account", 162, 6);

inline constexpr std::array kFields{kProductKey, kRefinancedCapitalAccount,
                                    kRefinancedInterestAccount};

// The refinanced product record's table.
const RecordLayout& layout();

}  // namespace coopmod::suite::layouts::refinanced_product_record
