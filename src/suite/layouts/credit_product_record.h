#pragma once
// The suite's credit product record (2451 bytes), as OCREA03 keeps it.

#include "suite/layouts/record_layout.h"

namespace coopmod::suite::layouts::credit_product_record {

inline constexpr std::size_t kLength = 2451;

inline constexpr FieldSpec kCooperative = digits("cooperative", 0, 4);
// Product type and subtype, as in the loan key.
inline constexpr FieldSpec kProductCode = text("product_code", 4, 6);
// Cooperative and product code: the primary key.
inline constexpr FieldSpec kProductKey = group("product_key", kCooperative, kProductCode);
inline constexpr FieldSpec kProductName = text("product_name", 10, 25);
// The rate the loan programs read, put there by the rate routine Ocrer646 for the loan in hand:
// 7 digits, 4 of them decimals.
inline constexpr FieldSpec kRate = packed("rate", 57, 4, 4);
// The product's annual rate as the suite keeps it, from which Ocrer646 sets the rate above.
inline constexpr FieldSpec kAnnualRate = packed("annual_rate", 61, 4, 4);
// Accounting accounts (6 characters) of the current capital, the current interest, the
// suspended interest and the interest receivable.
inline constexpr FieldSpec kCapitalAccount = text("capital_account", 162, 6);
inline constexpr FieldSpec kInterestAccount = text("interest_account", 253, 6);
inline constexpr FieldSpec kSuspendedInterestAccount = text("suspended_interest_account", 313, 6);
inline constexpr FieldSpec kReceivableAccount = text("receivable_account", 691, 6);
// The regulator's credit type letter ("A" to "D").
inline constexpr FieldSpec kRegulatorCreditType = text("regulator_credit_type", 911, 1);
// "A" commercial, "B" consumer, "C" housing, "D" micro-enterprise credit.
inline constexpr FieldSpec kCreditType = text("credit_type", 1047, 1);

inline constexpr std::array kFields{kCooperative,
                                    kProductCode,
                                    kProductKey,
                                    kProductName,
                                    kRate,
                                    kAnnualRate,
                                    kCreditType,
                                    kCapitalAccount,
                                    kInterestAccount,
                                    kSuspendedInterestAccount,
                                    kReceivableAccount,
                                    kRegulatorCreditType};

// Lengths of the key areas that every call of the product routine passes after the record.
inline constexpr std::array<std::size_t, 3> kRoutineKeyAreas{29, 13, 10};

// The credit product record's table.
const RecordLayout& layout();

}  // namespace coopmod::suite::layouts::credit_product_record
