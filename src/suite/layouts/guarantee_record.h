#pragma once
// The suite's loan guarantee record (676 bytes), as OCREA37 keeps it.

#include "suite/layouts/record_layout.h"

namespace coopmod::suite::layouts::guarantee_record {

inline constexpr std::size_t kLength = 676;

inline constexpr FieldSpec kCooperative = digits("cooperative", 0, 4);
inline constexpr FieldSpec kMemberNumber = digits("member_number", 4, 8);
inline constexpr FieldSpec kProductCode = text("product_code", 12, 6);
inline constexpr FieldSpec kPromissoryNumber = text("promissory_number", 18, 10);
// Member code, product code and promissory number: the loan the guarantee secures.
inline constexpr FieldSpec kLoanPart = group("loan_part", kCooperative, kPromissoryNumber);
// "01" real, "02" personal, "03" securities, "04" cash.
inline constexpr FieldSpec kGuaranteeType = text("guarantee_type", 28, 2);
inline constexpr FieldSpec kGuaranteeCode = text("guarantee_code", 30, 3);
// Type and code: with the cooperative, the key of the guarantee sub-table (OCLIA08).
inline constexpr FieldSpec kSubTableKey = group("sub_table_key", kGuaranteeType, kGuaranteeCode);
inline constexpr FieldSpec kSerial = digits("serial", 33, 13);
// Loan part, type, code and serial: the primary key.
inline constexpr FieldSpec kGuaranteeKey = group("guarantee_key", kCooperative, kSerial);
inline constexpr FieldSpec kAmount = packed("amount", 646, 8, 2);

inline constexpr std::array kFields{kCooperative, kMemberNumber,  kProductCode,   kPromissoryNumber,
                                    kLoanPart,    kGuaranteeType, kGuaranteeCode, kSubTableKey,
                                    kSerial,      kGuaranteeKey,  kAmount};

// Length of the key area that every call of the guarantee routine passes after the record.
inline constexpr std::array<std::size_t, 1> kRoutineKeyAreas{46};

// The loan guarantee record's table.
const RecordLayout& layout();

}  // namespace coopmod::suite::layouts::guarantee_record
