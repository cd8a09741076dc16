// Whole runs of FQMZT10A on small hand-made cooperatives, loaded into the suite's files: each
// row carries its own credit's and member's data, whatever credit came before it, and each
// amount reaches the reconciliation listings once.

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "common/display.h"
#include "exports/fqmzt10a/accounts.h"
#include "exports/fqmzt10a/columns.h"
#include "exports/fqmzt10a/run_fixture.h"
#include "suite/report_log.h"

namespace coopmod::exports::testing {
namespace {

using namespace fqmzt10a;
using common::Field;

const std::string kCoop = "0001";
const std::string kProduct = "0001";
const std::string kHolderA = "00000011";
const std::string kHolderB = "00000022";

// The credit key of a loan of product type "01": member code, product, serial, sequence, suffix.
std::string credit_key(const std::string& member, const std::string& sequence,
                       const std::string& subtype = kProduct) {
    return kCoop + member + "01" + subtype + "2024" + sequence + "01";
}

// A member whose status record "00001" admits document type "01" (regulator's digit "1").
json holder(const std::string& number, const std::string& street, const std::string& level1,
            const std::string& activity, const std::string& document_type = "01") {
    return {{"cooperative", kCoop},
            {"member_number", number},
            {"name_cooperative", kCoop},
            {"name", "HOLDER " + number},
            {"name_part_1", "HOLDER " + number},
            {"street", street},
            {"location_level_1", level1},
            {"document_type", document_type},
            {"document_number", number},
            {"status_number", "00001"},
            {"activity_code", activity}};
}

// A loan of the member, active unless a cancellation date is given.
json loan(const std::string& member, const std::string& sequence, const std::string& cancelled,
          const std::string& subtype = kProduct) {
    return {{"cooperative", kCoop},
            {"member_number", member},
            {"credit_status", cancelled == "00000000" ? "00" : "01"},
            {"product_type", "01"},
            {"product_subtype", subtype},
            {"loan_serial", "2024"},
            {"loan_sequence", sequence},
            {"loan_suffix", "01"},
            {"currency_code", "000"},
            {"instalment_count", "0012"},
            {"loan_amount", "1000.00"},
            {"disbursement_date", "20240105"},
            {"first_payment_date", "20240205"},
            {"instalment_frequency", "00000030"},
            {"maturity_date", "20260105"},
            {"cancellation_date", cancelled},
            {"balance", "600.00"},
            {"accrued_interest", "10.00"},
            {"overdue_interest", "2.00"},
            {"office_code", "001"},
            {"officer_code", "OF01"}};
}

json active_loan(const std::string& member, const std::string& sequence) {
    return loan(member, sequence, "00000000");
}

json cancelled_loan(const std::string& member, const std::string& sequence) {
    return loan(member, sequence, "20250201");
}

json product(const std::string& code, const std::string& capital, const std::string& receivable) {
    return {{"cooperative", kCoop},
            {"product_code", code},
            {"product_name", "CONSUMO " + code},
            {"capital_account", capital},
            {"interest_account", "510101"},
            {"suspended_interest_account", "810101"},
            {"receivable_account", receivable},
            {"regulator_credit_type", "B"},
            {"credit_type", "M"}};
}

json rating(const std::string& member, const std::string& date, const std::string& letter) {
    return {{"cooperative", kCoop},
            {"member_number", member},
            {"rating_date", date},
            {"rating_letter", letter}};
}

json instalment(const std::string& credit, int number, const std::string& due,
                const std::string& state) {
    return {{"credit_key", credit},
            {"instalment_number", common::display::unsigned_text(number, 7)},
            {"due_date", due},
            {"state", state},
            {"instalment_amount", "100.00"}};
}

json chart_account(const std::string& code, const std::string& name) {
    return {{"cooperative", kCoop}, {"account_code", code}, {"account_name", name}};
}

// What every credit of these cooperatives needs: its product (capital account 140101, or
// 140100 for product 010002, whose accounts name no sub-account), office, officer, member status
// record, credit type and the reconciled accounts.
json reference_records() {
    const std::string admitted = "01" + std::string(20, ' ') + "1";
    return {
        {"OCREA03", {product("010001", "140101", "140301"), product("010002", "140100", "140300")}},
        {"SCONA05", {{{"cooperative", kCoop}, {"office_code", "001"}, {"office_name", "CENTRAL"}}}},
        {"OCLIA19",
         {{{"cooperative", kCoop}, {"officer_code", "OF01"}, {"officer_name", "ROJAS ANA"}}}},
        {"OCLIA12",
         {{{"cooperative", kCoop},
           {"status_number", "00001"},
           {"member_status", "01"},
           {"document_type_table", admitted}}}},
        {"OCREA473",
         {{{"cooperative", kCoop}, {"credit_type_code", "M "}, {"credit_type_name", "MICRO"}}}},
        {"FCONA01",
         {chart_account("1401", "CREDITOS VIGENTES"), chart_account("140101", "CONSUMO VIGENTE"),
          chart_account("1403", "RENDIMIENTOS"), chart_account("140301", "RENDIMIENTOS CONSUMO")}},
    };
}

// The location of a member's level-1 code, and the activity of an activity code.
json location(const std::string& level1, const std::string& name) {
    return {{"location_key", kCoop + level1 + std::string(12, '0')}, {"location_name", name}};
}
json activity(const std::string& code, const std::string& description) {
    return {{"cooperative", kCoop}, {"activity_code", code}, {"description", description}};
}

// The report file of a period: its name for the month and year of the report date.
std::string report_file(const std::string& report_name, const std::string& report_date) {
    return report_name + "_" + report_date.substr(4, 2) + report_date.substr(0, 4) + "_   .txt";
}

class Fqmzt10aCooperativeTest : public Fqmzt10aRunFixture {
  protected:
    void SetUp() override {
        Fqmzt10aRunFixture::SetUp();
        data_ = reference_records();
    }

