#pragma once
// The suite's loan record (358 bytes), as the loan routine OCREA38 keeps it and the exports copy
// it, unchanged, into their work files.

#include "suite/layouts/record_layout.h"

namespace coopmod::suite::layouts::loan_record {

inline constexpr std::size_t kLength = 358;

inline constexpr FieldSpec kCooperative = digits("cooperative", 0, 4);
inline constexpr FieldSpec kMemberNumber = digits("member_number", 4, 8);
// Cooperative and member number: the member code of the loan's holder.
inline constexpr FieldSpec kMemberCode = group("member_code", kCooperative, kMemberNumber);
// "00" for a loan in force; any other value for a cancelled one.
inline constexpr FieldSpec kCreditStatus = text("credit_status", 12, 2);
inline constexpr FieldSpec kProductType = text("product_type", 14, 2);
inline constexpr FieldSpec kProductSubtype = text("product_subtype", 16, 4);
// Product type and subtype: with the cooperative, the key of the credit product.
inline constexpr FieldSpec kProductCode = group("product_code", kProductType, kProductSubtype);
inline constexpr FieldSpec kLoanSerial = text("loan_serial", 20, 4);
inline constexpr FieldSpec kLoanSequence = text("loan_sequence", 24, 4);
inline constexpr FieldSpec kLoanSuffix = text("loan_suffix", 28, 2);
// Bytes 0-29: the primary key.
inline constexpr FieldSpec kLoanKey = group("loan_key", kCooperative, kLoanSuffix);
// The loan key without the credit status: what identifies the credit in every other record.
inline constexpr FieldSpec kCreditKeyTail = group("credit_key_tail", kProductType, kLoanSuffix);
// "000" for the local currency.
inline constexpr FieldSpec kCurrencyCode = digits("currency_code", 30, 3);
// The promissory note's number; part of the guarantee key.
inline constexpr FieldSpec kPromissoryNumber = text("promissory_number", 33, 10);
inline constexpr FieldSpec kInstalmentCount = digits("instalment_count", 43, 4);
inline constexpr FieldSpec kLoanAmount = packed("loan_amount", 49, 8, 2);
inline constexpr FieldSpec kDisbursementDate = date("disbursement_date", 57);
// Due date of the first capital payment.
inline constexpr FieldSpec kFirstPaymentDate = date("first_payment_date", 73);
// Days from the disbursement to the first instalment; with the instalments, the loan's term.
inline constexpr FieldSpec kFirstInstalmentDays = digits("first_instalment_days", 81, 8);
// Days between instalments.
inline constexpr FieldSpec kInstalmentFrequency = digits("instalment_frequency", 89, 8);
inline constexpr FieldSpec kGraceInstalments = digits("grace_instalments", 98, 4);
// Instalments paid so far.
inline constexpr FieldSpec kPaidInstalments = digits("paid_instalments", 144, 4);
inline constexpr FieldSpec kMaturityDate = date("maturity_date", 148);
// "0000" for a loan never rescheduled.
inline constexpr FieldSpec kRescheduleCount = digits("reschedule_count", 156, 4);
inline constexpr FieldSpec kCancellationDate = date("cancellation_date", 209);
inline constexpr FieldSpec kBalance = packed("balance", 217, 8, 2);
// The two parts of the interest accrued and not yet paid.
inline constexpr FieldSpec kAccruedInterest = packed("accrued_interest", 257, 8, 2);
inline constexpr FieldSpec kOverdueInterest = packed("overdue_interest", 265, 8, 2);
// Capital of the instalments past due.
inline constexpr FieldSpec kOverdueCapital = packed("overdue_capital", 281, 8, 2);
inline constexpr FieldSpec kOfficeCode = digits("office_code", 321, 3);
inline constexpr FieldSpec kOfficerCode = text("officer_code", 324, 10);

inline constexpr std::array kFields{
    kCooperative,         kMemberNumber,     kMemberCode,
    kCreditStatus,        kProductType,      kProductSubtype,
    kProductCode,         kLoanSerial,       kLoanSequence,
    kLoanSuffix,          kLoanKey,          kCreditKeyTail,
    kCurrencyCode,        kPromissoryNumber, kInstalmentCount,
    kLoanAmount,          kDisbursementDate, kFirstInstalmentDays,
    kInstalmentFrequency, kGraceInstalments, kMaturityDate,
    kRescheduleCount,     kCancellationDate, kBalance,
    kOfficeCode,          kOfficerCode,      kFirstPaymentDate,
    kPaidInstalments,     kAccruedInterest,  kOverdueInterest,
    kOverdueCapital,
};

// Lengths of the key areas that every call of the loan routine passes after the record.
inline constexpr std::array<std::size_t, 18> kRoutineKeyAreas{33, 30, 30, 41, 33, 33, 47, 38, 38,
                                                              15, 19, 22, 30, 38, 36, 38, 40, 22};

// Length of the credit key: the member code and the loan key's bytes after the credit status.
inline constexpr std::size_t kCreditKeyLength = kMemberCode.width + kCreditKeyTail.width;

// The loan record's table.
const RecordLayout& layout();

}  // namespace coopmod::suite::layouts::loan_record
