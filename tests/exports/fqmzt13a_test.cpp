/*
 * Checks the program run as kFqmzt13a, which walks a cooperative's members in name order and,
 * within that, the contribution accounts of each listed member. It writes a line per account with
 * a balance, or a single no-account line. OCLIA01 serves the outer walk and OAPOA02, or OAPOA13
 * for one calling program, the inner one. Tests load records, set the context or intercept a call,
 * run, and compare lines and calls. A status can end one member's accounts or the whole run, so
 * both walks are tried.
 */
#include "exports/fqmzt13a.h"

#include <gtest/gtest.h>

#include "common/binary.h"
#include "export_fixture.h"
#include "filehandler/control_block.h"

namespace coopmod::exports::testing {
namespace {

constexpr const char* kFile = "Padron_Socios_con_Aportaciones.txt";
constexpr const char* kTitle =
    "Codigo Socio|Nombre Socio                       |Ingreso   |U.Movto.  |Saldo               |";
constexpr std::size_t kRecordArg = 2;
// The member routine has twelve key areas before the status. The contribution routine has none, so
// its key number is argument 3 + 0 + 1 = 4.
constexpr std::size_t kMemberKeyNumberArg = 3 + 12 + 1;

// Two members in name order: ALVAREZ (3) with two contribution accounts, BENITES (1) with one.
json two_members() {
    // BENITES is given first and has the lower number, so ALVAREZ leading the file shows that the
    // walk goes by name.
    return {{"OCLIA01",
             {member("00000001", "BENITES CARLOS", "66778899"),
              member("00000003", "ALVAREZ JUAN", "08765432")}},
            {"OAPOA02",
             {contribution("00000003", "001", "250.00"), contribution("00000003", "002", "-35.50"),
              contribution("00000001", "001", "7.00")}}};
}

const std::string kAlvarez250 =
    "           3|ALVAREZ JUAN                       | 1/01/2020| 1/01/2025|              250.00|";
const std::string kAlvarezMinus =
    "           3|ALVAREZ JUAN                       | 1/01/2020| 1/01/2025|              -35.50|";
const std::string kBenites7 =
    "           1|BENITES CARLOS                     | 1/01/2020| 1/01/2025|                7.00|";
// Without an account to show, the first date stays, the second is blank and the balance reads
// 0.00.
const std::string kBenitesNone =
    "           1|BENITES CARLOS                     | 1/01/2020|          |                0.00|";

class Fqmzt13aTest : public ExportFixture {
  protected:
    bool file_closed_last() const {
        // The two-byte operation code that opens the last call's first argument decides; with no
        // call at all the answer is false.
        const auto calls = calls_of("EXTFH");
        return !calls.empty() && common::binary::get16(common::ConstField{
                                     calls.back()[0].data(), 2}) == filehandler::kClose;
    }
};

TEST_F(Fqmzt13aTest, MembersComeInNameOrderWithOneLinePerAccountWithABalance) {
    load(two_members());
    run(kFqmzt13a);
    EXPECT_EQ(lines(kFile),
              (std::vector<std::string>{kTitle, kAlvarez250, kAlvarezMinus, kBenites7}));

    // The walk starts by the name key: the cooperative and zeros; the member number zeros too.
    const auto members = calls_of("OCLIA01");
    ASSERT_FALSE(members.empty());
    EXPECT_EQ(members[0][1], "00009");
    EXPECT_EQ(members[0][kMemberKeyNumberArg], "0001");
    // From offset 4 come 8 digits of member number, then the name key of 4 + 35 characters, 47 in
    // all. Zeros sort before letters, so the start lands ahead of the cooperative's first name.
    EXPECT_EQ(members[0][kRecordArg].substr(4, 47),
              std::string(8, '0') + "0001" + std::string(35, '0'));
    // Each member's accounts start at its member code and "000".
    const auto accounts = calls_of("OAPOA02");
    ASSERT_FALSE(accounts.empty());
    EXPECT_EQ(accounts[0][1], "00009");
    // Cooperative 4, member 8 and account 3 digits; 00000003 is ALVAREZ, the first by name.
    EXPECT_EQ(accounts[0][kRecordArg].substr(0, 15), "000100000003000");
    EXPECT_EQ(accounts[0][4], "0000");  // key number, the account routine has no key areas
}

TEST_F(Fqmzt13aTest, AMemberWithoutAccountsOrOnlyZeroBalancesGetsOneNoAccountLine) {
    json data = two_members();
    // This replaces the whole list, so BENITES loses his account too. The two zero balances of
    // ALVAREZ give one line together, not one each.
    data["OAPOA02"] = {contribution("00000003", "001", "-0.00"),
                       contribution("00000003", "002", "0")};
    load(data);
    run(kFqmzt13a);
    EXPECT_EQ(lines(kFile),
              (std::vector<std::string>{kTitle,
                                        "           3|ALVAREZ JUAN                       | "
                                        "1/01/2020|          |                0.00|",
                                        kBenitesNone}));
}

TEST_F(Fqmzt13aTest, WithdrawnAndInactiveMembersAreNotListed) {
    json data = two_members();
    // Indexes follow the order of loading, not the names: 0 is BENITES and 2 the member added
    // below.
    data["OCLIA01"][0]["withdrawal_date"] = "20230630";
    data["OCLIA01"].push_back(member("00000009", "CASTRO PEDRO", "55667788"));
    data["OCLIA01"][2]["inactive_flag"] = "S";
    load(data);
    run(kFqmzt13a);
    EXPECT_EQ(lines(kFile), (std::vector<std::string>{kTitle, kAlvarez250, kAlvarezMinus}));
    // The start delivers account 001, the first read 002, and the second read finds no more. The
    // skipped members cost no call.
    EXPECT_EQ(calls_of("OAPOA02").size(), 3u);  // the listed member's start and reads next
}

TEST_F(Fqmzt13aTest, TheFirstMemberOfAnotherCooperativeEndsTheWalk) {
    json data = two_members();
    json other = member("00000002", "ABAD OSCAR", "77889900");
    // The name key has its own copy of the cooperative, so both fields are changed to keep the
    // record consistent.
    other["cooperative"] = other["name_cooperative"] = "0002";
    data["OCLIA01"].push_back(other);
    load(data);
    // The start passes over the members of 0001, whose keys are lower.
    common::move_text(ctx().cooperative(), "0002");
    run(kFqmzt13a);
    EXPECT_EQ(lines(kFile).size(), 2u);  // the title and ABAD, who has no account
    common::move_text(ctx().cooperative(), "0003");
    run(kFqmzt13a);
    EXPECT_EQ(lines(kFile), (std::vector<std::string>{kTitle}));
}

// The contribution routine's answers: which end the member's accounts, which end the run.
struct AccountAnswer {
    int call;  // of the contribution routine: 1 the first member's start, 2 its first read next
    const char* status;
    // Expected after the title; empty when the run ends before the first member gets a line.
    std::vector<std::string> lines;
};

class Fqmzt13aAccountAnswer : public Fqmzt13aTest,
                              public ::testing::WithParamInterface<AccountAnswer> {};

TEST_P(Fqmzt13aAccountAnswer, DecidesWhatFollows) {
    const AccountAnswer c = GetParam();
    load(two_members());
    intercept("OAPOA02", [c](runtime::Args, int call) -> std::optional<std::string> {
        // Later calls are answered from the loaded records, so BENITES is listed as usual if the
        // walk reaches him.
        if (call == c.call)
            return c.status;
        return std::nullopt;
    });
    run(kFqmzt13a);
    std::vector<std::string> expected{kTitle};
    expected.insert(expected.end(), c.lines.begin(), c.lines.end());
    EXPECT_EQ(lines(kFile), expected);
    EXPECT_TRUE(file_closed_last());
}

const std::string kAlvarezNone =
    "           3|ALVAREZ JUAN                       | 1/01/2020|          |                0.00|";

// The meaning of a status depends on the call. 0000003 at the start gives ALVAREZ a no-account
// line and the walk goes on to BENITES, but at a read next it ends the run after 250.00. 0000009
// lets the walk go on in both places. In the read-next cases the account with -35.50 is not
// delivered.
INSTANTIATE_TEST_SUITE_P(
    Statuses, Fqmzt13aAccountAnswer,
    ::testing::Values(
        // Not found or no records at the start: the member has no account line.
        AccountAnswer{1, "0000003", {kAlvarezNone, kBenites7}},
        AccountAnswer{1, "0000009", {kAlvarezNone, kBenites7}}, AccountAnswer{1, "0000084", {}},
        // No more records at a read next ends the member's accounts; anything else the run.
        AccountAnswer{2, "0000009", {kAlvarez250, kBenites7}},
        AccountAnswer{2, "0000003", {kAlvarez250}}, AccountAnswer{2, "0000080", {kAlvarez250}}));

TEST_F(Fqmzt13aTest, AnUnexpectedStatusOfTheMemberWalkEndsTheRunKeepingTheLines) {
    load(two_members());
    intercept("OCLIA01", [](runtime::Args, int call) -> std::optional<std::string> {
        // Call 2 is the read after ALVAREZ, whose two accounts are already written, so only
        // BENITES is missing.
        if (call == 2)
            return "0000084";
        return std::nullopt;
    });
    run(kFqmzt13a);
    EXPECT_EQ(lines(kFile), (std::vector<std::string>{kTitle, kAlvarez250, kAlvarezMinus}));
    EXPECT_TRUE(file_closed_last());
}

TEST_F(Fqmzt13aTest, TheCallingProgramFCoNT131PicksTheAlternativeRoutine) {
    json data = two_members();
    // OAPOA02 still holds 250.00 for ALVAREZ and 7.00 for BENITES; a no-account line and 1.00
    // instead show that the lines come from here.
    data["OAPOA13"] = {contribution("00000001", "001", "1.00")};
    load(data);
    common::move_text(ctx().calling_program(), "FCoNT131");
    run(kFqmzt13a);
    EXPECT_TRUE(calls_of("OAPOA02").empty());
    EXPECT_EQ(lines(kFile),
              (std::vector<std::string>{kTitle, kAlvarezNone,
                                        "           1|BENITES CARLOS                     | "
                                        "1/01/2020| 1/01/2025|                1.00|"}));
}

TEST_F(Fqmzt13aTest, ASecondRunWithoutACancelWritesAFreshFileAndACancelClosesAnOpenOne) {
    load(two_members());
    run(kFqmzt13a);
    const std::string first = file(kFile);
    run(kFqmzt13a);
    EXPECT_EQ(file(kFile), first);

    // Calls are counted anew here, despite the two runs before. The exception leaves the program
    // before its own close, so the file stays open until the cancel.
    intercept("OCLIA01", [](runtime::Args, int call) -> std::optional<std::string> {
        if (call == 2)
            throw runtime::RunEnded{99};
        return std::nullopt;
    });
    EXPECT_EQ(run(kFqmzt13a), 99);
    EXPECT_FALSE(file_closed_last());
    rt_->cancel(kFqmzt13a);
    EXPECT_TRUE(file_closed_last());
    EXPECT_EQ(lines(kFile), (std::vector<std::string>{kTitle, kAlvarez250, kAlvarezMinus}));
}

}  // namespace
}  // namespace coopmod::exports::testing
