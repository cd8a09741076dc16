/*
 * Checks the program run as kFqmzt12a, which walks one cooperative's savings accounts and writes a
 * title and a line per listed account to a text file. A test loads JSON records by routine name,
 * may adjust the context or intercept a routine, runs the program, then checks the file's lines
 * and the recorded calls and events. Data, context and interceptions have to be in place before
 * the run they affect. Intercepted statuses show how a run ends early, and repeated runs and
 * cancels show which state the program keeps.
 */
#include "exports/fqmzt12a.h"

#include <gtest/gtest.h>

#include <fstream>

#include "common/binary.h"
#include "common/packed.h"
#include "export_fixture.h"
#include "filehandler/control_block.h"

namespace coopmod::exports::testing {
namespace {

constexpr const char* kFile = "Detalle_Depositos_por_Socios.txt";
// The widths give the offsets used below: code 12, name 35, account 21, two dates of 10, term 5,
// rate 9, balance 20, each followed by a bar. The term therefore starts at 13 + 36 + 22 + 11 + 11
// = 93 and the rate at 99.
constexpr const char* kTitle =
    "Codigo Socio|Nombre Socio                       |No.Cuenta            |Apertura  |U.Movto.  "
    "|Plazo|T.Interes|Saldo               |";

// Argument positions of the routines' calls (after CONTEXT-AREA, operation and record come
// the key areas, then status, key number and open mode).
constexpr std::size_t kRecordArg = 2;
// Three arguments precede the twelve key areas, so 15 is the status and 16 the key number.
constexpr std::size_t kMemberKeyNumberArg = 3 + 12 + 1;

// Three savings accounts of member 3, in this order of their keys (the third is of another
// office); the second is of a product the installation lacks.
json accounts_with_missing_product() {
    // Only the cooperative bounds the walk, so an account of another office has to be listed too.
    json third = account("0000003", "101001", "08765432", "30.00");
    third["office"] = "002";
    // Each key is a routine's name, its value the records that routine answers from. 109001 has no
    // entry under OAHOA01, so the product lookup fails at the second account, once the first line
    // is out.
    return {{"OAHOA01", {product("101001", "1.5000")}},
            {"OAHOA50", {kind("101", "01")}},
            {"OCLIA01", {member("00000003", "ALVAREZ JUAN", "08765432")}},
            {"OAHOA02",
             {account("0000001", "101001", "08765432", "10.00"),
              account("0000002", "109001", "08765432", "20.00"), third}}};
}

// Three savings accounts of member 3 with their product and kind.
json three_accounts() {
    json j = accounts_with_missing_product();
    j["OAHOA02"][1] = account("0000002", "101001", "08765432", "20.00");
    return j;
}

class Fqmzt12aTest : public ExportFixture {
  protected:
    // The line of an account of member 3 with a rate of 1.500 and the given balance column.
    static std::string line_of(const std::string& serial, const std::string& balance_column) {
        // The account column is 12 + 7 + 2 = 21 characters. The balance must come already padded
        // to 20, as nothing here aligns it.
        return "           3|ALVAREZ JUAN                       |001-101-001-" + serial + "-0|" +
               " 1/01/2020| 1/01/2025|     |    1.500|" + balance_column + "|";
    }
    // True when the last file-handler call was a close.
    bool file_closed_last() const {
        // The first argument of a file-handler call begins with a two-byte operation code. With no
        // call recorded the answer is false, and back() is not reached on an empty list.
        const auto calls = calls_of("EXTFH");
        return !calls.empty() && common::binary::get16(common::ConstField{
                                     calls.back()[0].data(), 2}) == filehandler::kClose;
    }
};

TEST_F(Fqmzt12aTest, AMissingProductShowsItsMessageAndEndsTheRunKeepingTheLinesBefore) {
    load(accounts_with_missing_product());
    run(kFqmzt12a);

    EXPECT_EQ(lines(kFile),
              (std::vector<std::string>{kTitle, line_of("0000001", "               10.00")}));
    EXPECT_EQ(common::view(ctx().message_number()), "000000783");
    const std::vector<std::string> ev = events();
    // The later search for OAHOA02 starts from this position, so reads made before the message
    // don't count.
    const auto message = std::find(ev.begin(), ev.end(), "SCONR53");
    ASSERT_NE(message, ev.end());
    // The message routine is cancelled right after the message, and no account is read after.
    ASSERT_NE(message + 1, ev.end());
    EXPECT_EQ(*(message + 1), "cancel SCONR53");
    EXPECT_EQ(std::find(message, ev.end(), "OAHOA02"), ev.end());
    EXPECT_TRUE(file_closed_last());

    // The message number must reach the log as well. A log that was not written leaves the buffer
    // empty, and the search fails.
    std::ifstream log(root_.path() / "C" / "kelu" / "sistemas" / "log" / "report.log");
    std::stringstream logged;
    logged << log.rdbuf();
    EXPECT_NE(logged.str().find("000000783"), std::string::npos) << logged.str();
}

// An unexpected status of any routine of the loop ends the run without a message.
struct UnexpectedStatus {
    const char* routine;
    // Counted from 1. A 2 leaves the first account undisturbed, so its line is written before the
    // status arrives.
    int call;
    const char* status;
};

class Fqmzt12aUnexpectedStatus : public Fqmzt12aTest,
                                 public ::testing::WithParamInterface<UnexpectedStatus> {};

TEST_P(Fqmzt12aUnexpectedStatus, EndsTheRunKeepingTheLinesWritten) {
    const UnexpectedStatus c = GetParam();
    load(three_accounts());
    // Only the chosen call gets the status; nullopt leaves the others to the loaded records.
    intercept(c.routine, [c](runtime::Args, int call) -> std::optional<std::string> {
        if (call == c.call)
            return c.status;
        return std::nullopt;
    });
    run(kFqmzt12a);

    EXPECT_EQ(lines(kFile),
              (std::vector<std::string>{kTitle, line_of("0000001", "               10.00")}));
    // Zeros mean that no message was set, unlike the missing product, which leaves 783.
    EXPECT_EQ(common::view(ctx().message_number()), "000000000");
    const std::vector<std::string> ev = events();
    EXPECT_EQ(std::count(ev.begin(), ev.end(), "SCONR53"), 0);
    EXPECT_TRUE(file_closed_last());
}

// The first account takes one call of each lookup routine, so call 2 belongs to the second
// account. For OAHOA02, call 1 is the start, which already delivers the first account.
INSTANTIATE_TEST_SUITE_P(EachRoutine, Fqmzt12aUnexpectedStatus,
                         ::testing::Values(UnexpectedStatus{"OAHOA02", 2,
                                                            "0000003"},  // the read next
                                           UnexpectedStatus{"OAHOA02", 2, "0000084"},
                                           UnexpectedStatus{"OCLIA01", 2, "0000084"},
                                           UnexpectedStatus{"OAHOA01", 2, "0000012"},
                                           UnexpectedStatus{"OAHOA50", 2, "0000080"}));

TEST_F(Fqmzt12aTest, TheStartPutsTheCooperativeBeforeZerosAndAnotherCooperativeEndsTheWalk) {
    json data = three_accounts();
    // Apart from the balance, only the cooperative sets this account apart from the first one.
    json other = account("0000001", "101001", "08765432", "5.00");
    other["cooperative"] = "0002";
    data["OAHOA02"].push_back(other);
    load(data);
    run(kFqmzt12a);

    const auto calls = calls_of("OAHOA02");
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls[0][1], "00009");
    // No loaded account has this key of 4 + 17 characters, so the start has to land on the next
    // one above it, the cooperative's first.
    EXPECT_EQ(calls[0][kRecordArg].substr(0, 21), "0001" + std::string(17, '0'));
    EXPECT_EQ(lines(kFile).size(), 4u);  // the title and the three accounts of "0001"
    // Three reads next: two accounts, then the first account of "0002".
    EXPECT_EQ(calls.size(), 4u);
}

TEST_F(Fqmzt12aTest, ACooperativeWithoutAccountsGetsTheTitleLineOnly) {
    load(three_accounts());
    // No loaded key lies at or above cooperative 0003, so the start finds nothing to list.
    common::move_text(ctx().cooperative(), "0003");
    run(kFqmzt12a);
    EXPECT_EQ(lines(kFile), (std::vector<std::string>{kTitle}));
}

TEST_F(Fqmzt12aTest, ZeroBalancesOfEitherSignAndExcludedAccountsGetNoLine) {
    json data = three_accounts();
    // A packed zero can carry a minus sign, so the program has to compare by value. The third
    // account keeps its 30.00 and is left out by its mark alone, while -4.00 shows that a negative
    // balance is listed.
    data["OAHOA02"][0]["balance"] = "-0.00";
    data["OAHOA02"][1]["balance"] = "0";
    data["OAHOA02"][2]["exclusion_mark"] = "99999999";
    data["OAHOA02"].push_back(account("0000004", "101001", "08765432", "-4.00"));
    load(data);
    run(kFqmzt12a);
    EXPECT_EQ(lines(kFile),
              (std::vector<std::string>{kTitle, line_of("0000004", "               -4.00")}));
    // A skipped account costs no lookup.
    EXPECT_EQ(calls_of("OCLIA01").size(), 1u);
}

// The calling program picks the account routine; all 15 characters are compared.
struct CallerCase {
    const char* calling_program;
    const char* account_routine;
};

class Fqmzt12aCaller : public Fqmzt12aTest, public ::testing::WithParamInterface<CallerCase> {};

TEST_P(Fqmzt12aCaller, PicksTheAccountRoutine) {
    load(three_accounts());
    common::move_text(ctx().calling_program(), GetParam().calling_program);
    run(kFqmzt12a);
    const std::string other =
        std::string(GetParam().account_routine) == "OAHOA02" ? "OAHOA110" : "OAHOA02";
    // Calls are compared rather than lines, because no records are loaded for OAHOA110.
    EXPECT_FALSE(calls_of(GetParam().account_routine).empty());
    EXPECT_TRUE(calls_of(other).empty());
}

// Only the exact spelling with a small o picks OAHOA110: FCONT131 differs in case and FCoNT131X in
// a ninth character.
INSTANTIATE_TEST_SUITE_P(Names, Fqmzt12aCaller,
                         ::testing::Values(CallerCase{"FCoNT131", "OAHOA110"},
                                           CallerCase{"FCONT131", "OAHOA02"},
                                           CallerCase{"FCoNT131X", "OAHOA02"},
                                           CallerCase{"", "OAHOA02"}));

TEST_F(Fqmzt12aTest, TheHolderIsFoundByTheFirstDocumentThenTheSecondElseTheAccountNameShows) {
    json pena = member("00000012", "PEÑA ROSA", "40123456");
    pena["second_document_cooperative"] = "0001";
    pena["second_document_type"] = "06";
    pena["second_document_number"] = "20401234567";
    json by_second = account("0000002", "101001", "20401234567", "2.00");
    by_second["document_type"] = "06";
    // No member has this document, so both lookups fail; the code column stays blank and the
    // account's own name is shown.
    json by_neither = account("0000003", "101001", "99999999", "3.00");
    by_neither["account_name"] = "TRANSPORTES EL SOL SAC";
    load({{"OAHOA01", {product("101001", "1.5000")}},
          {"OAHOA50", {kind("101", "01")}},
          {"OCLIA01", {pena}},
          {"OAHOA02", {account("0000001", "101001", "40123456", "1.00"), by_second, by_neither}}});
    run(kFqmzt12a);

    const std::vector<std::string> l = lines(kFile);
    ASSERT_EQ(l.size(), 4u);
    // The file holds one byte per character, octal 321 for the Ñ. An octal escape ends after three
    // digits, so the A stays a letter; a hex escape would take it in.
    EXPECT_EQ(l[1].substr(0, 49), "          12|PE\321A ROSA                          |");
    EXPECT_EQ(l[2].substr(0, 49), "          12|PE\321A ROSA                          |");
    EXPECT_EQ(l[3].substr(0, 49), "            |TRANSPORTES EL SOL SAC             |");

    // By the first document's key, then by the second's, each with the cooperative in front.
    const auto calls = calls_of("OCLIA01");
    // The first account needs one lookup, the others two each: 1 + 2 + 2 = 5. Calls 1 and 2 are
    // the second account's failed and successful ones.
    ASSERT_EQ(calls.size(), 5u);
    // Cooperative 4, type 2 and the number padded to 18 make a 24-byte key. The second document's
    // key follows the first's, at 392 + 24 = 416.
    const std::string document = "000106" + std::string("20401234567") + std::string(7, ' ');
    EXPECT_EQ(calls[1][kMemberKeyNumberArg], "0004");
    EXPECT_EQ(calls[1][kRecordArg].substr(392, 24), document);
    EXPECT_EQ(calls[2][kMemberKeyNumberArg], "0005");
    EXPECT_EQ(calls[2][kRecordArg].substr(416, 24), document);
}

TEST_F(Fqmzt12aTest, TheComputationFollowsTheKindAndTheProductFlag) {
    json term = account("0000003", "201001", "08765432", "3.00");
    term["term"] = "0360";
    term["term_rate"] = "6.750";
    // The product's third value is its flag: 9 moves a savings account from OAHOR141 to OAHOR140.
    // Kind 02 leads to OAHOR209, whatever the order of the accounts.
    load({{"OAHOA01",
           {product("101001", "1.5000"), product("101002", "3.2575", "9"),
            product("201001", "5.0000")}},
          {"OAHOA50", {kind("101", "01"), kind("201", "02")}},
          {"OCLIA01", {member("00000003", "ALVAREZ JUAN", "08765432")}},
          {"OAHOA02",
           {account("0000001", "101001", "08765432", "1.00"),
            account("0000002", "101002", "08765432", "2.00"), term}}});
    run(kFqmzt12a);

    std::vector<std::string> computations;
    const std::vector<std::string> ev = events();
    // Only the computation's own event starts with this prefix; its load and cancel events start
    // with those words. The bounds are asserted first, since i - 2 would wrap round on an unsigned
    // index.
    for (std::size_t i = 0; i < ev.size(); ++i)
        if (ev[i].rfind("OAHOR", 0) == 0) {
            // The two savings libraries are loaded just before, the routine cancelled just after.
            ASSERT_GE(i, 2u);
            EXPECT_EQ(ev[i - 2], "load OAHOA");
            EXPECT_EQ(ev[i - 1], "load OAHOR");
            ASSERT_LT(i + 1, ev.size());
            EXPECT_EQ(ev[i + 1], "cancel " + ev[i]);
            computations.push_back(ev[i]);
        }
    EXPECT_EQ(computations, (std::vector<std::string>{"OAHOR141", "OAHOR140", "OAHOR209"}));
    const auto term_call = calls_of("OAHOR209");
    ASSERT_EQ(term_call.size(), 1u);
    ASSERT_EQ(term_call[0].size(), 6u);
    EXPECT_EQ(term_call[0][4], "18");
    EXPECT_EQ(term_call[0][5], "  ");

    const std::vector<std::string> l = lines(kFile);
    ASSERT_EQ(l.size(), 4u);
    EXPECT_EQ(l[1].substr(93, 15), "     |    1.500");  // the product's rate, a decimal dropped
    // 3.2575 is cut to 3.257; rounding would give 3.258.
    EXPECT_EQ(l[2].substr(93, 15), "     |    3.257");
    EXPECT_EQ(l[3].substr(93, 15), "  360|    6.750");  // a term deposit's own rate and term
}

TEST_F(Fqmzt12aTest, RateAndBalanceAreReadAfterTheComputationAndEveryTermCallGets18) {
    json first = account("0000001", "201001", "08765432", "1.00");
    json second = account("0000002", "201001", "08765432", "2.00");
    load({{"OAHOA01", {product("201001", "5.0000")}},
          {"OAHOA50", {kind("201", "02")}},
          {"OCLIA01", {member("00000003", "ALVAREZ JUAN", "08765432")}},
          {"OAHOA02", {first, second}}});
    std::vector<std::string> codes;
    // A computation that changes the records it is handed and the "18" field.
    rt_->replace("OAHOR209", [&codes](runtime::Runtime&, runtime::Args a) {
        // Copied before the field is overwritten below.
        codes.emplace_back(a[4].data(), a[4].size());
        // The balance has two decimals and the rate three, so -123456 prints as -1,234.56 and 7125
        // as 7.125.
        common::packed::write(a[1].subspan(265, 8), -123456);
        common::packed::write(a[1].subspan(158, 4), 7125);
        // Turns 18 into 98 in the caller's own field. The second call sees 18 only if the program
        // sets the field again before it.
        a[4][0] = '9';
        return 0;
    });
    run(kFqmzt12a);

    EXPECT_EQ(codes, (std::vector<std::string>{"18", "18"}));
    const std::vector<std::string> l = lines(kFile);
    ASSERT_EQ(l.size(), 3u);
    // The loaded balances 1.00 and 2.00 would show here if the line were built before the
    // computation.
    EXPECT_EQ(l[1].substr(99), "    7.125|           -1,234.56|");
    EXPECT_EQ(l[2].substr(99), "    7.125|           -1,234.56|");
}

TEST_F(Fqmzt12aTest, ASecondRunWithoutACancelWritesAFreshFile) {
    load(three_accounts());
    run(kFqmzt12a);
    // Appending instead of starting afresh would give eight lines on the second run, not four.
    const std::string first = file(kFile);
    run(kFqmzt12a);
    EXPECT_EQ(file(kFile), first);
    EXPECT_EQ(lines(kFile).size(), 4u);
}

TEST_F(Fqmzt12aTest, ACancelWhileTheFileIsOpenClosesIt) {
    load(three_accounts());
    // A routine that ends the run leaves the program with its file open.
    intercept("OAHOA02", [](runtime::Args, int call) -> std::optional<std::string> {
        if (call == 2)
            throw runtime::RunEnded{99};
        return std::nullopt;
    });
    EXPECT_EQ(run(kFqmzt12a), 99);
    // Checked before the cancel, to show that the close comes from the cancel and not from the
    // run.
    EXPECT_FALSE(file_closed_last());

    rt_->cancel(kFqmzt12a);
    EXPECT_TRUE(file_closed_last());
    EXPECT_EQ(lines(kFile),
              (std::vector<std::string>{kTitle, line_of("0000001", "               10.00")}));
}

TEST_F(Fqmzt12aTest, TheRunSetsTheRunningProgramAndLoadsTheDatabaseModuleOnce) {
    load(three_accounts());
    run(kFqmzt12a);
    // The field is 35 characters wide: 8 for the name and 27 blanks.
    EXPECT_EQ(common::view(ctx().running_program()), "Fqmzt12a" + std::string(27, ' '));
    // The first event is the call of the program itself.
    EXPECT_EQ(events()[1], "load odbcrw32");
    run(kFqmzt12a);
    // The event list starts anew with each run. The program remembers the loaded module until a
    // cancel clears that state, after which the load comes back.
    EXPECT_NE(events()[1], "load odbcrw32");
    rt_->cancel(kFqmzt12a);
    run(kFqmzt12a);
    EXPECT_EQ(events()[1], "load odbcrw32");
}

}  // namespace
}  // namespace coopmod::exports::testing
