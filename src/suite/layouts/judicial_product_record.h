#pragma once
// The suite's judicial collection product record (670 bytes), as OCREA210 keeps it.

#include "suite/layouts/record_layout.h"

namespace coopmod::suite::layouts::judicial_product_record {

inline constexpr std::size_t kLength = 670;

// Cooperative and product code: the primary key.
inline constexpr FieldSpec kProductKey = text("product_key", 0, 10);
inline constexpr FieldSpec kJudicialCapitalAccount = text("judicial_capital_account", 71, 6);

inline constexpr std::array kFields{kProductKey, kJudicialCapitalAccount};

// The judicial product record's table.
const RecordLayout& layout();

}  // namespace coopmod::suite::layouts::judicial_product_record
