#pragma once
// The suite's savings product record (2155 bytes), as the product routine OAHOA01 keeps it.

#include "suite/layouts/record_layout.h"

namespace coopmod::suite::layouts::savings_product_record {

inline constexpr std::size_t kLength = 2155;

inline constexpr FieldSpec kCooperative = digits("cooperative", 0, 4);
// Product type and subtype, as in the account number.
inline constexpr FieldSpec kProductCode = digits("product_code", 4, 6);
// Cooperative and product code: the primary key.
inline constexpr FieldSpec kProductKey = group("product_key", kCooperative, kProductCode);
// The product's interest rate: 7 digits, 4 of them decimals.
inline constexpr FieldSpec kInterestRate = packed("interest_rate", 10, 4, 4);
// "9" picks the savings computation OAHOR140, anything else OAHOR141.
inline constexpr FieldSpec kComputationFlag = text("computation_flag", 14, 1);

inline constexpr std::array kFields{
    kCooperative, kProductCode, kProductKey, kInterestRate, kComputationFlag,
};

// Length of the key area that every call of the product routine passes after the record.
inline constexpr std::array<std::size_t, 1> kRoutineKeyAreas{10};

// The savings product record's table.
const RecordLayout& layout();

}  // namespace coopmod::suite::layouts::savings_product_record
