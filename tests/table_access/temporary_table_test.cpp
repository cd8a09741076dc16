// FVDRA99: the temporary work table, a fresh file at every open.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "common/binary.h"
#include "runtime/paths.h"
#include "table_access/suite_libraries.h"
#include "table_doubles.h"

namespace coopmod::table_access::testing {
namespace {

using ::testing::ElementsAre;

// Drives FVDRA99 through open and close calls and checks the file name it builds, the order of its
// steps and the status and key number it hands back. Each test sets the caller's drive and user
// code, makes a call, then reads what the doubles and the runtime's trace recorded. The name joins
// drive, folder, user code and clock time, so the tests steer it through the clock. Table state
// and the last name outlive a call, so the order of calls within a test matters.
std::string padded(std::string_view s, std::size_t n) {
    std::string out(s);
    // Cuts as well as pads: text longer than n loses its tail.
    out.resize(n, ' ');
    return out;
}

struct TemporaryTableTest : ::testing::Test {
    runtime::Runtime rt;
    Doubles d{rt};
    Caller fvdra99{row_of("FVDRA99")};
    // Non-owning: the runtime takes the clock in SetUp, and this pointer lets a test change the
    // time later.
    common::FixedClock* clock = nullptr;

    void SetUp() override {
        auto c = std::make_unique<common::FixedClock>("20261226", "10000000");
        // With the time standing still, the digits in an expected name can be written out in full.
        c->set_advance(false);
        clock = c.get();
        rt.set_clock(std::move(c));
        d.replace_creation_routines();
        common::move_text(fvdra99.ctx().drive(), "D");
        common::move_text(fvdra99.ctx().user_code(), "ABC");
        rt.set_tracing(true);
    }
    // Leaves d.removed alone, so removals add up over a whole test.
    void forget() {
        rt.clear_trace();
        d.btrv_calls.clear();
        d.creations.clear();
    }
};

TEST_F(TemporaryTableTest, OpenWithModeMinus1BuildsAFreshNameAndCreatesTheFile) {
    // The mode is a signed number whose last character carries the sign: "00q" is -1, which
    // reaches the open as key number -1.
    fvdra99.with("00002", "0000", "00q").call(rt);
    const std::string name = "D:\\kelu\\sistemas\\temp\\ABC     10000000.Dat  ";
    // 2 for the drive, 20 for the folder, 8 for the user code, 8 for the time, 4 for ".Dat" and 2
    // trailing blanks make 44.
    ASSERT_EQ(name.size(), 44u);

    EXPECT_THAT(events(rt),
                ElementsAre("FVDRA99", "SCONA02", "Sconr995", "cancel sconr995", "FVDRR01",
                            "cancel FVDRR01", "_BTRV 0", "_BTRV 2", "Sconr974", "Smena04"));
    EXPECT_TRUE(d.exist_names.empty());
    EXPECT_EQ(loads(rt).size(), 1 + kModuleLibraryCount);
    ASSERT_EQ(d.creations.size(), 1u);
    EXPECT_EQ(d.creations[0][1], "FVDRA99 ");
    EXPECT_EQ(d.creations[0][2], "FVDRA99 ");
    EXPECT_EQ(d.creations[0][3], name);
    const BtrvCall& open = d.btrv_calls.at(0);
    EXPECT_EQ(open.key, name);  // the catalog's path is not the file name
    EXPECT_EQ(open.key_number, -1);
    EXPECT_EQ(open.data_length, 135);  // the catalog's record length
    EXPECT_EQ(fvdra99.status, "0000000");
}

// A blank drive drops its two characters, colon included, and the tail grows from 2 blanks to 4,
// keeping the length at 44.
TEST_F(TemporaryTableTest, WithoutADriveTheNameStartsWithTheFolder) {
    common::move_text(fvdra99.ctx().drive(), " ");
    fvdra99.with("00002", "0000", "00q").call(rt);
    EXPECT_EQ(d.btrv_calls.at(0).key, "\\kelu\\sistemas\\temp\\ABC     10000000.Dat    ");
}

TEST_F(TemporaryTableTest, OtherModesNeitherTestNorCreateAndFindNoFile) {
    // Two different codes show which one wins: the open's 12 does not stop operation 2, whose 3
    // ends up in the status.
    d.btrv_script[0] = {12};
    d.btrv_script[2] = {3};
    fvdra99.with("00002", "0000", "000").call(rt);
    EXPECT_TRUE(d.exist_names.empty());
    EXPECT_TRUE(d.creations.empty());
    EXPECT_THAT(d.btrv_operations(), ElementsAre(0, 2));
    EXPECT_EQ(fvdra99.status, "0000003");
    EXPECT_TRUE(d.reports.empty());
}

TEST_F(TemporaryTableTest, ModeMinus1OnAnOpenTableBuildsNoNameAndCreatesNothing) {
    fvdra99.with("00002", "0000", "00q").call(rt);
    // A later time would give a different name, so a rebuilt one could not pass unnoticed.
    clock->set("20261226", "11000000");
    forget();
    fvdra99.with("00002", "0000", "00q").call(rt);
    EXPECT_TRUE(d.creations.empty());
    EXPECT_THAT(d.btrv_operations(), ElementsAre(2));
}

TEST_F(TemporaryTableTest, FinalCloseRemovesTheFileAndEveryCloseGivesBackKeyNumber0) {
    fvdra99.with("00002", "0000", "00q").call(rt);
    forget();
    fvdra99.with("00001", "9999", "000").call(rt);
    EXPECT_THAT(events(rt), ElementsAre("FVDRA99", "_BTRV 1", "REMOVE", "Sconr974", "Smena04"));
    EXPECT_THAT(d.removed, ElementsAre("D:\\kelu\\sistemas\\temp\\ABC     10000000.Dat  "));
    EXPECT_EQ(fvdra99.key_number, "0000");

    // Not open any more: no close, but the last name built is removed again.
    forget();
    fvdra99.with("00001", "9999", "000").call(rt);
    EXPECT_TRUE(d.btrv_calls.empty());
    EXPECT_EQ(d.removed.size(), 2u);
    EXPECT_EQ(d.removed[1], d.removed[0]);
    EXPECT_EQ(fvdra99.key_number, "0000");

    // Key 0005 removes nothing, so the count stays at 2, yet the key number still comes back as
    // 0000.
    fvdra99.with("00001", "0005", "000").call(rt);
    EXPECT_EQ(d.removed.size(), 2u);
    EXPECT_EQ(fvdra99.key_number, "0000");
}

TEST_F(TemporaryTableTest, FinalCloseBeforeAnyNameWasBuiltRemovesABlankName) {
    fvdra99.with("00001", "9999", "000").call(rt);
    EXPECT_THAT(d.removed, ElementsAre(std::string(44, ' ')));
    EXPECT_TRUE(d.btrv_calls.empty());
}

TEST_F(TemporaryTableTest, CloseWithKey0KeepsTheFileAndTheNextOpenCreatesASecondOne) {
    fvdra99.with("00002", "0000", "00q").call(rt);
    fvdra99.with("00001", "0000", "000").call(rt);
    EXPECT_TRUE(d.removed.empty());
    // The time must move on, or the second name would equal the first.
    clock->set("20261226", "10153042");
    fvdra99.with("00002", "0000", "00q").call(rt);
    ASSERT_EQ(d.creations.size(), 2u);
    EXPECT_EQ(d.creations[1][3], "D:\\kelu\\sistemas\\temp\\ABC     10153042.Dat  ");
}

TEST_F(TemporaryTableTest, AUserCodeWithFolderNamesKeepsTheFileInsideTheTemporaryFolder) {
    const std::filesystem::path root = "/installation";
    const runtime::PathMapper mapper{root};
    const std::filesystem::path temp = root / "D" / "kelu" / "sistemas" / "temp";
    for (const char* user : {"..\\..\\x", "../../x", "..\\..\\..", "\\..\\..\\"}) {
        SCOPED_TRACE(user);
        forget();
        // Makes FVDRA99 start afresh; a table still open from the previous round would build no
        // new name.
        rt.cancel("FVDRA99");
        common::move_text(fvdra99.ctx().user_code(), user);
        fvdra99.with("00002", "0000", "00q").call(rt);
        const std::string name = d.btrv_calls.at(0).key;
        EXPECT_EQ(name,
                  padded("D:\\kelu\\sistemas\\temp\\" + padded(user, 8) + "10000000.Dat", 44));
        const auto host = mapper.map(name);
        ASSERT_TRUE(host.has_value());
        // The relative path is empty if no relation exists, and keeps any ".." after the folder as
        // a part of its own, hence the check of every part.
        const std::filesystem::path inside = host->lexically_relative(temp);
        ASSERT_FALSE(inside.empty());
        for (const auto& part : inside)
            EXPECT_NE(part, "..") << *host;
    }
}

}  // namespace
}  // namespace coopmod::table_access::testing
