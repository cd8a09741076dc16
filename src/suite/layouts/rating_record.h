#pragma once
// The suite's member rating record (74 bytes), as OCREA91 keeps it: a member's risk
// classification from a date on.

#include "suite/layouts/record_layout.h"

namespace coopmod::suite::layouts::rating_record {

inline constexpr std::size_t kLength = 74;

inline constexpr FieldSpec kCooperative = digits("cooperative", 0, 4);
inline constexpr FieldSpec kMemberNumber = digits("member_number", 4, 8);
inline constexpr FieldSpec kMemberCode = group("member_code", kCooperative, kMemberNumber);
inline constexpr FieldSpec kRatingDate = date("rating_date", 12);
// Member code and date: the primary key.
inline constexpr FieldSpec kRatingKey = group("rating_key", kCooperative, kRatingDate);
// "A" to "E".
inline constexpr FieldSpec kRatingLetter = text("rating_letter", 20, 1);
inline constexpr FieldSpec kRatingAmount = packed("rating_amount", 21, 8, 2);

inline constexpr std::array kFields{kCooperative, kMemberNumber, kMemberCode,  kRatingDate,
                                    kRatingKey,   kRatingLetter, kRatingAmount};

// The rating record's table.
const RecordLayout& layout();

}  // namespace coopmod::suite::layouts::rating_record
