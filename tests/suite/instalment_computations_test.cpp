#include "suite/instalment_computations.h"

#include <gtest/gtest.h>

#include <string>

#include "common/context_area.h"
#include "common/display.h"
#include "common/packed.h"
#include "loader/loader.h"
#include "recman/btrv_routine.h"
#include "suite/day_count_routine.h"
#include "suite/layouts/instalment_record.h"
#include "suite/layouts/instalment_table.h"
#include "suite/layouts/loan_record.h"
#include "suite/routine_table.h"
#include "temp_root.h"

namespace coopmod::suite {

using loader::load_records;
using loader::LoadResult;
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
        {"20250515", "20250630", "0046"},
        {"20240228", "20240301", "0002"},  // a leap year
        {"20231231", "20240101", "0001"},
        {"20250630", "20250630", "0000"},
        {"20250630", "20250101", "0000"},  // a second date before the first counts nothing
        {"19000101", "20250101", "5656"},  // 45656 days: the last four digits
        // Either date not on the calendar counts nothing.
        {"00000000", "20250331", "0000"},
        {"20250331", "00000000", "0000"},
        {"20250230", "20250331", "0000"},
        {"20251301", "20260101", "0000"},
        {"00000101", "20250101", "0000"},
        {"2025 301", "20250401", "0000"},
        {"20240229", "20240301", "0001"},  // the leap day is a calendar date
    };
    suite::testing::TempRoot root;
    runtime::Runtime rt{runtime::PathMapper{root.path()}};
    add_day_count_routine(rt);
    common::ContextBuffer ctx;
    for (const auto& c : cases) {
        std::string from = c.from, to = c.to, result = "    ";
        rt.call("SCONR30",
                {ctx.bytes(), Field{from.data(), 8}, Field{to.data(), 8}, Field{result.data(), 4}});
        EXPECT_EQ(result, c.result) << c.from << " " << c.to;
    }
}

// The computations over instalments loaded into the suite's instalment routine.
class InstalmentComputations : public ::testing::Test {
  protected:
    void SetUp() override {
        recman::add_record_manager(rt_);
        add_record_routines(rt_);
        add_instalment_computations(rt_);
    }

    // Loads the instalment records (JSON objects, comma-separated), then fills the table of the
    // credit through OCRER596 and OCRER597.
    void fill(const std::string& credit, const std::string& records) {
        const LoadResult loaded = load_records(rt_, R"({"OCREA48": [)" + records + "]}");
        ASSERT_TRUE(loaded.ok) << loaded.error;
        common::ContextBuffer ctx;
        std::string code = "00000008", member(894, ' '), product(2451, ' ');
        std::string loan(layouts::loan_record::kLength, ' ');
        loan.replace(0, 12, credit.substr(0, 12));
        loan.replace(14, 16, credit.substr(12));
        const auto f = [](std::string& s) { return Field{s.data(), s.size()}; };
        for (const char* computation : {"OCRER596", "OCRER597"})
            rt_.call(computation,
                     {ctx.bytes(), f(code), f(member), f(product), f(loan), table_.field()});
    }

    // An amount of row n.
    std::string amount(std::size_t n, const layouts::FieldSpec& spec) const {
        return common::packed::read_decimal(spec.in(table_.row(n)), spec.scale).to_string();
    }

    suite::testing::TempRoot root_;
    runtime::Runtime rt_{runtime::PathMapper{root_.path()}};
    layouts::InstalmentTable table_;
};

// OCRER596 makes one row per instalment of the credit, in the instalment routine's order, and
// stops at the next credit.
TEST_F(InstalmentComputations, FillOneRowPerInstalmentOfTheCredit) {
    const std::string credit =
        "000100001234"
        "0100020003000405";
    fill(credit, R"(
        {"credit_key": ")" +
                     credit + R"(", "instalment_number": "0000002", "due_date": "20250315",
         "state": "1", "instalment_amount": "120.50"},
        {"credit_key": ")" +
                     credit + R"(", "instalment_number": "0000001", "due_date": "20250215",
         "state": "2", "instalment_amount": "100.00"},
        {"credit_key": "0001000012340100020003000406", "instalment_number": "0000001",
         "due_date": "20250215", "state": "1", "instalment_amount": "1.00"})");

    ASSERT_EQ(table_.count(), 2);
    EXPECT_EQ(common::view(row::kDueDate.in(table_.row(1))), "20250215");
    EXPECT_EQ(row::kStatus.in(table_.row(1))[0], '2');
    EXPECT_EQ(amount(1, row::due_amount(0)), "100.00");
    EXPECT_EQ(common::view(row::kDueDate.in(table_.row(2))), "20250315");
    EXPECT_EQ(common::view(row::kSecondDate.in(table_.row(2))), "00000000");
    EXPECT_EQ(amount(2, row::due_amount(0)), "120.50");
    EXPECT_EQ(amount(2, row::due_amount(15)), "0.00");
    EXPECT_EQ(amount(2, row::settled_amount(0)), "0.00");
}

// A credit with more instalments than the table has rows: the first 1,200 fill the table and
// the count is the credit's own, so the export can tell that rows were left out.
TEST_F(InstalmentComputations, CountAllInstalmentsOfTheCreditBeyondTheTable) {
    const std::string credit = "0001000012340100020003000405";
    constexpr int kInstalments = 1203;
    std::string records;
    for (int n = 1; n <= kInstalments; ++n)
        records += std::string(n == 1 ? "" : ",") + R"({"credit_key": ")" + credit +
                   R"(", "instalment_number": ")" + common::display::unsigned_text(n, 7) +
                   R"(", "due_date": "20250215", "state": "2", "instalment_amount": ")" +
                   std::to_string(n) + R"(.00"})";
    fill(credit, records);

    EXPECT_EQ(table_.count(), kInstalments);
    EXPECT_EQ(amount(layouts::InstalmentTable::kRows, row::due_amount(0)), "1200.00");
}

}  // namespace
}  // namespace coopmod::suite
