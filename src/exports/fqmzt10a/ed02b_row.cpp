#include "exports/fqmzt10a/ed02b_row.h"

#include <array>
#include <string>

#include "common/export_forms.h"
#include "common/packed.h"
#include "common/record_access.h"
#include "exports/fqmzt10a/columns.h"
#include "exports/fqmzt10a/ed02a_row.h"
#include "exports/fqmzt10a/lookups.h"

namespace coopmod::exports::fqmzt10a {

namespace {

using common::ConstField;
using common::Decimal;
using common::Field;
namespace loan = layouts::loan_record;
namespace instalment = layouts::instalment_record;
namespace movement = layouts::movement_record;

constexpr std::string_view kInstalmentRoutine = "OCREA48";
constexpr std::string_view kMovementRoutine = "OCREA58";
constexpr std::string_view kMovementKeyNumber = "0008";
// The movement key goes in the seventh key area: credit key, due date, "0" characters.
constexpr std::size_t kMovementKeyArea = 6;
constexpr std::string_view kSettling = "08";
constexpr std::string_view kPayment = "12";
constexpr char kNotCounted = '0';
constexpr char kFormOneKind = '3';
constexpr std::string_view kFormTwoCode = "009989";
constexpr std::string_view kNoLateDaysText = "     0";
// FOCAN_C of an instalment without a settling movement.
constexpr std::string_view kNoSettlementFormText = "      0";
constexpr std::size_t kDayCountIndent = 2;
// The start key of the instalments: the credit key and fifteen "0".
constexpr std::size_t kStartKeyWidth = 43;

// Components of the columns: SIC (2, 3), SIM (4) and SCOM (5, 7 to 14); the settled capital
// (0, 1) too for MCK_C and MCT_C. Component 6 counts nowhere.
constexpr std::array<std::size_t, 2> kInterestComponents{2, 3};
constexpr std::array<std::size_t, 1> kLateInterestComponents{4};
constexpr std::array<std::size_t, 9> kChargeComponents{5, 7, 8, 9, 10, 11, 12, 13, 14};
constexpr std::array<std::size_t, 2> kCapitalComponents{0, 1};

template <std::size_t N>
Decimal sum(ConstField rec, const std::array<std::size_t, N>& components) {
    Decimal total;
    for (std::size_t k : components) {
        const layouts::FieldSpec f = movement::component(k);
        total += common::packed::read_decimal(f.in(rec), f.scale);
    }
    return total;
}

// The state of a credit's walk, and of one instalment's.
struct CreditTotals {
    std::int64_t lines = 0;
    std::int64_t settling = 0;
    Decimal capital;  // MCK_C
    Decimal total;    // MCT_C
};
struct InstalmentTotals {
    std::string settled_on{kZeroDate};
    Decimal interest;       // SIC_C
    Decimal late_interest;  // SIM_C
    Decimal charges;        // SCOM_C
};

char settlement_form(ConstField rec) {
    if (movement::kSettlementKind.in(rec)[0] == kFormOneKind)
        return '1';
    if (common::view(movement::kChannelCode.in(rec)) == kFormTwoCode)
        return '2';
    return '3';
}

void movement_walk(CreditContext& c, CreditTotals& credit, InstalmentTotals& own,
                   std::string_view credit_key, std::string_view due) {
    CreditAreas& a = c.areas;
    const Field rec = a.movement.field();
    const Field key = a.movement_keys.fields()[kMovementKeyArea];
    common::fill(key, '0');
    common::move_text(key.first(credit_key.size()), credit_key);
    common::move_text(key.subspan(credit_key.size(), due.size()), due);
    const LineLayout& l = ed04_layout();
    const Field ed04 = c.run.files.bdc04.record();
    const Field ed02b = c.run.files.bdc02b.record();
    c.run.access.set(common::kStartNotLessCode, kMovementKeyNumber);
    for (;;) {
        c.call_record_routine(kMovementRoutine, rec, a.movement_keys.fields());
        if (!c.run.access.found())
            return;
        const ConstField m = rec;
        if (common::view(movement::kCreditKey.in(m)) != credit_key ||
            common::view(movement::kDueDate.in(m)) != due)
            return;
        const std::string_view type = common::view(movement::kMovementType.in(m));
        if ((type == kSettling || type == kPayment) &&
            movement::kActiveFlag.in(m)[0] != kNotCounted) {
            if (type == kSettling) {
                own.settled_on = common::view(movement::kMovementDate.in(m));
                ++credit.settling;
                kLineCountPicture.edit(credit.settling, l.column(ed04, kCMcpa));
                credit.capital += sum(m, kCapitalComponents);
                edit_amount(credit.capital, l.column(ed04, kCMck));
                credit.total += sum(m, kCapitalComponents) + sum(m, kInterestComponents) +
                                sum(m, kLateInterestComponents) + sum(m, kChargeComponents);
                edit_amount(credit.total, l.column(ed04, kCMct));
                const Field form = ed02b_layout().column(ed02b, kBFocan);
                common::fill(form, ' ');
                form[form.size() - 1] = settlement_form(m);
            }
            own.interest += sum(m, kInterestComponents);
            own.late_interest += sum(m, kLateInterestComponents);
            own.charges += sum(m, kChargeComponents);
        }
        c.run.access.set(common::kReadNextCode, kMovementKeyNumber);
    }
}

void write_instalment(CreditContext& c, CreditTotals& credit, std::string_view credit_key) {
    const LineLayout& l = ed02b_layout();
    const LineLayout& e = ed04_layout();
    const Field line = c.run.files.bdc02b.record();
    const Field ed04 = c.run.files.bdc04.record();
    const ConstField ins = c.areas.instalment.cfield();
    copy_field(e.column(ed04, kCCcl), l.column(line, kBCcl));
    copy_field(e.column(ed04, kCCcr), l.column(line, kBCcr));
    copy_field(e.column(ed04, kCMon), l.column(line, kBMon));
    ++credit.lines;
    kLineCountPicture.edit(credit.lines, l.column(line, kBNcuo));
    edit_amount(common::packed::read_decimal(loan::kLoanAmount.in(ConstField{c.snapshot()}),
                                             loan::kLoanAmount.scale),
                l.column(line, kBMorg));
    edit_amount(common::packed::read_decimal(instalment::kInstalmentAmount.in(ins),
                                             instalment::kInstalmentAmount.scale),
                l.column(line, kBMcuo));
    InstalmentTotals own;
    const std::string due{common::view(instalment::kDueDate.in(ins))};
    // Only the instalment's own settling movements give its settlement form.
    common::move_text(l.column(line, kBFocan), kNoSettlementFormText);
    movement_walk(c, credit, own, credit_key, due);
    edit_amount(own.interest, l.column(line, kBSic));
    edit_amount(own.charges, l.column(line, kBScom));
    edit_amount(own.late_interest, l.column(line, kBSim));
    common::edit_full_date(due, l.column(line, kBFvep));
    common::edit_full_date(own.settled_on, l.column(line, kBFck));
    const Field days = l.column(line, kBDakc);
    if (own.settled_on > due) {
        common::fill(days.first(kDayCountIndent), ' ');
        common::edit_small_number(day_count(c, due, own.settled_on) % 10000,
                                  days.subspan(kDayCountIndent));
    } else {
        common::move_text(days, kNoLateDaysText);
    }
    c.run.track(c.run.files.bdc02b.write(c.rt));
}

}  // namespace

void reset_ed02b(Field line) {
    const LineLayout& l = ed02b_layout();
    l.put_separators(line);
    common::move_text(l.column(line, kBNcuo), "     0");
    for (Ed02b col : {kBMorg, kBMcuo, kBSic, kBScom, kBSim})
        common::move_text(l.column(line, col), kZeroAmountText);
    for (Ed02b col : {kBFvep, kBFck})
        common::move_text(l.column(line, col), kZeroDateText);
    common::move_text(l.column(line, kBDakc), kNoLateDaysText);
    common::move_text(l.column(line, kBFocan), kNoSettlementFormText);
}

void cancelled_instalments(CreditContext& c) {
    CreditAreas& a = c.areas;
    CreditTotals credit;
    const Field rec = a.instalment.field();
    const Field start = rec.first(kStartKeyWidth);
    common::fill(start, '0');
    put_credit_key(c.snapshot(), instalment::kCreditKey.in(rec));
    const std::string credit_key{common::view(instalment::kCreditKey.in(ConstField{rec}))};
    c.run.access.set(common::kStartNotLessCode, common::kPrimaryKey);
    for (;;) {
        c.call_record_routine(kInstalmentRoutine, rec, a.instalment_keys.fields());
        if (!c.run.access.found())
            return;
        if (common::view(instalment::kCreditKey.in(ConstField{rec})) != credit_key)
            return;
        write_instalment(c, credit, credit_key);
        c.run.access.set(common::kReadNextCode, common::kPrimaryKey);
    }
}

}  // namespace coopmod::exports::fqmzt10a
