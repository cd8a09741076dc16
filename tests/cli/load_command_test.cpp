/*
 * Loads JSON files with the load command and checks the messages and exit codes of good, repeated
 * and bad input. Each test starts without an installation folder; the first load is given a root
 * that does not exist yet.
 */
#include <gtest/gtest.h>

#include "command_fixture.h"

namespace coopmod::cli::testing {
namespace {

using LoadCommand = CommandFixture;

TEST_F(LoadCommand, LoadsTheExampleAndRefusesItASecondTime) {
    const std::string root = (dir / "inst").string();
    const std::string example = (kExamples / "cooperative.json").string();
    ASSERT_EQ(run("load " + example + " --root " + root), 0) << err();
    EXPECT_NE(out().find("OCLIA01: 8 records loaded"), std::string::npos) << out();
    EXPECT_NE(run("load " + example + " --root " + root), 0);
    EXPECT_NE(err().find("coopmod load"), std::string::npos) << err();
    EXPECT_NE(err().find("already in the installation; nothing was loaded"), std::string::npos)
        << err();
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
