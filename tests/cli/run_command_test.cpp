#include <gtest/gtest.h>

#include <fstream>

#include "command_fixture.h"

namespace coopmod::cli::testing {
namespace {

class RunCommand : public CommandFixture {
  protected:
    void SetUp() override {
        CommandFixture::SetUp();
        root = (dir / "inst").string();
        ASSERT_EQ(run("init --root " + root), 0) << err();
        ASSERT_EQ(run("load " + (kExamples / "cooperative.json").string() + " --root " + root), 0)
            << err();
    }
    std::string root;
};

TEST_F(RunCommand, RunsAnExportProgramAndNamesTheFileItWrote) {
    ASSERT_EQ(run("run FQMZT13A --root " + root), 0) << err();
    EXPECT_NE(out().find("Padron_Socios_con_Aportaciones.txt (7 lines)"), std::string::npos)
        << out();
    EXPECT_EQ(read(exports_of(root) / "Padron_Socios_con_Aportaciones.txt"),
              read(kExamples / "expected" / "Padron_Socios_con_Aportaciones.txt"));
}

TEST_F(RunCommand, TheOptionsFillTheCommonArea) {
    // The alternative account routine holds one account of the example.
    ASSERT_EQ(run("run FQMZT12A --calling-program FCoNT131 --root " + root), 0) << err();
    const std::string file = read(exports_of(root) / "Detalle_Depositos_por_Socios.txt");
    EXPECT_NE(file.find("001-101-001-0000050-0"), std::string::npos) << file;
    // Another cooperative has no accounts: the title line only.
    ASSERT_EQ(run("run FQMZT12A --cooperative 0009 --root " + root), 0) << err();
    EXPECT_EQ(read(exports_of(root) / "Detalle_Depositos_por_Socios.txt").find("\r\n") + 2,
              read(exports_of(root) / "Detalle_Depositos_por_Socios.txt").size());
}

TEST_F(RunCommand, TheCreditBaseExportGetsItsDatesAndShowsItsNameFields) {
    // By default the report date is the process date: its month names the files.
    ASSERT_EQ(run("run FQMZT10A --process-date 20251130 --root " + root), 0) << err();
    EXPECT_NE(out().find("name of BDC01: \"C:\\kelu\\exportar\\BDC01(ED01)_11202\"\n"),
              std::string::npos)
        << out();
    EXPECT_NE(out().find("name of BDC02-A: \"C:\\kelu\\exportar\\BDC02-A(ED02-A)_11\"\n"),
              std::string::npos)
        << out();
    EXPECT_NE(out().find("returned with return code"), std::string::npos) << out();
    // A report date of its own moves the files to its month.
    ASSERT_EQ(run("run FQMZT10A --process-date 20251130 --period-start 20251001 --report-date "
                  "20251031 --due-date 20251015 --root " +
                  root),
              0)
        << err();
    EXPECT_NE(out().find("name of CC01MC: \"C:\\kelu\\exportar\\CC01MC_102025_   .\"\n"),
              std::string::npos)
        << out();
    EXPECT_TRUE(fs::exists(exports_of(root) / "BDC01(ED01)_102025_   .txt"));
    // The other programs take the common area only and print no name fields.
    ASSERT_EQ(run("run FQMZT13A --root " + root), 0) << err();
    EXPECT_EQ(out().find("name of"), std::string::npos) << out();
}

TEST_F(RunCommand, AnUnknownProgramOrABadOptionIsRefused) {
    EXPECT_EQ(run("run FQMZT99A --root " + root), 1);
    EXPECT_NE(err().find("no program FQMZT99A"), std::string::npos) << err();
    EXPECT_EQ(run("run FQMZT12A --cooperative 12345 --root " + root), 1);
    EXPECT_NE(err().find("--cooperative"), std::string::npos) << err();
    EXPECT_EQ(run("run FQMZT12A --process-date 20250231 --root " + root), 1);
    EXPECT_NE(err().find("--process-date"), std::string::npos) << err();
    for (const char* option : {"--period-start", "--report-date", "--due-date"}) {
        EXPECT_EQ(run(std::string("run FQMZT10A ") + option + " 2025113 --root " + root), 1);
        EXPECT_NE(err().find(option), std::string::npos) << err();
    }
    // A drive the installation has no folders for: the lines would go nowhere.
    EXPECT_EQ(run("run FQMZT12A --drive D --root " + root), 1);
    EXPECT_NE(err().find("no export folder"), std::string::npos) << err();
}

TEST_F(RunCommand, ANormalEndExitsZeroWhateverCodeTheProgramHandsBack) {
    // No account of this cooperative: the program's last call answered 9, the end of the file.
    ASSERT_EQ(run("run FQMZT12A --cooperative 0009 --root " + root), 0) << err();
    EXPECT_NE(out().find("FQMZT12A returned with return code 9"), std::string::npos) << out();
    EXPECT_EQ(err(), "");
}

// A run that something stopped or made fail, and what the command says of it.
struct Troubled {
    const char* what;
    std::string records;   // loaded before the run ("" none)
    bool damage_accounts;  // the savings accounts' file overwritten with other bytes
    std::string command;
    int exit_code;
    std::string said;
};

class RunCommandTroubled : public RunCommand, public ::testing::WithParamInterface<Troubled> {};

TEST_P(RunCommandTroubled, ExitsNonZeroAndSaysWhich) {
    const Troubled& c = GetParam();
    if (!c.records.empty()) {
        ASSERT_EQ(run("load " + write("more.json", c.records).string() + " --root " + root), 0)
            << err();
    }
    if (c.damage_accounts) {
        const fs::path accounts = fs::path(root) / "C" / "kelu" / "datos" / "suite" / "OAHOA02.DAT";
        for (const char* side : {"-wal", "-shm"})
            fs::remove(accounts.string() + side);
        std::ofstream(accounts, std::ios::binary | std::ios::trunc) << "not a record file";
    }
    EXPECT_EQ(run(c.command + " --root " + root), c.exit_code) << err();
    EXPECT_NE(err().find(c.said), std::string::npos) << err();
}

INSTANTIATE_TEST_SUITE_P(
    Runs, RunCommandTroubled,
    ::testing::Values(
        Troubled{"member_not_found",
                 R"({"OCREA38": [{"cooperative": "0001", "member_number": "00000077",
                     "credit_status": "00", "product_type": "02", "product_subtype": "0001",
                     "loan_serial": "2024", "loan_sequence": "0001", "loan_suffix": "00",
                     "disbursement_date": "20240115"}]})",
                 false, "run FQMZT10A --process-date 20251130", 2,
                 "coopmod run: FQMZT10A: the run stopped: SCONR53: message 000111568"},
        Troubled{"savings_product_not_found",
                 R"({"OAHOA02": [{"cooperative": "0001", "office": "001", "product_type": "109",
                     "product_subtype": "001", "serial": "0000001", "check_digit": "1",
                     "account_name": "X", "document_type": "01", "document_number": "1",
                     "balance": "10.00"}]})",
                 false, "run FQMZT12A", 2,
                 "coopmod run: FQMZT12A: the run stopped: SCONR53: message 000000783"},
        Troubled{"damaged_file", "", true, "run FQMZT12A", 3,
                 "coopmod run: FQMZT12A: a failure was reported: record routine OAHOA02"},
        Troubled{"run_ended", "", false, "run FVDRA01", 4,
                 "coopmod run: FVDRA01: the run ended with code 181"}),
    [](const auto& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace coopmod::cli::testing
