#include "exports/fqmzt10a/program.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "common/packed.h"
#include "exports/export_fixture.h"
#include "exports/export_names.h"
#include "exports/fqmzt10a/accounts.h"
#include "exports/fqmzt10a/annex.h"
#include "exports/fqmzt10a/catalogs.h"
#include "exports/fqmzt10a/run.h"
#include "exports/fqmzt10a/run_fixture.h"
#include "exports/fqmzt10a/snapshot.h"

namespace coopmod::exports::testing {
namespace {

using fqmzt10a::Fqmzt10aRun;

std::string pad(const std::string& text, std::size_t width) {
    return text + std::string(width - text.size(), ' ');
}

// A title line from (title, width) pairs.
std::string titles(std::initializer_list<std::pair<std::string, std::size_t>> columns) {
    std::string out;
    for (const auto& [t, w] : columns)
        out += pad(t, w) + "|";
    return out;
}

// A line from its column texts, each already in its width.
std::string line(std::initializer_list<std::string> columns) {
    std::string out;
    for (const std::string& c : columns)
        out += c + "|";
    return out;
}

const std::string kZero = "            0.00";
const std::string kRemarks(60, ' ');

// The run's data apart from the step under test: its files under names of the test.
class StepRun final : public Fqmzt10aRun {
  public:
    void run(runtime::Runtime&, runtime::Args) override {}
};

json chart_account(const std::string& coop, const std::string& code, const std::string& name) {
    return {{"cooperative", coop}, {"account_code", code}, {"account_name", name}};
}

json balance(const std::string& code, json amounts) {
    json b = {{"cooperative", "0001"},
              {"period", "000000"},
              {"account_code", code},
              {"subledger", "0000000"}};
    b.update(amounts);
    return b;
}

// Chart of accounts and balances: groups 1401 (with sub-account 05, fed by 140105 and 142105)
// and 2901; 1402 is not reconciled; 1405 has a balance but no account.
json accounting() {
    return {
        {"FCONA01",
         {chart_account("0001", "1401", "CREDITOS VIGENTES"),
          chart_account("0001", "140105", "CONSUMO VIGENTE"),
          chart_account("0001", "142105", "CONSUMO REFINANCIADO"),
          chart_account("0001", "1402", "OTRA CUENTA"),
          chart_account("0001", "2901", "PROVISIONES"),
          chart_account("0002", "1403", "OTRA COOPERATIVA")}},
        {"FCONA03",
         {balance("140105", {{"opening_first", "100.00"},
                             {"opening_second", "1100.00"},
                             {"month_01_second", "200.00"},
                             {"month_02_first", "50.00"},
                             {"month_03_second", "25.00"},
                             {"month_04_second", "9999.00"}}),
          balance("1401", {{"opening_second", "500.00"}}),
          balance("1402", {{"opening_second", "700.00"}}),
          balance("1405", {{"opening_second", "800.00"}}),
          balance("2901", {{"opening_first", "2000.00"}, {"opening_second", "1000.00"}})}},
        {"OCREA473",
         {{{"cooperative", "0001"}, {"credit_type_code", "M "}, {"credit_type_name", "MICRO"}},
          {{"cooperative", "0001"}, {"credit_type_code", "C "}, {"credit_type_name", "CONSUMO"}},
          {{"cooperative", "0002"}, {"credit_type_code", "C "}, {"credit_type_name", "OTRA"}}}},
    };
}

class Fqmzt10aStepTest : public ExportFixture {
  protected:
    void SetUp() override {
        ExportFixture::SetUp();
        run_.context = ctx_.bytes();
        run_.period_start = period_start_;
        run_.report_date = report_date_;
        run_.due_date = report_date_;
    }

    void create(filehandler::IndexedFile& f, const std::string& name) {
        f.assign(temp_name('C', name, 46));
        ASSERT_TRUE(f.create(*rt_).ok());
    }
    void create(filehandler::LineFile& f, const std::string& name) {
        f.assign(export_name('C', name, 40));
        ASSERT_TRUE(f.open_output(*rt_).ok());
    }

    // Adds an amount to a field of a work-file record, as the credits do.
    void add(filehandler::IndexedFile& f, const std::string& key,
             const suite::layouts::FieldSpec& field, common::Decimal value) {
        ASSERT_TRUE(f.read_key(*rt_, key).ok()) << key;
        common::packed::write_decimal(field.in(f.record()), value, 2);
        ASSERT_TRUE(f.rewrite(*rt_).ok());
    }

