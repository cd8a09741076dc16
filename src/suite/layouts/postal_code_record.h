#pragma once
// The suite's postal code record (76 bytes), as OCLIA90 keeps it: the postal code of a town.

#include "suite/layouts/record_layout.h"

namespace coopmod::suite::layouts::postal_code_record {

inline constexpr std::size_t kLength = 76;

// Cooperative and the town's four location levels: the primary key.
inline constexpr FieldSpec kLocationKey = text("location_key", 0, 20);
inline constexpr FieldSpec kPostalCode = text("postal_code", 25, 30);

inline constexpr std::array kFields{kLocationKey, kPostalCode};

// The postal code record's table.
const RecordLayout& layout();

}  // namespace coopmod::suite::layouts::postal_code_record
