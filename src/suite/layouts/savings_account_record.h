#pragma once
// The suite's savings account record (434 bytes), as the account routines OAHOA02 and OAHOA110
// keep it.

#include "suite/layouts/record_layout.h"

namespace coopmod::suite::layouts::savings_account_record {

inline constexpr std::size_t kLength = 434;

inline constexpr FieldSpec kCooperative = digits("cooperative", 0, 4);
// The account number's five parts: office, product type and subtype, serial, check digit.
inline constexpr FieldSpec kOffice = digits("office", 4, 3);
inline constexpr FieldSpec kProductType = digits("product_type", 7, 3);
inline constexpr FieldSpec kProductSubtype = digits("product_subtype", 10, 3);
inline constexpr FieldSpec kSerial = digits("serial", 13, 7);
inline constexpr FieldSpec kCheckDigit = digits("check_digit", 20, 1);
// Cooperative and account number: the primary key.
inline constexpr FieldSpec kAccountKey = group("account_key", kCooperative, kCheckDigit);
inline constexpr FieldSpec kAccountNumber = group("account_number", kOffice, kCheckDigit);
// The product code, as the savings product record is keyed.
inline constexpr FieldSpec kProductCode = group("product_code", kProductType, kProductSubtype);
inline constexpr FieldSpec kAccountName = text("account_name", 21, 35);
inline constexpr FieldSpec kDocumentType = text("document_type", 102, 2);
inline constexpr FieldSpec kDocumentNumber = text("document_number", 104, 18);
// The holder's document: type and number.
inline constexpr FieldSpec kHolderDocument =
    group("holder_document", kDocumentType, kDocumentNumber);
inline constexpr FieldSpec kOpeningDate = date("opening_date", 122);
// Term of a term deposit.
inline constexpr FieldSpec kTerm = digits("term", 154, 4);
// Interest rate of a term deposit: 7 digits, 3 of them decimals.
inline constexpr FieldSpec kTermRate = packed("term_rate", 158, 4, 3);
inline constexpr FieldSpec kLastMovementDate = date("last_movement_date", 257);
inline constexpr FieldSpec kBalance = packed("balance", 265, 8, 2);
// "99999999" keeps the account out of the deposits export.
inline constexpr FieldSpec kExclusionMark = text("exclusion_mark", 281, 8);

inline constexpr std::array kFields{
    kCooperative,  kOffice,           kProductType,    kProductSubtype, kSerial,
    kCheckDigit,   kAccountKey,       kAccountNumber,  kProductCode,    kAccountName,
    kDocumentType, kDocumentNumber,   kHolderDocument, kOpeningDate,    kTerm,
    kTermRate,     kLastMovementDate, kBalance,        kExclusionMark,
};

// Lengths of the key areas that every call of the account routines passes after the record.
inline constexpr std::array<std::size_t, 6> kRoutineKeyAreas{29, 12, 44, 24, 22, 21};

// The savings account record's table.
const RecordLayout& layout();

}  // namespace coopmod::suite::layouts::savings_account_record