    std::string period_start_ = "20250101";
    std::string report_date_ = "20250331";
    StepRun run_;
};

// Loans of the period test (sequence numbers 0001 to 0008).
json snapshot_loans() {
    auto loan = [](const std::string& seq, const std::string& status, const std::string& paid,
                   const std::string& cancelled) {
        return json{{"cooperative", "0001"},     {"member_number", "00000012"},
                    {"credit_status", status},   {"product_type", "01"},
                    {"product_subtype", "0001"}, {"loan_serial", "2024"},
                    {"loan_sequence", seq},      {"loan_suffix", "01"},
                    {"disbursement_date", paid}, {"cancellation_date", cancelled},
                    {"currency_code", "000"}};
    };
    json other = loan("0001", "00", "20240101", "00000000");
    other["cooperative"] = "0002";
    return {{"OCREA38",
             {loan("0001", "00", "20250331", "00000000"),  // paid on the report date: taken
              loan("0002", "00", "20250401", "00000000"),  // paid the day after: skipped
              loan("0003", "01", "20240101", "20250101"),  // cancelled on the period start
              loan("0004", "01", "20240101", "20241231"),  // cancelled the day before
              loan("0005", "00", "20240101", "20241130"),  // active, old cancellation date
              loan("0006", "02", "20240101", "00000000"),  // cancelled without a date
              loan("0007", "00", "20240101", "00000000"),  // excluded
              loan("0008", "00", "20240101", "00000000"),  // taken
              other}},
            {"OCREA149", {{{"credit_key", "0001000000120100012024000701"}}}}};
}

std::vector<std::string> snapshot_sequences(filehandler::LineFile& f, runtime::Runtime& rt) {
    std::vector<std::string> out;
    EXPECT_TRUE(f.open_input(rt).ok());
    while (f.read_next(rt).ok())
        out.emplace_back(common::view(f.record().subspan(24, 4)));
    f.close(rt);
    return out;
}

TEST_F(Fqmzt10aStepTest, SnapshotKeepsTheLoansOfThePeriodThatAreNotExcluded) {
    load(snapshot_loans());
    filehandler::LineFile& f = run_.files.ocrea38;
    f.assign(temp_name('C', "TESTA38.txt", 45));
    f.open_output(*rt_);
    fqmzt10a::SnapshotAreas areas;
    fqmzt10a::extract_snapshot(*rt_, run_, areas);
    f.close(*rt_);
    // In the loan routine's key order, where the credit status comes before the sequence.
    EXPECT_EQ(snapshot_sequences(f, *rt_),
              (std::vector<std::string>{"0001", "0005", "0008", "0003"}));
}

TEST_F(Fqmzt10aStepTest, FailedExclusionLookupEndsTheSnapshot) {
    load(snapshot_loans());
    intercept("OCREA149", [](runtime::Args, int call) -> std::optional<std::string> {
        if (call == 3)
            return "0000099";
        return std::nullopt;
    });
    filehandler::LineFile& f = run_.files.ocrea38;
    f.assign(temp_name('C', "TESTA38.txt", 45));
    f.open_output(*rt_);
    fqmzt10a::SnapshotAreas areas;
    fqmzt10a::extract_snapshot(*rt_, run_, areas);
    f.close(*rt_);
    // The third lookup is loan 0007's; 0008 and 0003 come after it.
    EXPECT_EQ(snapshot_sequences(f, *rt_), (std::vector<std::string>{"0001", "0005"}));
}

TEST_F(Fqmzt10aStepTest, AccountListingSetsBalancesAgainstTheEd01Amounts) {
    load(accounting());
    create(run_.files.cc01bc_i, "TESTCC01BCI.dat");
    create(run_.files.cc01bc, "TESTCC01BC.txt");
    fqmzt10a::AccountAreas areas;
    fqmzt10a::fill_account_work(*rt_, run_, areas);
    namespace work = fqmzt10a::account_work;
    add(run_.files.cc01bc_i, "1401050000", work::kEd01Amount, {120000, 2});
    add(run_.files.cc01bc_i, "2901000000", work::kEd01Amount, {90000, 2});
    fqmzt10a::write_account_listing(*rt_, run_);
    run_.files.cc01bc.close(*rt_);
    // 1401: 500.00 from its own balance and 1175.00 from 140105 (second total 1100 + 200 + 25,
    // first total 100 + 50; April is past the report month). 2901: 1000 - 2000.
    EXPECT_EQ(lines("TESTCC01BC.txt"),
              (std::vector<std::string>{
                  line({pad("1401000000", 20), pad("CREDITOS VIGENTES", 40), "         1675.00",
                        kZero, "        -1675.00", kRemarks}),
                  line({pad("1401050000", 20), pad("CONSUMO VIGENTE", 40), "         1175.00",
                        "         1200.00", "           25.00", kRemarks}),
                  line({pad("2901000000", 20), pad("PROVISIONES", 40), "        -1000.00",
                        "          900.00", "         -100.00", kRemarks}),
              }));
}

TEST_F(Fqmzt10aStepTest, AMonthBeyondThirteenAddsTheThirteenPairsOnly) {
    load(accounting());
    report_date_ = "20251501";
    run_.report_date = report_date_;
    create(run_.files.cc01bc_i, "TESTCC01BCI.dat");
    fqmzt10a::AccountAreas areas;
    fqmzt10a::fill_account_work(*rt_, run_, areas);
    namespace work = fqmzt10a::account_work;
    ASSERT_TRUE(run_.files.cc01bc_i.read_key(*rt_, "1401050000").ok());
    // 1100 + 200 + 25 + 9999 less 100 + 50: every pair of 140105 is in the first four.
    EXPECT_EQ(common::packed::read_decimal(work::kBalance.in(run_.files.cc01bc_i.record()), 2),
              common::Decimal(1117400, 2));
}

TEST_F(Fqmzt10aStepTest, AnnexListingGivesFiveLinesPerCreditType) {
    load(accounting());
    create(run_.files.cc01mc_i, "TESTCC01MCI.dat");
    create(run_.files.cc01mc, "TESTCC01MC.txt");
    fqmzt10a::AnnexAreas areas;
    fqmzt10a::fill_annex_work(*rt_, run_, areas);
    namespace work = fqmzt10a::annex_work;
    add(run_.files.cc01mc_i, "C   ", work::provision_amount(1), {20000, 2});
    add(run_.files.cc01mc_i, "C   ", work::ed01_amount(1), {15000, 2});
    fqmzt10a::write_annex_listing(*rt_, run_);
    run_.files.cc01mc.close(*rt_);
    auto zero_line = [](const std::string& type, const std::string& cls) {
        return line({pad(type, 30), pad(cls, 30), kZero, kZero, kZero, kRemarks});
    };
    EXPECT_EQ(lines("TESTCC01MC.txt"),
              (std::vector<std::string>{
                  zero_line("CONSUMO", "Normal"),
                  line({pad("CONSUMO", 30), pad("CPP", 30), "          200.00", "          150.00",
                        "          -50.00", kRemarks}),
                  zero_line("CONSUMO", "Deficiente"),
                  zero_line("CONSUMO", "Dudoso"),
                  zero_line("CONSUMO", "Perdida"),
                  zero_line("MICRO", "Normal"),
                  zero_line("MICRO", "CPP"),
                  zero_line("MICRO", "Deficiente"),
                  zero_line("MICRO", "Dudoso"),
                  zero_line("MICRO", "Perdida"),
              }));
}

TEST_F(Fqmzt10aStepTest, EmptyWorkFilesGiveEmptyListings) {
    create(run_.files.cc01bc_i, "TESTCC01BCI.dat");
    create(run_.files.cc01bc, "TESTCC01BC.txt");
    create(run_.files.cc01mc_i, "TESTCC01MCI.dat");
    create(run_.files.cc01mc, "TESTCC01MC.txt");
    fqmzt10a::write_account_listing(*rt_, run_);
    fqmzt10a::write_annex_listing(*rt_, run_);
    run_.files.cc01bc.close(*rt_);
    run_.files.cc01mc.close(*rt_);
    EXPECT_EQ(file("TESTCC01BC.txt"), "");
    EXPECT_EQ(file("TESTCC01MC.txt"), "");
}

TEST_F(Fqmzt10aStepTest, CatalogsListEachCodeOnceInCodeOrder) {
    fqmzt10a::RunFiles& f = run_.files;
    create(f.ciiu_i, "TESTCIIU.dat");
    create(f.oficinas_i, "TESTOFIC.dat");
    create(f.sectoristas_i, "TESTSECT.dat");
    create(f.ciiu, "TESTCIIU.txt");
    create(f.oficinas, "TESTOFICINAS.txt");
    create(f.sectoristas, "TESTSECTORISTAS.txt");
    auto entry = [&](filehandler::IndexedFile& file, const std::string& key,
                     const std::string& text) {
        common::move_text(file.record(), key + text);
        return file.write(*rt_);
    };
    EXPECT_TRUE(entry(f.ciiu_i, "0112000   ", "CULTIVO DE ARROZ").ok());
    EXPECT_TRUE(entry(f.ciiu_i, "0111000   ", "CEREALES").ok());
    // A second credit with the same code keeps the first text.
    EXPECT_EQ(entry(f.ciiu_i, "0111000   ", "OTRO TEXTO").text(), "22");
    entry(f.oficinas_i, "00000012", "AGENCIA NORTE");
    entry(f.oficinas_i, "00000001", "AGENCIA CENTRAL");
    entry(f.sectoristas_i, "OF 02 LIMA", "ROJAS ANA");
    fqmzt10a::write_catalogs(*rt_, run_);
    f.ciiu.close(*rt_);
    f.oficinas.close(*rt_);
    f.sectoristas.close(*rt_);
    EXPECT_EQ(lines("TESTCIIU.txt"),
              (std::vector<std::string>{line({"0111000   ", pad("CEREALES", 80)}),
                                        line({"0112000   ", pad("CULTIVO DE ARROZ", 80)})}));
    EXPECT_EQ(lines("TESTOFICINAS.txt"),
              (std::vector<std::string>{line({"       1", pad("AGENCIA CENTRAL", 30)}),
                                        line({"      12", pad("AGENCIA NORTE", 30)})}));
    EXPECT_EQ(lines("TESTSECTORISTAS.txt"),
              (std::vector<std::string>{line({"OF 02 LIMA", pad("ROJAS ANA", 40)})}));
}

// Whole runs of the program.
class Fqmzt10aTest : public Fqmzt10aRunFixture {
  protected:
    void SetUp() override {
        Fqmzt10aRunFixture::SetUp();
        common::move_text(ctx().user_code(), "USER01");
        common::move_text(ctx().process_date(), "20250415");
        common::move_text(ctx().second_date(), "20250416");
    }

