#include "exports/fqmzt10a/columns.h"

#include <algorithm>

#include "common/display.h"
#include "common/export_forms.h"
#include "suite/layouts/loan_record.h"

namespace coopmod::exports::fqmzt10a {

namespace {

namespace loan = suite::layouts::loan_record;

constexpr std::string_view kAccountTail = "0000";
constexpr std::size_t kCountWidth = 4;

}  // namespace

const LineLayout& ed01_layout() {
    static const LineLayout layout{
        {"CCL", 8},     {"TID", 3},    {"NID", 19},  {"NCL", 160},  {"CCR", 20},   {"MON", 3},
        {"MORG", 16},   {"SKCR", 16},  {"TCR", 3},   {"CAL", 3},    {"CALINT", 6}, {"DAK", 4},
        {"DAKR", 4},    {"DAPR", 4},   {"PCI", 16},  {"KVI", 16},   {"CCCVI", 10}, {"KRE", 16},
        {"CCRE", 10},   {"KRF", 16},   {"CCRF", 10}, {"KVE", 16},   {"CCCVE", 10}, {"KJU", 16},
        {"CCJU", 10},   {"KCO", 16},   {"CCCO", 10}, {"FCC", 3},    {"SIN", 16},   {"CCIN", 10},
        {"SID", 16},    {"CCSID", 10}, {"SIS", 16},  {"CCSIS", 10}, {"FOT", 10},   {"ESAM", 4},
        {"DGR", 4},     {"FPPK", 10},  {"FVEG", 10}, {"FVEP", 10},  {"PCUO", 4},   {"NCPR", 4},
        {"NCPA", 4},    {"CIIU", 7},   {"TPR", 25},  {"RFA", 3},    {"CAGE", 25},  {"CSEC", 40},
        {"TEA", 8},     {"MDCR", 25},  {"PESP", 8},  {"LFIN", 30},  {"DICL", 150}, {"UCL", 12},
        {"DIEMP", 150}, {"UEMP", 12},  {"FUK", 10},  {"NRPRG", 5},
    };
    return layout;
}

const LineLayout& ed02a_layout() {
    static const LineLayout layout{
        {"CCL", 8},   {"CCR", 20},  {"NCUO", 4}, {"MON", 3},   {"MORG", 16},
        {"MCUO", 16}, {"SKCR", 16}, {"SIC", 16}, {"SCOM", 16}, {"SIM", 16},
        {"FVEP", 10}, {"FCAN", 10}, {"DAKC", 4}, {"FOCAN", 5},
    };
    return layout;
}

const LineLayout& ed02b_layout() {
    static const LineLayout layout{
        {"CCL_C", 8},   {"CCR_C", 20}, {"NCUO_C", 6},  {"MON_C", 5},  {"MORG_C", 16},
        {"MCUO_C", 16}, {"SIC_C", 16}, {"SCOM_C", 16}, {"SIM_C", 16}, {"FVEP_C", 10},
        {"FCK_C", 10},  {"DAKC_C", 6}, {"FOCAN_C", 7},
    };
    return layout;
}

const LineLayout& ed04_layout() {
    static const LineLayout layout{
        {"CCL_C", 8},   {"NCL_C", 160}, {"TID_C", 5},  {"NID_C", 18},  {"CCR_C", 20}, {"MON_C", 5},
        {"MORG_C", 16}, {"NCPR_C", 6},  {"FOT_C", 10}, {"FCAN_C", 10}, {"MCPA_C", 6}, {"MCK_C", 16},
        {"MCT_C", 16},  {"CAL_C", 5},   {"DAAC_C", 6}, {"DAK_C", 5},
    };
    return layout;
}

void edit_amount(common::Decimal value, common::Field column) {
    common::kAmountPicture.edit(value, column);
}

common::Decimal read_amount(common::ConstField column) {
    std::int64_t units = 0;
    int scale = 0;
    bool after_point = false;
    for (const char c : column) {
        if (c == '.') {
            after_point = true;
        } else if (c >= '0' && c <= '9') {
            units = units * 10 + (c - '0');
            if (after_point)
                ++scale;
        }
    }
    return {units, scale};
}

void put_account(common::ConstField account, common::Field column) {
    std::string text{common::view(account)};
    text += kAccountTail;
    common::move_text(column, text);
}

void put_credit_number(common::ConstField snapshot, common::Field column) {
    std::string text;
    text += common::view(loan::kProductType.in(snapshot));
    text += '-';
    text += common::view(loan::kProductSubtype.in(snapshot));
    text += ' ';
    text += common::view(loan::kLoanSerial.in(snapshot));
    text += '/';
    text += common::view(loan::kLoanSequence.in(snapshot));
    text += common::view(loan::kLoanSuffix.in(snapshot));
    text += ' ';
    common::move_text(column, text);
}

void put_member_number(common::ConstField snapshot, common::Field column) {
    kMemberNumberPicture.edit(
        static_cast<std::int64_t>(common::display::read_unsigned(loan::kMemberNumber.in(snapshot))),
        column);
}

void put_count_text(common::ConstField count4, common::Field column) {
    common::fill(column, ' ');
    const common::Field tail = column.last(kCountWidth);
    std::copy(count4.begin(), count4.end(), tail.begin());
    common::blank_leading_zeros(tail);
}

}  // namespace coopmod::exports::fqmzt10a
