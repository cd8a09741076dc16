#pragma once
// The lines of FQMZT10A's credit files: the credits file ED01, the instalments file ED02-A,
// the cancelled instalments file ED02-B and the cancelled credits file ED04 (each layout gives
// the title line and the detail line), and the column forms these lines share.

#include <cstddef>

#include "common/decimal.h"
#include "common/edit_picture.h"
#include "common/text.h"
#include "exports/export_line.h"

namespace coopmod::exports::fqmzt10a {

// The ED01 columns, in line order.
enum Ed01 : std::size_t {
    kCcl,
    kTid,
    kNid,
    kNcl,
    kCcr,
    kMon,
    kMorg,
    kSkcr,
    kTcr,
    kCal,
    kCalint,
    kDak,
    kDakr,
    kDapr,
    kPci,
    kKvi,
    kCccvi,
    kKre,
    kCcre,
    kKrf,
    kCcrf,
    kKve,
    kCccve,
    kKju,
    kCcju,
    kKco,
    kCcco,
    kFcc,
    kSin,
    kCcin,
    kSid,
    kCcsid,
    kSis,
    kCcsis,
    kFot,
    kEsam,
    kDgr,
    kFppk,
    kFveg,
    kFvep,
    kPcuo,
    kNcpr,
    kNcpa,
    kCiiu,
    kTpr,
    kRfa,
    kCage,
    kCsec,
    kTea,
    kMdcr,
    kPesp,
    kLfin,
    kDicl,
    kUcl,
    kDiemp,
    kUemp,
    kFuk,
    kNrprg,
};

// The ED02-A columns.
enum Ed02a : std::size_t {
    kACcl,
    kACcr,
    kANcuo,
    kAMon,
    kAMorg,
    kAMcuo,
    kASkcr,
    kASic,
    kAScom,
    kASim,
    kAFvep,
    kAFcan,
    kADakc,
    kAFocan,
};

// The ED02-B columns.
enum Ed02b : std::size_t {
    kBCcl,
    kBCcr,
    kBNcuo,
    kBMon,
    kBMorg,
    kBMcuo,
    kBSic,
    kBScom,
    kBSim,
    kBFvep,
    kBFck,
    kBDakc,
    kBFocan,
};

// The ED04 columns.
enum Ed04 : std::size_t {
    kCCcl,
    kCNcl,
    kCTid,
    kCNid,
    kCCcr,
    kCMon,
    kCMorg,
    kCNcpr,
    kCFot,
    kCFcan,
    kCMcpa,
    kCMck,
    kCMct,
    kCCal,
    kCDaac,
    kCDak,
};

// The ED01 line (1150 characters).
const LineLayout& ed01_layout();
// The ED02-A line (174 characters).
const LineLayout& ed02a_layout();
// The ED02-B line (165 characters).
const LineLayout& ed02b_layout();
// The ED04 line (328 characters).
const LineLayout& ed04_layout();

// Pictures of the credit files.
inline constexpr common::EditPicture kMemberNumberPicture = common::EditPicture::parse("ZZZZZZZZ");
inline constexpr common::EditPicture kRatePicture = common::EditPicture::parse("ZZZ.ZZZZ");
inline constexpr common::EditPicture kLineCountPicture = common::EditPicture::parse("ZZZZZ9");
inline constexpr common::EditPicture kLocationCodePicture =
    common::EditPicture::parse("ZZZZZZZZZZZZ");

// The "date" written for a zero date, and the zero amount as the amount picture writes it.
inline constexpr std::string_view kZeroDateText = "00/00/0000";
inline constexpr std::string_view kZeroAmountText = "            0.00";
// A zero date as the records hold it, and a zero count in four positions.
inline constexpr std::string_view kZeroDate = "00000000";
inline constexpr std::string_view kSmallZeroText = "   0";

// Writes an amount through the amount picture.
void edit_amount(common::Decimal value, common::Field column);
// The value an amount column holds, read back from its edited text (so without sign).
common::Decimal read_amount(common::ConstField column);
// Writes an account column: the 6-character account code and "0000".
void put_account(common::ConstField account, common::Field column);
// Writes the credit number of a snapshot record: product type, "-", subtype, " ", serial, "/",
// sequence, suffix, " " (20 characters).
void put_credit_number(common::ConstField snapshot, common::Field column);
// Writes the member number of a snapshot record, leading zeros as spaces (8 characters).
void put_member_number(common::ConstField snapshot, common::Field column);
// Writes a 4-digit count right-aligned in its column, its leading "0" characters among the
// first three as spaces.
void put_count_text(common::ConstField count4, common::Field column);

}  // namespace coopmod::exports::fqmzt10a