    // Consecutive calls of one name counted once.
    std::vector<std::string> call_order() const {
        std::vector<std::string> out;
        for (const std::string& e : events())
            if (out.empty() || out.back() != e)
                out.push_back(e);
        return out;
    }

    bool temp_folder_empty() const {
        const auto dir = root_.path() / "C" / "kelu" / "sistemas" / "temp";
        return !std::filesystem::exists(dir) || std::filesystem::is_empty(dir);
    }

    void expect_end_of_run() {
        EXPECT_EQ(common::view(ctx().process_date()), "20250415");
        EXPECT_EQ(common::view(ctx().second_date()), "20250416");
        EXPECT_TRUE(temp_folder_empty());
        const auto closes = calls_of("OCREA147");
        ASSERT_FALSE(closes.empty());
        const auto& last = closes.back();
        EXPECT_EQ(last[1], "00001");
        EXPECT_EQ(last[last.size() - 2], "9999");
        EXPECT_EQ(last.back(), "000");
        EXPECT_EQ(events().back(), "OCREA147");
    }
};

const std::string kBdc01 = "BDC01(ED01)_032025_   .txt";
const std::string kBdc02a = "BDC02-A(ED02-A)_032025_   .txt";
const std::string kBdc02b = "BDC02-B(ED02-B)_032025_   .txt";
const std::string kBdc03 = "BDC03(ED03)_032025_   .txt";
const std::string kBdc04 = "BDC04(ED04)_032025_   .txt";
const std::string kCc01bc = "CC01BC_032025_   .txt";
const std::string kCc01mc = "CC01MC_032025_   .txt";
const std::string kCiiu = "CIIU_032025_   .txt";
const std::string kOficinas = "OFICINAS_032025_   .txt";
const std::string kSectoristas = "SECTORISTAS_032025_   .txt";

const std::string kBdc03Title = titles(
    {{"CODGR", 18},  {"TGR", 40},  {"CGR", 40},   {"COBGR", 5},  {"FCONS", 10}, {"NCR", 4},
     {"CCL", 8},     {"NCL", 160}, {"NRCL", 4},   {"CCLQGR", 8}, {"CGR", 16},   {"PON", 15},
     {"FVEPOL", 10}, {"MONGR", 5}, {"VCONS", 16}, {"FUVAL", 10}, {"REPEV", 40}, {"VCOM", 16},
     {"VREA", 16},   {"CC", 10},   {"VBC", 16},   {"VANX", 16},  {"IGRC", 4},   {"RGPRF", 10}});
const std::string kBdc02aTitle = titles({{"CCL", 8},
                                         {"CCR", 20},
                                         {"NCUO", 4},
                                         {"MON", 3},
                                         {"MORG", 16},
                                         {"MCUO", 16},
                                         {"SKCR", 16},
                                         {"SIC", 16},
                                         {"SCOM", 16},
                                         {"SIM", 16},
                                         {"FVEP", 10},
                                         {"FCAN", 10},
                                         {"DAKC", 4},
                                         {"FOCAN", 5}});
const std::string kBdc02bTitle = titles({{"CCL_C", 8},
                                         {"CCR_C", 20},
                                         {"NCUO_C", 6},
                                         {"MON_C", 5},
                                         {"MORG_C", 16},
                                         {"MCUO_C", 16},
                                         {"SIC_C", 16},
                                         {"SCOM_C", 16},
                                         {"SIM_C", 16},
                                         {"FVEP_C", 10},
                                         {"FCK_C", 10},
                                         {"DAKC_C", 6},
                                         {"FOCAN_C", 7}});
const std::string kBdc04Title = titles({{"CCL_C", 8},
                                        {"NCL_C", 160},
                                        {"TID_C", 5},
                                        {"NID_C", 18},
                                        {"CCR_C", 20},
                                        {"MON_C", 5},
                                        {"MORG_C", 16},
                                        {"NCPR_C", 6},
                                        {"FOT_C", 10},
                                        {"FCAN_C", 10},
                                        {"MCPA_C", 6},
                                        {"MCK_C", 16},
                                        {"MCT_C", 16},
                                        {"CAL_C", 5},
                                        {"DAAC_C", 6},
                                        {"DAK_C", 5}});
const std::string kCc01bcTitle = titles({{"Codigo de Cuenta", 20},
                                         {"Nombre de Cuenta", 40},
                                         {"Balance", 16},
                                         {"ED01", 16},
                                         {"DIferencia", 16},
                                         {"Observaciones", 60}});
const std::string kCc01mcTitle = titles({{"Tipo de Credito", 30},
                                         {"Clasificaciones", 30},
                                         {"Anexo 5", 16},
                                         {"ED01", 16},
                                         {"Diferencia", 16},
                                         {"Observaciones", 60}});

std::vector<std::string> annex_zero_lines() {
    std::vector<std::string> out;
    for (const char* type : {"CONSUMO", "MICRO"})
        for (const char* cls : {"Normal", "CPP", "Deficiente", "Dudoso", "Perdida"})
            out.push_back(line({pad(type, 30), pad(cls, 30), kZero, kZero, kZero, kRemarks}));
    return out;
}

TEST_F(Fqmzt10aTest, RunWithoutCreditsWritesTitlesListingsAndEmptyCatalogs) {
    load(accounting());
    run10();

    const std::vector<std::string> bdc01 = lines(kBdc01);
    ASSERT_EQ(bdc01.size(), 1u);
    EXPECT_EQ(bdc01[0].size(), 1150u);
    EXPECT_EQ(bdc01[0].substr(0, 41), "CCL     |TID|NID                |NCL     ");
    EXPECT_EQ(bdc01[0].substr(1150 - 17), "FUK       |NRPRG|");
    EXPECT_EQ(lines(kBdc02a), (std::vector<std::string>{kBdc02aTitle}));
    EXPECT_EQ(lines(kBdc02b), (std::vector<std::string>{kBdc02bTitle}));
    EXPECT_EQ(lines(kBdc03), (std::vector<std::string>{kBdc03Title}));
    EXPECT_EQ(lines(kBdc04), (std::vector<std::string>{kBdc04Title}));
    const std::vector<std::string> cc01bc = lines(kCc01bc);
    ASSERT_EQ(cc01bc.size(), 4u);
    EXPECT_EQ(cc01bc[0], kCc01bcTitle);
    EXPECT_EQ(cc01bc[3], line({pad("2901000000", 20), pad("PROVISIONES", 40), "        -1000.00",
                               kZero, "        -1000.00", kRemarks}));
    std::vector<std::string> cc01mc{kCc01mcTitle};
    for (const std::string& l : annex_zero_lines())
        cc01mc.push_back(l);
    EXPECT_EQ(lines(kCc01mc), cc01mc);
    EXPECT_EQ(file(kCiiu), "");
    EXPECT_EQ(file(kOficinas), "");
    EXPECT_EQ(file(kSectoristas), "");

    EXPECT_EQ(names_[0], "C:\\kelu\\exportar\\BDC01(ED01)_03202");
    EXPECT_EQ(names_[1], "C:\\kelu\\exportar\\BDC02-A(ED02-A)_03");
    EXPECT_EQ(names_[5], "C:\\kelu\\exportar\\CC01BC_032025_   .");
    EXPECT_EQ(names_[6], "C:\\kelu\\exportar\\CC01MC_032025_   .");
    EXPECT_EQ(common::view(ctx().process_name()), pad("FQMZT10A", 80));
    expect_end_of_run();

    EXPECT_EQ(call_order(),
              (std::vector<std::string>{"FQMZT10A", "load odbcrw32", "OCREA473", "OCREA38",
                                        "FCONA01", "FCONA03", "ocrer293", "Sconr974", "Smena04",
                                        "CBL_DELETE_FILE", "OCREA147"}));
    // The snapshot file, then each indexed work file's data and index parts.
    EXPECT_EQ(calls_of("CBL_DELETE_FILE").size(), 11u);
    const auto log = calls_of("Smena04");
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0][1], "00002");
    EXPECT_EQ(log[0][2].substr(262, 20), pad("Fqmzt10a", 20));
    EXPECT_EQ(log[0][2].substr(303, 21), std::string(21, '0'));
    EXPECT_EQ(log[0].back(), "000");
    // The suite routines of the run release their locks.
    EXPECT_EQ(calls_of("OCREA38")[0].back(), "00r");
}

