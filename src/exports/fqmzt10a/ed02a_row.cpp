#include "exports/fqmzt10a/ed02a_row.h"

#include <array>
#include <string>

#include "common/display.h"
#include "common/export_forms.h"
#include "common/packed.h"
#include "exports/fqmzt10a/columns.h"
#include "exports/fqmzt10a/lookups.h"

namespace coopmod::exports::fqmzt10a {

namespace {

using common::ConstField;
using common::Field;
namespace loan = layouts::loan_record;
namespace row = instalment_row;

constexpr std::string_view kDayCountRoutine = "Sconr30";
// The suite's notice to the user, for a credit whose instalments do not all fit the table:
// CONTEXT-AREA, the program name (8 characters) and the text (120 characters).
constexpr std::string_view kNoticeRoutine = "AVISO";
constexpr std::string_view kProgramName = "FQMZT10A";
constexpr std::size_t kNoticeWidth = 120;
constexpr std::string_view kNoSettlementForm = "00000";
constexpr std::string_view kPendingForm = "     ";
constexpr std::string_view kSettledForm = "1    ";
constexpr char kLastPendingStatus = '1';
constexpr char kLateStatus = '1';
// Components of the columns: interest (SIC), late interest (SIM) and the other charges (SCOM);
// component 5 is reported in no column.
constexpr std::array<std::size_t, 2> kInterestComponents{1, 2};
constexpr std::array<std::size_t, 1> kLateInterestComponents{3};
constexpr std::array<std::size_t, 11> kChargeComponents{4, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};

template <std::size_t N>
common::Decimal sum(ConstField r, const std::array<std::size_t, N>& components, bool settled) {
    common::Decimal total;
    for (std::size_t k : components) {
        const layouts::FieldSpec f = settled ? row::settled_amount(k) : row::due_amount(k);
        total += common::packed::read_decimal(f.in(r), f.scale);
    }
    return total;
}

// What is still pending of some components: their amounts less their settled parts.
template <std::size_t N>
common::Decimal pending(ConstField r, const std::array<std::size_t, N>& components) {
    return sum(r, components, false) - sum(r, components, true);
}

// The state of the walk over one credit's rows.
struct Walk {
    std::string first_pending{kZeroDate};
    std::int64_t dak_marker = 0;
    std::int64_t window_count = 0;
    std::int64_t window_days = 0;
    common::Decimal balance;
};

// The ED01 columns that pending rows decide.
void pending_bookkeeping(CreditContext& c, Walk& w, ConstField r, Field ed01) {
    const LineLayout& l = ed01_layout();
    const ConstField due = row::kDueDate.in(r);
    const ConstField second = row::kSecondDate.in(r);
    const std::string_view report = common::view(c.run.report_date);
    const ConstField process = c.run.ctx().process_date();
    if (w.first_pending == kZeroDate) {
        w.first_pending = common::view(due);
        common::edit_full_date(due, l.column(ed01, kFvep));
    }
    if (common::view(due) < report && w.dak_marker == 0) {
        w.dak_marker = day_count(c, due, process);
        common::edit_small_number(w.dak_marker, l.column(ed01, kDak));
    }
    if (common::view(second) < report &&
        common::view(ConstField{l.column(ed01, kDakr)}) == kSmallZeroText)
        common::edit_small_number(day_count(c, second, process), l.column(ed01, kDakr));
    const std::string_view limit = common::view(c.run.due_date);
    if (common::view(due) < report && common::view(due) >= limit) {
        w.window_days = day_count(c, due, process);
        ++w.window_count;
        if (common::view(due) > limit)
            common::edit_small_number(w.window_days / (w.window_count == 0 ? 1 : w.window_count),
                                      l.column(ed01, kDapr));
    }
}

void write_row(CreditContext& c, Walk& w, std::size_t n, ConstField r, Field ed01) {
    const LineLayout& l = ed02a_layout();
    const LineLayout& e = ed01_layout();
    const Field line = c.run.files.bdc02a.record();
    const ConstField snap = c.snapshot();
    const bool settled = row::kStatus.in(r)[0] > kLastPendingStatus;
    copy_field(e.column(ed01, kCcl), l.column(line, kACcl));
    copy_field(e.column(ed01, kCcr), l.column(line, kACcr));
    common::edit_small_number(static_cast<std::int64_t>(n), l.column(line, kANcuo));
    copy_field(e.column(ed01, kMon), l.column(line, kAMon));
    edit_amount(common::packed::read_decimal(loan::kLoanAmount.in(snap), loan::kLoanAmount.scale),
                l.column(line, kAMorg));
    const layouts::FieldSpec capital = row::due_amount(0);
    const common::Decimal a0 = common::packed::read_decimal(capital.in(r), capital.scale);
    edit_amount(a0, l.column(line, kAMcuo));
    edit_amount(w.balance, l.column(line, kASkcr));
    w.balance -= a0;
    const ConstField due = row::kDueDate.in(r);
    const ConstField second = row::kSecondDate.in(r);
    common::edit_full_date(due, l.column(line, kAFvep));
    std::int64_t days = 0;
    if (settled) {
        edit_amount(sum(r, kInterestComponents, true), l.column(line, kASic));
        edit_amount(sum(r, kChargeComponents, true), l.column(line, kAScom));
        edit_amount(sum(r, kLateInterestComponents, true), l.column(line, kASim));
        common::edit_full_date(second, l.column(line, kAFcan));
        if (common::view(due) < common::view(second))
            days = day_count(c, due, second);
        common::move_text(l.column(line, kAFocan), kSettledForm);
    } else {
        edit_amount(pending(r, kInterestComponents), l.column(line, kASic));
        edit_amount(pending(r, kChargeComponents), l.column(line, kAScom));
        edit_amount(pending(r, kLateInterestComponents), l.column(line, kASim));
        common::move_text(l.column(line, kAFcan), kZeroDateText);
        if (row::kStatus.in(r)[0] == kLateStatus &&
            common::view(due) < common::view(c.run.report_date))
            days = day_count(c, due, c.run.report_date);
        common::move_text(l.column(line, kAFocan), kPendingForm);
    }
    common::edit_small_number(days, l.column(line, kADakc));
    c.run.track(c.run.files.bdc02a.write(c.rt));
}

// Tells the user that the instalments of the credit beyond the table's rows were left out of
// ED02-A and out of the credit's ED01 columns; the run goes on.
void report_rows_left_out(CreditContext& c, std::int64_t rows) {
    std::string key(loan::kMemberCode.width + loan::kCreditKeyTail.width, ' ');
    put_credit_key(c.snapshot(), Field{key.data(), key.size()});
    const std::int64_t room = static_cast<std::int64_t>(InstalmentTable::kRows);
    std::string text = "credit " + key + ": " + std::to_string(rows - room) + " of its " +
                       std::to_string(rows) + " instalment rows left out, the table holds " +
                       std::to_string(room);
    text.resize(kNoticeWidth, ' ');
    std::string program{kProgramName};
    c.run.call_routine(c.rt, kNoticeRoutine,
                       {c.run.ctx().bytes(), Field{program.data(), program.size()},
                        Field{text.data(), text.size()}});
}

}  // namespace

std::int64_t day_count(CreditContext& c, ConstField from, ConstField to) {
    std::array<char, 8> first;
    std::array<char, 8> second;
    std::array<char, 4> result;
    copy_field(from, Field{first});
    copy_field(to, Field{second});
    result.fill('0');
    c.run.call_routine(c.rt, kDayCountRoutine,
                       {c.run.ctx().bytes(), Field{first}, Field{second}, Field{result}});
    return static_cast<std::int64_t>(common::display::read_unsigned(ConstField{Field{result}}));
}

void reset_ed02a(Field line) {
    const LineLayout& l = ed02a_layout();
    l.put_separators(line);
    common::edit_small_number(0, l.column(line, kANcuo));
    for (Ed02a col : {kAMorg, kAMcuo, kASkcr, kASic, kAScom, kASim})
        common::move_text(l.column(line, col), kZeroAmountText);
    for (Ed02a col : {kAFvep, kAFcan})
        common::move_text(l.column(line, col), kZeroDateText);
    common::move_text(l.column(line, kADakc), kSmallZeroText);
    common::move_text(l.column(line, kAFocan), kNoSettlementForm);
}

void instalment_rows(CreditContext& c) {
    Walk w;
    w.balance = common::packed::read_decimal(loan::kLoanAmount.in(ConstField{c.snapshot()}),
                                             loan::kLoanAmount.scale);
    const Field ed01 = c.run.files.bdc01.record();
    const InstalmentTable& table = c.areas.instalments;
    const std::int64_t rows = table.count();
    // The table has room for 1,200 rows; a larger count stops there.
    for (std::size_t n = 1; static_cast<std::int64_t>(n) <= rows && n <= InstalmentTable::kRows;
         ++n) {
        const ConstField r = table.row(n);
        if (row::kStatus.in(r)[0] <= kLastPendingStatus)
            pending_bookkeeping(c, w, r, ed01);
        write_row(c, w, n, r, ed01);
    }
    if (rows > static_cast<std::int64_t>(InstalmentTable::kRows))
        report_rows_left_out(c, rows);
}

}  // namespace coopmod::exports::fqmzt10a
