// FQMZA01 ... FQMZA03: reopen on 3006, the text cleaned by QUITA, the conflict rule on key 1,
// creation through FQMZR01.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "table_access/suite_libraries.h"
#include "table_doubles.h"

namespace coopmod::table_access::testing {
namespace {

using ::testing::ElementsAre;
using Events = std::vector<std::string>;

struct SecondFamilyTest : ::testing::Test {
    runtime::Runtime rt;
    Doubles d{rt};

    void SetUp() override {
        rt.set_clock(std::make_unique<common::FixedClock>());
        // Creation is scripted here, so FQMZR01 shows up as an event but makes no _BTRV 14 of its
        // own.
        d.replace_creation_routines();
        // The cleaning the double stands for: "|" becomes a space.
        d.quita = [](common::Field f) { std::replace(f.begin(), f.end(), '|', ' '); };
        rt.set_tracing(true);
    }
    void forget() {
        // For use between two steps of one test; scripts and the open state of the programs stay
        // as they are.
        rt.clear_trace();
        d.btrv_calls.clear();
        d.quita_buffers.clear();
        d.reports.clear();
    }
};

// A record whose every byte tells its position, with "|" in the text field.
std::string record_with_text(std::size_t length, std::size_t text_at) {
    std::string r(length, ' ');
    for (std::size_t i = 0; i < length; ++i)
        r[i] = static_cast<char>('A' + i % 26);
    // Every third byte from text_at over at most 150 bytes; the smaller bound keeps FQMZA03, only
    // 72 bytes long, inside its record.
    for (std::size_t i = text_at; i < std::min(length, text_at + 150); i += 3)
        r[i] = '|';
    return r;
}

TEST_F(SecondFamilyTest, InsertAndUpdateCleanTheTextFieldInTheRecordSent) {
    struct Case {
        const char* program;
        const char* operation;
        std::size_t text_at;
    };
    // FQMZA01 holds the text at bytes 34-183 and FQMZA02 at 13-162, counted from 1. In FQMZA02
    // that is also the last part of key 1, so cleaning it changes that key.
    const Case cases[] = {{"FQMZA01", "00002", 33},
                          {"FQMZA01", "00003", 33},
                          {"FQMZA02", "00002", 12},
                          {"FQMZA02", "00003", 12}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.program) + " " + c.operation);
        forget();
        Caller caller{row_of(c.program)};
        caller.record = record_with_text(caller.row.record_length, c.text_at);
        std::string expected = caller.record;
        std::replace(expected.begin() + static_cast<std::ptrdiff_t>(c.text_at),
                     expected.begin() + static_cast<std::ptrdiff_t>(c.text_at + 150), '|', ' ');
        const std::string original = caller.record;
        caller.with(c.operation).call(rt);

        ASSERT_EQ(d.quita_buffers.size(), 1u);
        // The text travels in a 4096-byte buffer filled out with blanks, and the length says how
        // much of it counts.
        EXPECT_EQ(d.quita_buffers[0],
                  original.substr(c.text_at, 150) + std::string(4096 - 150, ' '));
        EXPECT_EQ(d.quita_lengths[0], 150);
        // The last call, since the first one opens the file.
        EXPECT_EQ(d.btrv_calls.back().data, expected);
        // The cleaned text is written back to the caller's record too.
        EXPECT_EQ(caller.record, expected);
    }
}

TEST_F(SecondFamilyTest, TextIsCleanedBeforeEveryAttemptOnThePreviousResult) {
    Caller fqmza02{row_of("FQMZA02")};
    fqmza02.record = record_with_text(183, 12);
    const char first = fqmza02.record[12];
    // Makes each run visible: the bar, 7C, goes in as 7C, 7D and 7E over the three attempts and
    // ends as 7F. Cleaning that started from the caller's original each time would send 7D three
    // times.
    d.quita = [](common::Field f) { ++f[0]; };
    d.btrv_script[2] = {84, 84, 0};
    fqmza02.with("00002").call(rt);
    ASSERT_EQ(d.quita_buffers.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(d.quita_buffers[i][0], first + static_cast<char>(i));
    EXPECT_EQ(fqmza02.record[12], first + 3);
    EXPECT_EQ(fqmza02.status, "0000000");
}

TEST_F(SecondFamilyTest, ReadsDeletesAndTheThirdTableLeaveTheRecordAlone) {
    struct Case {
        const char* program;
        const char* operation;
    };
    // Inserts and updates are listed only for FQMZA03, the table whose text is not cleaned.
    const Case cases[] = {{"FQMZA01", "00005"}, {"FQMZA01", "00006"}, {"FQMZA02", "00004"},
                          {"FQMZA02", "00009"}, {"FQMZA03", "00002"}, {"FQMZA03", "00003"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.program) + " " + c.operation);
        forget();
        Caller caller{row_of(c.program)};
        caller.record = record_with_text(caller.row.record_length, 12);
        const std::string original = caller.record;
        caller.with(c.operation).call(rt);
        EXPECT_TRUE(d.quita_buffers.empty());
        EXPECT_EQ(d.btrv_calls.back().data, original);
    }
}

