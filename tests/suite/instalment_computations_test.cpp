/*
 * Checks the SCONR30 day count against fixed date pairs, then has OCRER596 and OCRER597 work on an
 * instalment table whose source records are loaded as JSON. The second test depends on its order:
 * the record manager, record routines and computations are added, the records are loaded, and only
 * then is the table filled and its rows decoded.
 */
#include "suite/instalment_computations.h"

#include <gtest/gtest.h>

#include <string>

#include "common/context_area.h"
#include "common/packed.h"
#include "recman/btrv_routine.h"
#include "suite/day_count_routine.h"
#include "suite/layouts/instalment_record.h"
#include "suite/layouts/instalment_table.h"
#include "suite/layouts/loan_record.h"
#include "suite/loader.h"
#include "suite/routine_table.h"
#include "temp_root.h"

namespace coopmod::suite {
namespace {

using common::ConstField;
using common::Field;
namespace row = layouts::instalment_row;

TEST(DayCountRoutine, CountsCalendarDaysAcrossMonthsAndYears) {
    const struct {
        const char* from;
        const char* to;
        const char* result;
    } cases[] = {
        {"20250515", "20250630", "0046"}, {"20240228", "20240301", "0002"},  // a leap year
        {"20231231", "20240101", "0001"}, {"20250630", "20250630", "0000"},
        {"20250630", "20250101", "0000"},  // a second date before the first counts nothing
        {"19000101", "20250101", "5656"},  // 45656 days: the last four digits
    };
    suite::testing::TempRoot root;
    runtime::Runtime rt{runtime::PathMapper{root.path()}};
    add_day_count_routine(rt);
    common::ContextBuffer ctx;
    for (const auto& c : cases) {
        // The routine gets writable fields of 8, 8 and 4 characters, so the literals are copied
        // into strings first. From 20250515 to 20250630 there are 16 days left in May and 30 in
        // June, giving 0046.
        std::string from = c.from, to = c.to, result = "    ";
        rt.call("SCONR30",
                {ctx.bytes(), Field{from.data(), 8}, Field{to.data(), 8}, Field{result.data(), 4}});
        EXPECT_EQ(result, c.result) << c.from << " " << c.to;
    }
}

// OCRER596 makes one row per instalment of the credit, in the instalment routine's order, and
// stops at the next credit.
TEST(InstalmentComputations, FillOneRowPerInstalmentOfTheCredit) {
    suite::testing::TempRoot root;
    runtime::Runtime rt{runtime::PathMapper{root.path()}};
    recman::add_record_manager(rt);
    add_record_routines(rt);
    add_instalment_computations(rt);
    const std::string credit =
        "000100001234"
        "0100020003000405";
    // Instalment 2 is loaded before 1, and the third record's key differs from the credit's only
    // in its last digit (406, not 405), so the table shows both the ordering and the stop at the
    // next credit.
    const LoadResult loaded = load_records(rt, R"({"OCREA48": [
        {"credit_key": ")" + credit + R"(", "instalment_number": "0000002", "due_date": "20250315",
         "state": "1", "instalment_amount": "120.50"},
        {"credit_key": ")" + credit + R"(", "instalment_number": "0000001", "due_date": "20250215",
         "state": "2", "instalment_amount": "100.00"},
        {"credit_key": "0001000012340100020003000406", "instalment_number": "0000001",
         "due_date": "20250215", "state": "1", "instalment_amount": "1.00"}]})");
    ASSERT_TRUE(loaded.ok) << loaded.error;

    common::ContextBuffer ctx;
    std::string code = "00000008", member(894, ' '), product(2451, ' ');
    std::string loan(layouts::loan_record::kLength, ' ');
    // The loan record holds the 28-digit credit key in two parts, 12 digits at byte 0 and 16 at
    // byte 14; bytes 12 and 13 stay blank.
    loan.replace(0, 12, credit.substr(0, 12));
    loan.replace(14, 16, credit.substr(12));
    layouts::InstalmentTable table;
    const auto f = [](std::string& s) { return Field{s.data(), s.size()}; };
    rt.call("OCRER596", {ctx.bytes(), f(code), f(member), f(product), f(loan), table.field()});
    rt.call("OCRER597", {ctx.bytes(), f(code), f(member), f(product), f(loan), table.field()});

    ASSERT_EQ(table.count(), 2);
    const auto amount = [&](std::size_t n, const layouts::FieldSpec& spec) {
        return common::packed::read_decimal(spec.in(table.row(n)), spec.scale).to_string();
    };
    // Rows count from 1, and row 1 is instalment 0000001 although it was loaded second.
    EXPECT_EQ(common::view(row::kDueDate.in(table.row(1))), "20250215");
    EXPECT_EQ(row::kStatus.in(table.row(1))[0], '2');
    EXPECT_EQ(amount(1, row::due_amount(0)), "100.00");
    EXPECT_EQ(common::view(row::kDueDate.in(table.row(2))), "20250315");
    EXPECT_EQ(common::view(row::kSecondDate.in(table.row(2))), "00000000");
    EXPECT_EQ(amount(2, row::due_amount(0)), "120.50");
    // Amounts that the loaded record did not give must still decode as packed zeros.
    EXPECT_EQ(amount(2, row::due_amount(15)), "0.00");
    EXPECT_EQ(amount(2, row::settled_amount(0)), "0.00");
}

}  // namespace
}  // namespace coopmod::suite
