#include "exports/fqmzt10a/accounts.h"

#include <algorithm>
#include <string>

#include "common/decimal.h"
#include "common/display.h"
#include "common/export_forms.h"
#include "common/packed.h"
#include "common/record_access.h"
#include "common/text.h"

namespace coopmod::exports::fqmzt10a {

namespace {

namespace chart = suite::layouts::chart_account_record;
namespace balance = suite::layouts::account_balance_record;
namespace work = account_work;
using common::ConstField;
using common::Decimal;
using common::Field;

constexpr std::string_view kChartRoutine = "FCONA01";
constexpr std::string_view kBalanceRoutine = "FCONA03";

constexpr std::array<std::string_view, 13> kReconciledGroups{"1401", "1403", "1404", "1405", "1406",
                                                             "1408", "1409", "2901", "7101", "7102",
                                                             "7103", "7104", "8104"};

constexpr std::size_t kGroupWidth = 4;
// Characters 5-6 of an account code name its sub-account.
constexpr std::size_t kSubAccountOffset = 4;
constexpr std::size_t kSubAccountWidth = 2;
constexpr std::string_view kGroupSuffix = "000000";
constexpr std::string_view kSubAccountSuffix = "0000";
// The listing starts before the lowest key.
constexpr std::string_view kFirstKey = "          ";
// The report month is characters 5-6 of the report date.
constexpr std::size_t kMonthOffset = 4;
constexpr std::size_t kMonthWidth = 2;

enum Cc01bc : std::size_t { kCode, kName, kBalanceColumn, kEd01, kDifferenceColumn, kRemarks };

Decimal amount(const suite::layouts::FieldSpec& f, ConstField rec) {
    return common::packed::read_decimal(f.in(rec), f.scale);
}

void put_amount(const suite::layouts::FieldSpec& f, Field rec, Decimal value) {
    common::packed::write_decimal(f.in(rec), value, f.scale);
}

std::string sub_account_key(std::string_view group, ConstField account_code) {
    std::string key{group};
    key += common::view(account_code.subspan(kSubAccountOffset, kSubAccountWidth));
    key += kSubAccountSuffix;
    return key;
}

// A new record of CC01BC-I with zero amounts; a key that exists already keeps its record.
void write_account_record(runtime::Runtime& rt, Fqmzt10aRun& run, std::string_view key,
                          ConstField name) {
    filehandler::IndexedFile& file = run.files.cc01bc_i;
    const Field rec = file.record();
    common::move_text(work::kAccountKey.in(rec), key);
    common::move_text(work::kAccountName.in(rec), common::view(name));
    put_amount(work::kBalance, rec, Decimal{});
    put_amount(work::kEd01Amount, rec, Decimal{});
    put_amount(work::kDifference, rec, Decimal{});
    run.track(file.write(rt));
}

void call_chart(runtime::Runtime& rt, Fqmzt10aRun& run, AccountAreas& areas,
                std::string_view operation) {
    run.access.set(operation, common::kPrimaryKey);
    run.call_routine(
        rt, kChartRoutine,
        run.access.arguments(run.ctx(), Field{areas.chart}, areas.chart_key_areas.fields()));
}

void call_balances(runtime::Runtime& rt, Fqmzt10aRun& run, AccountAreas& areas,
                   std::string_view operation) {
    run.access.set(operation, common::kPrimaryKey);
    run.call_routine(
        rt, kBalanceRoutine,
        run.access.arguments(run.ctx(), Field{areas.balance}, areas.balance_key_areas.fields()));
}

void create_account_records(runtime::Runtime& rt, Fqmzt10aRun& run, AccountAreas& areas) {
    const Field rec{areas.chart};
    const common::ContextArea ctx = run.ctx();
    common::move_text(chart::kCooperative.in(rec), common::view(ctx.cooperative()));
    common::fill(chart::kAccountCode.in(rec), ' ');
    call_chart(rt, run, areas, common::kStartNotLessCode);
    while (run.access.found() && common::view(chart::kCooperative.in(ConstField{rec})) ==
                                     common::view(ctx.cooperative())) {
        const ConstField code = chart::kAccountCode.in(ConstField{rec});
        const std::string group = account_group(code);
        if (is_reconciled_group(group)) {
            const ConstField name = chart::kAccountName.in(ConstField{rec});
            write_account_record(rt, run, group + std::string(kGroupSuffix), name);
            if (!common::is_blank(code.subspan(kSubAccountOffset, kSubAccountWidth)))
                write_account_record(rt, run, sub_account_key(group, code), name);
        }
        call_chart(rt, run, areas, common::kReadNextCode);
    }
}

// Adds `result` to the balance of the CC01BC-I record in the record area and rewrites it.
void add_to_record(runtime::Runtime& rt, Fqmzt10aRun& run, Decimal result) {
    filehandler::IndexedFile& file = run.files.cc01bc_i;
    const Field rec = file.record();
    put_amount(work::kBalance, rec, amount(work::kBalance, rec) + result);
    run.track(file.rewrite(rt));
}

void add_balances(runtime::Runtime& rt, Fqmzt10aRun& run, AccountAreas& areas) {
    const Field rec{areas.balance};
    const common::ContextArea ctx = run.ctx();
    common::fill(balance::kBalanceKey.in(rec), '0');
    common::move_text(balance::kCooperative.in(rec), common::view(ctx.cooperative()));
    common::fill(balance::kAccountCode.in(rec), ' ');
    // A month beyond the thirteen pairs adds the thirteen pairs and no more.
    const std::size_t month = std::min<std::size_t>(
        common::display::read_unsigned(run.report_date.subspan(kMonthOffset, kMonthWidth)),
        balance::kMonths);
    call_balances(rt, run, areas, common::kStartNotLessCode);
    while (run.access.found() && common::view(balance::kCooperative.in(ConstField{rec})) ==
                                     common::view(ctx.cooperative())) {
        const ConstField code = balance::kAccountCode.in(ConstField{rec});
        const std::string group = account_group(code);
        if (is_reconciled_group(group) &&
            run.track(run.files.cc01bc_i.read_key(rt, group + std::string(kGroupSuffix))).ok()) {
            Decimal first = amount(balance::kOpeningFirst, rec);
            Decimal second = amount(balance::kOpeningSecond, rec);
            for (std::size_t i = 1; i <= month; ++i) {
                first += amount(balance::month_first(i), rec);
                second += amount(balance::month_second(i), rec);
            }
            const Decimal result = second - first;
            add_to_record(rt, run, result);
            if (run.track(run.files.cc01bc_i.read_key(rt, sub_account_key(group, code))).ok())
                add_to_record(rt, run, result);
        }
        call_balances(rt, run, areas, common::kReadNextCode);
    }
}

}  // namespace

const LineLayout& cc01bc_layout() {
    static const LineLayout layout{{"Codigo de Cuenta", 20}, {"Nombre de Cuenta", 40},
                                   {"Balance", 16},          {"ED01", 16},
                                   {"DIferencia", 16},       {"Observaciones", 60}};
    return layout;
}

std::string account_group(ConstField account_code) {
    std::string group{common::view(account_code.first(kGroupWidth))};
    group[2] = '0';
    return group;
}

bool is_reconciled_group(std::string_view group) {
    return std::find(kReconciledGroups.begin(), kReconciledGroups.end(), group) !=
           kReconciledGroups.end();
}

void fill_account_work(runtime::Runtime& rt, Fqmzt10aRun& run, AccountAreas& areas) {
    create_account_records(rt, run, areas);
    add_balances(rt, run, areas);
}

void write_account_listing(runtime::Runtime& rt, Fqmzt10aRun& run) {
    filehandler::IndexedFile& work_file = run.files.cc01bc_i;
    filehandler::LineFile& listing = run.files.cc01bc;
    const LineLayout& layout = cc01bc_layout();
    if (run.track(work_file.start(rt, kFirstKey)).first() == '2')
        return;
    while (run.track(work_file.read_next(rt)).ok()) {
        const ConstField rec = work_file.record();
        const Decimal bal = amount(work::kBalance, rec);
        const Decimal ed01 = amount(work::kEd01Amount, rec);
        // The ED01 amount less the balance's magnitude.
        const Decimal difference = bal < Decimal{} ? ed01 + bal : ed01 - bal;
        const Field line = listing.record();
        layout.put_separators(line);
        common::move_text(layout.column(line, kCode), common::view(work::kAccountKey.in(rec)));
        common::move_text(layout.column(line, kName), common::view(work::kAccountName.in(rec)));
        common::kSignedAmountPicture.edit(bal, layout.column(line, kBalanceColumn));
        common::kSignedAmountPicture.edit(ed01, layout.column(line, kEd01));
        common::kSignedAmountPicture.edit(difference, layout.column(line, kDifferenceColumn));
        run.track(listing.write(rt));
    }
}

}  // namespace coopmod::exports::fqmzt10a