TEST_F(SecondFamilyTest, ReplacedFileIsOpenedAgainAndTheOperationRepeatedWithoutAClose) {
    Caller fqmza01{row_of("FQMZA01")};
    fqmza01.with("00005").call(rt);
    // The first read opened the file; from here the trace shows the second read alone.
    forget();
    d.btrv_script[5] = {3006, 0};
    fqmza01.with("00005").call(rt);
    // No _BTRV 1 stands between the refusal and the new open, and the 5 goes out again by itself.
    EXPECT_THAT(events(rt),
                ElementsAre("FQMZA01", "_BTRV 5", "SCONA02", "Sconr995", "cancel sconr995", "EXIST",
                            "_BTRV 0", "_BTRV 5", "Sconr974", "Smena04"));
    EXPECT_EQ(fqmza01.status, "0000000");
    EXPECT_TRUE(d.reports.empty());
    forget();
    fqmza01.with("00006").call(rt);  // open afterwards
    EXPECT_THAT(d.btrv_operations(), ElementsAre(6));
}

TEST_F(SecondFamilyTest, ReplacedFileThatIsGoneIsCreatedThroughFqmzr01WithoutLibraryLoads) {
    Caller fqmza03{row_of("FQMZA03")};
    fqmza03.with("00002").call(rt);
    forget();
    // The answer stays 35 through both rounds, so each 3006 leads to a creation, an open and
    // another attempt.
    d.exist_result = "35";
    d.btrv_script[2] = {3006, 3006, 0};
    fqmza03.with("00002").call(rt);
    EXPECT_THAT(events(rt),
                ElementsAre("FQMZA03", "_BTRV 2", "SCONA02", "Sconr995", "cancel sconr995", "EXIST",
                            "FQMZR01", "cancel FQMZR01", "_BTRV 0", "_BTRV 2", "SCONA02",
                            "Sconr995", "cancel sconr995", "EXIST", "FQMZR01", "cancel FQMZR01",
                            "_BTRV 0", "_BTRV 2", "Sconr974", "Smena04"));
    // One library load in each round, though the creation routine ran too.
    EXPECT_THAT(loads(rt), ElementsAre(kSystemLibrary, kSystemLibrary));
    ASSERT_EQ(d.creations.size(), 2u);
    // Own name and table name, the second and third arguments, are the same here.
    EXPECT_EQ(d.creations[0][1], "FQMZA03 ");
    EXPECT_EQ(d.creations[0][2], "FQMZA03 ");
    EXPECT_EQ(d.btrv_calls.at(1).data, "DUENO-DOS");  // the reopen
}

TEST_F(SecondFamilyTest, FailedCreationEndsTheCallQuietlyAndKeepsTheRoutine) {
    Caller fqmza02{row_of("FQMZA02")};
    d.exist_result = "35";
    d.creation_results = {"09"};
    fqmza02.with("00002").call(rt);
    EXPECT_THAT(events(rt), ElementsAre("FQMZA02", "SCONA02", "Sconr995", "cancel sconr995",
                                        "EXIST", "FQMZR01", "Sconr974", "Smena04"));
    EXPECT_TRUE(d.quita_buffers.empty());
    EXPECT_EQ(fqmza02.status, "0000003");  // the table is not open
}

TEST_F(SecondFamilyTest, ConflictOnKey1IsRereadByKey1WhereTheRuleAppliesAndReportedElsewhere) {
    struct Case {
        const char* program;
        bool rereads;
    };
    for (const Case& c : {Case{"FQMZA01", false}, Case{"FQMZA02", true}, Case{"FQMZA03", true}}) {
        SCOPED_TRACE(c.program);
        forget();
        Caller caller{row_of(c.program)};
        // A recognisable value, to show that the re-read takes its key from the key area.
        caller.key_area = std::string(caller.row.key_area_length, 'k');
        d.btrv_script[3] = {80, 0};
        caller.with("00003", "0001").call(rt);
        if (c.rereads) {
            EXPECT_THAT(d.btrv_operations(), ElementsAre(0, 3, 5, 3));
            const BtrvCall& reread = d.btrv_calls[2];
            EXPECT_EQ(reread.key, caller.key_area);
            EXPECT_EQ(reread.key_number, 1);
            // The re-read goes to a 4096-byte buffer rather than the caller's record, which still
            // holds the change to be sent.
            EXPECT_EQ(reread.data_size, 4096u);
            EXPECT_EQ(caller.status, "0000000");
            EXPECT_TRUE(d.reports.empty());
        } else {
            EXPECT_THAT(d.btrv_operations(), ElementsAre(0, 3));
            ASSERT_EQ(d.reports.size(), 1u);
            EXPECT_EQ(d.reports[0].name, "FQMZA01 ");
            EXPECT_EQ(d.reports[0].status, 80);
            EXPECT_EQ(caller.status, "0000080");
            // The 0 after the 80 was not used here and must not answer a later update.
            d.btrv_script[3].clear();
        }
    }
}

TEST_F(SecondFamilyTest, ConflictOnKey0IsRereadInAllThree) {
    for (const char* program : {"FQMZA01", "FQMZA02", "FQMZA03"}) {
        SCOPED_TRACE(program);
        forget();
        Caller caller{row_of(program)};
        d.btrv_script[3] = {80, 0};
        caller.with("00003", "0000").call(rt);
        EXPECT_THAT(d.btrv_operations(), ElementsAre(0, 3, 5, 3));
        // For key 0 the record itself serves as the key, since that key starts at byte 1; no key
        // area is needed.
        EXPECT_EQ(d.btrv_calls[2].key, caller.record);
        EXPECT_EQ(d.btrv_calls[2].key_number, 0);
    }
}

}  // namespace
}  // namespace coopmod::table_access::testing
