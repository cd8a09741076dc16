#pragma once
// The suite's savings kind record (96 bytes), as the kind routine OAHOA50 keeps it: the kind of
// savings of a product type.

#include "suite/layouts/record_layout.h"

namespace coopmod::suite::layouts::savings_kind_record {

inline constexpr std::size_t kLength = 96;

// The key holds the cooperative and the product type twice, then blanks.
inline constexpr FieldSpec kCooperative = digits("cooperative", 0, 4);
inline constexpr FieldSpec kProductType = digits("product_type", 4, 3);
inline constexpr FieldSpec kCooperativeAgain = digits("cooperative_again", 7, 4);
inline constexpr FieldSpec kProductTypeAgain = digits("product_type_again", 11, 3);
inline constexpr FieldSpec kKeyBlanks = text("key_blanks", 14, 23);
inline constexpr FieldSpec kKindKey = group("kind_key", kCooperative, kKeyBlanks);
// "01" savings, "02" term deposit.
inline constexpr FieldSpec kSavingsKind = digits("savings_kind", 37, 2);

inline constexpr std::array kFields{
    kCooperative, kProductType, kCooperativeAgain, kProductTypeAgain,
    kKeyBlanks,   kKindKey,     kSavingsKind,
};

// Length of the key area that every call of the kind routine passes after the record.
inline constexpr std::array<std::size_t, 1> kRoutineKeyAreas{34};

// The savings kind record's table.
const RecordLayout& layout();

}  // namespace coopmod::suite::layouts::savings_kind_record
