#pragma once
// The lines of the loan-provision evaluation file: the title line and the detail line, whose
// column widths differ (the titles do not stand above their columns), the texts shown for the
// suite's codes, and the forms of the columns computed from the loan record.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "common/decimal.h"
#include "common/edit_picture.h"
#include "common/text.h"
#include "exports/export_line.h"

namespace coopmod::exports::fqmzt11a {

// The line area both lines are built in: the title line fills it, a detail line uses its
// first 691 characters and leaves the rest blank.
inline constexpr std::size_t kLineAreaLength = 744;

// The columns, in line order.
enum Column : std::size_t {
    kMemberCode,
    kMemberName,
    kDocument,
    kLoanNumber,
    kPromissoryNote,
    kCurrency,
    kCreditType,
    kProductName,
    kOffice,
    kOfficer,
    kDisbursementDate,
    kLoanAmount,
    kBalance,
    kAmountPaid,
    kAnnualRate,
    kMonthlyRate,
    kInstalmentCount,
    kTermMonths,
    kFrequency,
    kGraceDays,
    kOverdueCount,
    kMaturityDate,
    kProvisionRequired,
    kProvisionConstituted,
    kSurplusShortfall,
    kInterest,
    kSuspendedInterest,
    kClassification,
    kGuaranteeType,
    kGuaranteeSubtype,
    kGuaranteeClass,
    kGuaranteeAmount,
    kTermChange,
};

// The title line's columns (744 characters with their separators).
const LineLayout& title_layout();
// The detail line's columns (691 characters with their separators).
const LineLayout& detail_layout();

// Pictures of the columns.
inline constexpr common::EditPicture kLoanAmountPicture =
    common::EditPicture::parse("Z,ZZZ,ZZZ,ZZZ,ZZ9.99");
inline constexpr common::EditPicture kRatePicture = common::EditPicture::parse("ZZZ9.999");
inline constexpr common::EditPicture kTermPicture = common::EditPicture::parse("BBBBBBBZZZZ.ZZ");
inline constexpr common::EditPicture kCountPicture = common::EditPicture::parse("ZZZZ");
inline constexpr common::EditPicture kDisbursementDatePicture =
    common::EditPicture::parse("BBBBBZZ/ZZ/ZZZZ");
inline constexpr common::EditPicture kMaturityDatePicture =
    common::EditPicture::parse("BBZZ/ZZ/ZZZZ");

// The text of a credit type letter; a letter outside "A" to "D" is shown as itself.
void put_credit_type(char letter, common::Field out);
// The text of a guarantee type code ("01" to "04"); empty for any other code.
std::string_view guarantee_type_text(std::string_view code);
// The text of a guarantee sub-type code ("01" to "03"); empty for any other code.
std::string_view guarantee_subtype_text(std::string_view code);
// The text of a guarantee class code ("004" to "017", "099"); empty for any other code.
std::string_view guarantee_class_text(std::string_view code);

// The loan number of a loan record: office, "-", product type, "-", subtype, " ", serial, "-",
// sequence and suffix (23 characters).
void put_loan_number(common::ConstField loan, common::Field out);
// The member's document: the first one when its type is not blank, else the second one; the
// type, one blank and the number.
void put_document(common::ConstField member, common::Field out);

// Keeps the last `digits` digits of a count, as a field of that many digits holds it.
std::int64_t last_digits(std::int64_t value, int digits);
// Cuts an amount to the 15 digits (2 of them decimals) of the suite's packed amounts.
common::Decimal as_packed_amount(common::Decimal value);

// Writes a rate of 4 decimals with its last decimal dropped, through the rate picture.
void edit_rate(std::int64_t rate_4_decimals, common::Field out);
// The monthly rate of an annual rate, both with 4 decimals, cut to 4 decimals.
std::int64_t monthly_rate(std::int64_t annual_rate_4_decimals);
// Writes the term in months of a loan of `instalments` instalments `frequency` days apart,
// the first one `first_days` after the disbursement, through the term picture.
void edit_term_months(std::int64_t instalments, std::int64_t frequency, std::int64_t first_days,
                      common::Field out);

}  // namespace coopmod::exports::fqmzt11a
