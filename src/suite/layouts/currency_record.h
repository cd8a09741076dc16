#pragma once
// The suite's currency record (56 bytes), as FCONA15 keeps it.

#include "suite/layouts/record_layout.h"

namespace coopmod::suite::layouts::currency_record {

inline constexpr std::size_t kLength = 56;

inline constexpr FieldSpec kCooperative = digits("cooperative", 0, 4);
inline constexpr FieldSpec kCurrencyCode = digits("currency_code", 4, 3);
// Cooperative and currency code: the primary key.
inline constexpr FieldSpec kCurrencyKey = group("currency_key", kCooperative, kCurrencyCode);
inline constexpr FieldSpec kCurrencyName = text("currency_name", 7, 20);

inline constexpr std::array kFields{kCooperative, kCurrencyCode, kCurrencyKey, kCurrencyName};

// Length of the key area that every call of the currency routine passes after the record.
inline constexpr std::array<std::size_t, 1> kRoutineKeyAreas{24};

// The currency record's table.
const RecordLayout& layout();

}  // namespace coopmod::suite::layouts::currency_record
