#pragma once
// The suite's contribution account record (76 bytes), as the contribution routines OAPOA02 and
// OAPOA13 keep it.

#include "suite/layouts/record_layout.h"

namespace coopmod::suite::layouts::contribution_account_record {

inline constexpr std::size_t kLength = 76;

inline constexpr FieldSpec kCooperative = digits("cooperative", 0, 4);
inline constexpr FieldSpec kMemberNumber = digits("member_number", 4, 8);
// The member code: cooperative and member number.
inline constexpr FieldSpec kMemberCode = group("member_code", kCooperative, kMemberNumber);
inline constexpr FieldSpec kAccountPart = text("account_part", 12, 3);
// Member code and account part: the primary key.
inline constexpr FieldSpec kAccountKey = group("account_key", kCooperative, kAccountPart);
inline constexpr FieldSpec kLastMovementDate = date("last_movement_date", 31);
inline constexpr FieldSpec kBalance = packed("balance", 39, 8, 2);

inline constexpr std::array kFields{
    kCooperative, kMemberNumber,     kMemberCode, kAccountPart,
    kAccountKey,  kLastMovementDate, kBalance,
};

// The contribution account record's table.
const RecordLayout& layout();

}  // namespace coopmod::suite::layouts::contribution_account_record