TEST_F(Fqmzt10aTest, SecondRunStartsFromTheFirstRunsData) {
    load(accounting());
    run10();
    run10();
    const auto log = calls_of("Smena04");
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0][2].substr(262, 20), pad("Fqmzt10a", 20));
    EXPECT_EQ(log[0][2].substr(303, 21), std::string(21, '0'));
    EXPECT_EQ(calls_of("OCREA473")[0].back(), "00r");
    EXPECT_EQ(lines(kBdc03), (std::vector<std::string>{kBdc03Title}));
    expect_end_of_run();
}

TEST_F(Fqmzt10aTest, ErrorFlagAfterTheSnapshotEndsTheRunBeforeAnyTitle) {
    load(accounting());
    intercept("OCREA38", [](runtime::Args args, int) -> std::optional<std::string> {
        args[0][2122] = '1';
        return std::nullopt;
    });
    run10();
    EXPECT_EQ(file(kBdc01), "");
    EXPECT_EQ(file(kBdc03), "");
    EXPECT_EQ(file(kCc01bc), "");
    EXPECT_EQ(lines(kCc01mc), annex_zero_lines());
    EXPECT_TRUE(calls_of("ocrer293").empty());
    EXPECT_TRUE(calls_of("FCONA01").empty());
    EXPECT_EQ(calls_of("Smena04").size(), 1u);
    expect_end_of_run();
}

TEST_F(Fqmzt10aTest, MissingMemberStopsTheRunWithItsMessage) {
    load(accounting());
    load({{"OCREA38",
           {{{"cooperative", "0001"},
             {"member_number", "00000099"},
             {"credit_status", "00"},
             {"product_type", "01"},
             {"product_subtype", "0001"},
             {"loan_serial", "2024"},
             {"loan_sequence", "0001"},
             {"loan_suffix", "01"},
             {"disbursement_date", "20240105"},
             {"currency_code", "000"},
             {"office_code", "001"}}}}});
    // Neither the credit's state nor its member is found.
    for (const char* routine : {"OCREA21", "OCLIA01"})
        rt_->replace(routine, [](runtime::Runtime&, runtime::Args args) {
            common::move_text(args[args.size() - 3], "0000004");
            return 0;
        });
    run10();
    EXPECT_EQ(common::view(ctx().message_number()), "000111568");
    EXPECT_EQ(calls_of("Sconr53").size(), 1u);
    EXPECT_EQ(lines(kBdc01).size(), 1u);
    expect_end_of_run();
}

}  // namespace
}  // namespace coopmod::exports::testing
