#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <thread>
#include <vector>

#include "command_fixture.h"

namespace coopmod::cli::testing {
namespace {

using LoadCommand = CommandFixture;

TEST_F(LoadCommand, LoadsTheExampleAgainAsAlreadyThereAndRefusesOtherRecordsUnderItsKeys) {
    const std::string root = (dir / "inst").string();
    const std::string example = (kExamples / "cooperative.json").string();
    ASSERT_EQ(run("load " + example + " --root " + root), 0) << err();
    EXPECT_NE(out().find("OCLIA01: 8 records loaded\n"), std::string::npos) << out();
    ASSERT_EQ(run("load " + example + " --root " + root), 0) << err();
    EXPECT_NE(out().find("OCLIA01: 8 records loaded (8 of them already in the installation)"),
              std::string::npos)
        << out();
    std::string changed = read(kExamples / "cooperative.json");
    changed.replace(changed.find("PEÑA ROSA"), 9, "PEÑA LUIS");
    EXPECT_EQ(run("load " + write("changed.json", changed).string() + " --root " + root), 1);
    EXPECT_NE(err().find("coopmod load"), std::string::npos) << err();
    EXPECT_NE(err().find("already in the installation with other contents; nothing was loaded"),
              std::string::npos)
        << err();
}

// A large load over several routines, one of them with keys that repeat.
std::string large_load(std::size_t members) {
    auto digits = [](std::size_t v, std::size_t width) {
        std::string s = std::to_string(v);
        return std::string(width - s.size(), '0') + s;
    };
    std::string members_json, accounts, contributions, movements;
    for (std::size_t i = 1; i <= members; ++i) {
        const std::string number = digits(i, 8);
        const std::string sep = i == 1 ? "" : ",\n";
        members_json += sep + R"({"cooperative": "0001", "member_number": ")" + number +
                        R"(", "name_cooperative": "0001", "name": "SOCIO )" + number +
                        R"(", "document_cooperative": "0001", "document_type": "01", )" +
                        R"("document_number": ")" + digits(40000000 + i, 8) +
                        R"(", "inactive_flag": "N", "admission_date": "20200101"})";
        accounts += sep + R"({"cooperative": "0001", "office": "001", "product_type": "101", )" +
                    R"("product_subtype": "001", "serial": ")" + digits(i, 7) +
                    R"(", "check_digit": "1", "account_name": "SOCIO )" + number +
                    R"(", "document_type": "01", "document_number": ")" + digits(40000000 + i, 8) +
                    R"(", "opening_date": "20200101", )" +
                    R"("last_movement_date": "20251001", "balance": ")" + std::to_string(i) +
                    R"(.25"})";
        contributions += sep + R"({"cooperative": "0001", "member_number": ")" + number +
                         R"(", "account_part": "001", "last_movement_date": "20251001", )" +
                         R"("balance": ")" + std::to_string(i * 3) + R"(.50"})";
        movements += sep + R"({"credit_key": "0001)" + number +
                     R"(0200012024000100", "movement_date": "20251010", "movement_type": "08", )" +
                     R"("due_date": "20251001", "component_0": "10.00"})";
    }
    return R"({"OAHOA01": [{"cooperative": "0001", "product_code": "101001", "interest_rate": "1.5"}],
"OCLIA01": [)" +
           members_json + "],\n\"OAHOA02\": [" + accounts + "],\n\"OAPOA02\": [" + contributions +
           "],\n\"OCREA58\": [" + movements + "]}\n";
}

// Starts the command with `args` (stdout and stderr thrown away); its process id.
pid_t start(const std::vector<std::string>& args) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, STDOUT_FILENO);
        ::dup2(null, STDERR_FILENO);
        std::vector<char*> argv{const_cast<char*>(COOPMOD_EXE)};
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(COOPMOD_EXE, argv.data());
        ::_exit(127);
    }
    return pid;
}

TEST_F(LoadCommand, ALoadKilledAtAnyPointFinishesWhenRunAgain) {
    const fs::path file = write("large.json", large_load(3000));
    // What a load that was never stopped leaves, as the exports read it.
    const fs::path whole = dir / "whole";
    const auto started = std::chrono::steady_clock::now();
    ASSERT_EQ(run("load " + file.string() + " --root " + whole.string()), 0) << err();
    const auto took = std::chrono::steady_clock::now() - started;
    ASSERT_EQ(run("run FQMZT13A --process-date 20251130 --root " + whole.string()), 1)
        << "no export folder without init";
    ASSERT_EQ(run("init --root " + whole.string()), 0);
    ASSERT_EQ(run("run FQMZT13A --process-date 20251130 --root " + whole.string()), 0) << err();
    const std::string roster = read(exports_of(whole) / "Padron_Socios_con_Aportaciones.txt");
    ASSERT_FALSE(roster.empty());

    // Kills spread over the load, more of them near its end, where the routines' files are
    // committed one after the other.
    constexpr std::array<int, 10> kKillPercents{0, 15, 30, 45, 60, 75, 85, 92, 96, 99};
    int killed_part_way = 0;
    for (std::size_t k = 0; k < kKillPercents.size(); ++k) {
        SCOPED_TRACE("killed at " + std::to_string(kKillPercents[k]) + "% of a whole load");
        const fs::path root = dir / ("killed" + std::to_string(k));
        ASSERT_EQ(run("init --root " + root.string()), 0);
        const pid_t pid = start({"load", file.string(), "--root", root.string()});
        ASSERT_GT(pid, 0);
        std::this_thread::sleep_for(took * kKillPercents[k] / 100);
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        if (WIFSIGNALED(status))
            ++killed_part_way;
        ASSERT_EQ(run("load " + file.string() + " --root " + root.string()), 0) << err();
        // Every record is there now, once.
        ASSERT_EQ(run("load " + file.string() + " --root " + root.string()), 0) << err();
        EXPECT_NE(out().find("OCLIA01: 3000 records loaded (3000 of them already"),
                  std::string::npos)
            << out();
        EXPECT_NE(out().find("OCREA58: 3000 records loaded (3000 of them already"),
                  std::string::npos)
            << out();
        ASSERT_EQ(run("run FQMZT13A --process-date 20251130 --root " + root.string()), 0) << err();
        EXPECT_EQ(read(exports_of(root) / "Padron_Socios_con_Aportaciones.txt"), roster);
    }
    EXPECT_GT(killed_part_way, 0) << "no load was stopped before its end";
}

TEST_F(LoadCommand, ABadValueIsNamedByRoutineRecordAndFieldAndExitsNonZero) {
    const fs::path file =
        write("bad.json", R"({"OAPOA02": [{"member_number": "1"}, {"balance": "1.005"}]})");
    // Records count from 1, so the bad balance, with three decimals, is in record 2.
    EXPECT_EQ(run("load " + file.string() + " --root " + (dir / "inst").string()), 1);
    EXPECT_NE(err().find("OAPOA02 record 2, field \"balance\""), std::string::npos) << err();
    // Record 1 was valid, yet no data file may exist: one bad value stops the whole load.
    EXPECT_FALSE(fs::exists(dir / "inst" / "C" / "kelu" / "datos" / "suite" / "OAPOA02.DAT"));
}

}  // namespace
}  // namespace coopmod::cli::testing