    void add(const std::string& routine, const json& record) { data_[routine].push_back(record); }

    // Loads what the test added and runs the program.
    void run_on_data() {
        load(data_);
        data_ = json::object();
        run10();
    }

    // The detail lines of a credit file of the run's period.
    std::vector<std::string> rows(const std::string& report_name) const {
        std::vector<std::string> all = lines(report_file(report_name, report_date_));
        if (!all.empty())
            all.erase(all.begin());
        return all;
    }

    // A column of a line of the layout.
    static std::string column(const LineLayout& layout, std::string text, std::size_t c) {
        return std::string{common::view(layout.column(Field{text.data(), text.size()}, c))};
    }

    // The ED01 column of the row of each credit, in run order.
    std::vector<std::string> ed01_column(Ed01 c) const {
        std::vector<std::string> out;
        for (const std::string& r : rows("BDC01(ED01)"))
            out.push_back(column(ed01_layout(), r, c));
        return out;
    }

    // The listing line whose first column starts with `head`, or "(none)".
    std::string listing_line(const std::string& report_name, const std::string& head) const {
        for (const std::string& l : lines(report_file(report_name, report_date_)))
            if (l.rfind(head, 0) == 0)
                return l;
        return "(none)";
    }

    json data_;
};

// An active credit that follows a cancelled credit of its member carries its own member's
// address, location code and activity. The program keeps its data from run to run: the first run
// ends on the cancelled credit of member B, whose active credit, paid out after that run's report
// date, is the second run's first credit (member A's is excluded by then).
TEST_F(Fqmzt10aCooperativeTest, ActiveCreditAfterACancelledCreditOfItsMemberBuildsItsMemberBlock) {
    add("OCLIA01", holder(kHolderA, "AV UNO 100", "0015", "A0111"));
    add("OCLIA01", holder(kHolderB, "JR DOS 200", "0020", "B0222"));
    add("OCLIA18", location("0015", "LIMA"));
    add("OCLIA18", location("0020", "CUSCO"));
    add("OCLIA07", activity("A0111", "AGRICULTURA"));
    add("OCLIA07", activity("B0222", "MINERIA"));
    add("OCREA38", active_loan(kHolderA, "0001"));
    json later = active_loan(kHolderB, "0002");
    later["disbursement_date"] = "20250601";
    add("OCREA38", later);
    add("OCREA38", cancelled_loan(kHolderB, "0003"));
    run_on_data();
    ASSERT_EQ(rows("BDC01(ED01)").size(), 1u);
    ASSERT_EQ(rows("BDC04(ED04)").size(), 1u);

    add("OCREA149", {{"credit_key", credit_key(kHolderA, "0001")}});
    period_start_ = "20250401";
    report_date_ = "20250630";
    due_date_ = "20250630";
    run_on_data();
    ASSERT_EQ(rows("BDC01(ED01)").size(), 1u);
    EXPECT_EQ(ed01_column(kCcl)[0], "      22");
    // Member A's address, location code and activity before: "AV UNO 100 LIMA", "      150000",
    // CIIU "A0111".
    EXPECT_EQ(common::trim_right(ed01_column(kDicl)[0]), "JR DOS 200 CUSCO");
    EXPECT_EQ(ed01_column(kUcl)[0], "      200000");
    EXPECT_EQ(common::trim_right(ed01_column(kCiiu)[0]), "B0222");
    EXPECT_EQ(lines(report_file("CIIU", report_date_)),
              (std::vector<std::string>{"B0222     |" + std::string("MINERIA") +
                                        std::string(73, ' ') + "|"}));
}

// A cancelled credit's rating search ends on the next member's first rating; the next member's
// active credit has its own rating on the report date ("E", digit 4), not the digit of the
// cancelled credit's member ("B", 1).
TEST_F(Fqmzt10aCooperativeTest, ActiveCreditIsRatedOnItsOwnRatingAfterACancelledCredit) {
    add("OCLIA01", holder(kHolderA, "AV UNO 100", "0015", "A0111"));
    add("OCLIA01", holder(kHolderB, "JR DOS 200", "0020", "B0222"));
    add("OCREA91", rating(kHolderA, "20241231", "B"));
    add("OCREA91", rating(kHolderB, "20250331", "E"));
    add("OCREA38", cancelled_loan(kHolderA, "0001"));
    add("OCREA38", active_loan(kHolderB, "0002"));
    run_on_data();
    ASSERT_EQ(rows("BDC04(ED04)").size(), 1u);
    EXPECT_EQ(column(ed04_layout(), rows("BDC04(ED04)")[0], kCCal), "    1");
    // Before: "  1" and "     1".
    EXPECT_EQ(ed01_column(kCal), (std::vector<std::string>{"  4"}));
    EXPECT_EQ(ed01_column(kCalint), (std::vector<std::string>{"     4"}));
}

// A member none of whose document types the status record admits has no document number in
// either credits file, whatever member came before (before: the previous member's "00000011").
struct DocumentCase {
    const char* name;
    bool cancelled;
};

class Fqmzt10aDocumentTest : public Fqmzt10aCooperativeTest,
                             public ::testing::WithParamInterface<DocumentCase> {};

TEST_P(Fqmzt10aDocumentTest, MemberWithoutAnAdmittedDocumentHasNoDocumentNumber) {
    add("OCLIA01", holder(kHolderA, "AV UNO 100", "0015", "A0111"));
    // Neither of its two document types is admitted (a blank one would match a blank entry).
    json unadmitted = holder(kHolderB, "JR DOS 200", "0020", "B0222", "99");
    unadmitted["second_document_type"] = "98";
    unadmitted["second_document_number"] = "99999999";
    add("OCLIA01", unadmitted);
    add("OCREA38", active_loan(kHolderA, "0001"));
    add("OCREA38",
        GetParam().cancelled ? cancelled_loan(kHolderB, "0002") : active_loan(kHolderB, "0002"));
    run_on_data();
    const std::vector<std::string> nid = ed01_column(kNid);
    ASSERT_FALSE(nid.empty());
    EXPECT_EQ(nid[0], " 00000011" + std::string(10, ' '));
    if (GetParam().cancelled) {
        const std::vector<std::string> ed04 = rows("BDC04(ED04)");
        ASSERT_EQ(ed04.size(), 1u);
        EXPECT_EQ(column(ed04_layout(), ed04[0], kCTid), "    0");
        EXPECT_EQ(column(ed04_layout(), ed04[0], kCNid), std::string(18, ' '));
    } else {
        ASSERT_EQ(nid.size(), 2u);
        EXPECT_EQ(ed01_column(kTid)[1], "0  ");
        EXPECT_EQ(nid[1], std::string(19, ' '));
    }
}

INSTANTIATE_TEST_SUITE_P(Branches, Fqmzt10aDocumentTest,
                         ::testing::Values(DocumentCase{"Active", false},
                                           DocumentCase{"Cancelled", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A credit without a provision link has none: its interest is current (SIN with the product's
// interest account) and CC01MC gets nothing of it, also after a credit whose link has suspended
// interest and classification "B", and on the first credit of a run.
struct ProvisionCase {
    const char* name;
    bool linked_credit_first;
    // CC01MC's line of credit type MICRO, classification CPP.
    const char* annex_line;
};

class Fqmzt10aProvisionTest : public Fqmzt10aCooperativeTest,
                              public ::testing::WithParamInterface<ProvisionCase> {};

TEST_P(Fqmzt10aProvisionTest, CreditWithoutAProvisionLinkHasCurrentInterestAndNoAnnexAmount) {
    add("OCLIA01", holder(kHolderA, "AV UNO 100", "0015", "A0111"));
    add("OCLIA01", holder(kHolderB, "JR DOS 200", "0020", "B0222"));
    if (GetParam().linked_credit_first) {
        add("OCREA38", active_loan(kHolderA, "0001"));
        add("OCREA93", {{"provision_head", "HEAD"},
                        {"provision_date", "20250331"},
                        {"provision_tail", "TAIL"},
                        {"credit_key", credit_key(kHolderA, "0001")},
                        {"classification", "B"},
                        {"suspended_interest", "3.00"}});
        add("OCREA147", {{"provision_head", "HEAD"},
                         {"provision_date", "20250331"},
                         {"provision_tail", "TAIL"},
                         {"class_b_part_1", "10.00"}});
    }
    add("OCREA38", active_loan(kHolderB, "0002"));
    run_on_data();
    const std::vector<std::string> sin = ed01_column(kSin);
    ASSERT_FALSE(sin.empty());
    // Before, the credit without a link had its interest suspended: SIS "12.00", CCSIS
    // "8101010000".
    EXPECT_EQ(sin.back(), "           12.00");
    EXPECT_EQ(ed01_column(kCcin).back(), "5101010000");
    EXPECT_EQ(ed01_column(kSis).back(), kZeroAmountText);
    EXPECT_EQ(ed01_column(kCcsis).back(), std::string(10, ' '));
    EXPECT_EQ(listing_line("CC01MC", "MICRO" + std::string(25, ' ') + "|CPP "),
              std::string("MICRO") + std::string(25, ' ') + "|CPP" + std::string(27, ' ') + "|" +
                  GetParam().annex_line + std::string(60, ' ') + "|");
}

// Before, the second case read "20.00" and "1200.00": the linked credit's provision again and
// the second credit's balance under the first credit's classification.
INSTANTIATE_TEST_SUITE_P(
    Runs, Fqmzt10aProvisionTest,
    ::testing::Values(ProvisionCase{"FirstCreditOfTheRun", false,
                                    "            0.00|            0.00|            0.00|"},
                      ProvisionCase{"AfterALinkedCredit", true,
                                    "           10.00|          600.00|          590.00|"}),
    [](const auto& info) { return std::string(info.param.name); });

// A refinanced credit without overdue capital takes its interest account from the refinanced
// product (5124010000), not the overdue-interest account of an earlier credit's overdue record.
TEST_F(Fqmzt10aCooperativeTest, RefinancedCreditWithoutOverdueCapitalTakesTheRefinancedAccount) {
    add("OCLIA01", holder(kHolderA, "AV UNO 100", "0015", "A0111"));
    add("OCLIA01", holder(kHolderB, "JR DOS 200", "0020", "B0222"));
    json overdue = active_loan(kHolderA, "0001");
    overdue["overdue_capital"] = "50.00";
    add("OCREA38", overdue);
    add("OCREA70", {{"credit_key", credit_key(kHolderA, "0001")},
                    {"overdue_capital_account", "511401"},
                    {"overdue_interest_account", "511401"}});
    add("OCREA38", active_loan(kHolderB, "0002"));
    add("OCREA105", {{"credit_key", credit_key(kHolderB, "0002")}});
    add("OCREA05", {{"product_key", kCoop + "010001"},
                    {"refinanced_capital_account", "142101"},
                    {"refinanced_interest_account", "512401"}});
    run_on_data();
    EXPECT_EQ(ed01_column(kCccve), (std::vector<std::string>{"5114010000", std::string(10, ' ')}));
    EXPECT_EQ(ed01_column(kMdcr)[1], "Refinanciado" + std::string(13, ' '));
    // Before: "5114010000".
    EXPECT_EQ(ed01_column(kCcin)[1], "5124010000");
}

// An account whose characters 5-6 are "00" names no sub-account: its group gets the amount
// once, both from the ED01 columns (KVI, group first) and from the interest receivable (PCI,
// sub-account first).
TEST_F(Fqmzt10aCooperativeTest, AccountWithoutASubAccountGetsTheAmountOnce) {
    add("OCLIA01", holder(kHolderA, "AV UNO 100", "0015", "A0111"));
    json credit = loan(kHolderA, "0001", "00000000", "0002");
    credit["balance"] = "175.15";
    add("OCREA38", credit);
    add("OCREA92", {{"credit_key", credit_key(kHolderA, "0001", "0002")}, {"receivable", "20.00"}});
    run_on_data();
    EXPECT_EQ(ed01_column(kCccvi), (std::vector<std::string>{"1401000000"}));
    const struct {
        const char* account;
        const char* ed01;  // before: twice as much
    } cases[] = {{"1401000000", "          175.15"}, {"1403000000", "           20.00"}};
    const LineLayout& listing = cc01bc_layout();
    for (const auto& c : cases) {
        const std::string l = listing_line("CC01BC", c.account);
        ASSERT_NE(l, "(none)") << c.account;
        EXPECT_EQ(column(listing, l, 3), c.ed01) << c.account;
    }
}

// A pending instalment without a second date counts no days for DAKR (before: "9982", the
// days from a year 0); DAK counts from its due date.
TEST_F(Fqmzt10aCooperativeTest, PendingInstalmentWithoutASecondDateLeavesDakrAtZero) {
    add("OCLIA01", holder(kHolderA, "AV UNO 100", "0015", "A0111"));
    add("OCREA38", active_loan(kHolderA, "0001"));
    add("OCREA48", instalment(credit_key(kHolderA, "0001"), 1, "20250215", "1"));
    run_on_data();
    EXPECT_EQ(ed01_column(kDak), (std::vector<std::string>{"  44"}));
    EXPECT_EQ(ed01_column(kDakr), (std::vector<std::string>{"   0"}));
    EXPECT_EQ(ed01_column(kFvep), (std::vector<std::string>{"15/02/2025"}));
}

// A cancelled instalment without a settling movement has no settlement form, also after an
// instalment settled in form 1 (before: "      1").
TEST_F(Fqmzt10aCooperativeTest, CancelledInstalmentWithoutASettlementHasNoSettlementForm) {
    add("OCLIA01", holder(kHolderA, "AV UNO 100", "0015", "A0111"));
    add("OCREA38", cancelled_loan(kHolderA, "0001"));
    const std::string key = credit_key(kHolderA, "0001");
    add("OCREA48", instalment(key, 1, "20250110", "2"));
    add("OCREA48", instalment(key, 2, "20250210", "2"));
    add("OCREA58", {{"credit_key", key},
                    {"movement_date", "20250110"},
                    {"movement_type", "08"},
                    {"due_date", "20250110"},
                    {"active_flag", "1"},
                    {"settlement_kind", "3"},
                    {"component_0", "100.00"}});
    run_on_data();
    std::vector<std::string> forms;
    for (const std::string& r : rows("BDC02-B(ED02-B)"))
        forms.push_back(column(ed02b_layout(), r, kBFocan));
    EXPECT_EQ(forms, (std::vector<std::string>{"      1", "      0"}));
}

// A credit with more instalments than the instalment table holds: its first 1,200 are listed,
// the run goes on, and the report log and standard error name the credit and the rows left out.
TEST_F(Fqmzt10aCooperativeTest, InstalmentsBeyondTheTableAreReportedAndTheRunGoesOn) {
    add("OCLIA01", holder(kHolderA, "AV UNO 100", "0015", "A0111"));
    add("OCLIA01", holder(kHolderB, "JR DOS 200", "0020", "B0222"));
    add("OCREA38", active_loan(kHolderA, "0001"));
    add("OCREA38", active_loan(kHolderB, "0002"));
    const std::string key = credit_key(kHolderA, "0001");
    for (int n = 1; n <= 1203; ++n)
        add("OCREA48", instalment(key, n, "20240101", "2"));
    add("OCREA48", instalment(credit_key(kHolderB, "0002"), 1, "20240101", "2"));
    ::testing::internal::CaptureStderr();
    run_on_data();
    const std::string err = ::testing::internal::GetCapturedStderr();

    const std::string notice = "AVISO FQMZT10A: credit " + key +
                               ": 3 of its 1203 instalment rows left out, the table holds 1200";
    EXPECT_NE(err.find(notice), std::string::npos) << err;
    std::ifstream log(*rt_->paths().map(suite::kReportLogFile));
    std::stringstream text;
    text << log.rdbuf();
    std::vector<std::string> entries;
    for (std::string l; std::getline(text, l);)
        if (l.find("AVISO") != std::string::npos)
            entries.push_back(l);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_NE(entries[0].find(notice), std::string::npos) << entries[0];

    EXPECT_EQ(rows("BDC01(ED01)").size(), 2u);
    const std::vector<std::string> instalments = rows("BDC02-A(ED02-A)");
    ASSERT_EQ(instalments.size(), 1201u);
    EXPECT_EQ(column(ed02a_layout(), instalments[1199], kANcuo), "1200");
    EXPECT_EQ(column(ed02a_layout(), instalments[1200], kACcl), "      22");
    EXPECT_EQ(common::view(ctx().message_number()), "000000000");
}

}  // namespace
}  // namespace coopmod::exports::testing
