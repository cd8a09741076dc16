#include "table_access/creation_routine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "common/binary.h"
#include "table_doubles.h"

namespace coopmod::table_access::testing {
namespace {

using namespace std::string_literals;
using ::testing::ElementsAre;

// Two bytes as the record manager's binary fields hold them, low byte first: 135 gives 87 00.
std::string int16_bytes(std::int16_t v) {
    std::string s(2, ' ');
    common::binary::put16(common::Field{s.data(), 2}, v);
    return s;
}

std::int16_t int16_at(const std::string& s, std::size_t at) {
    return common::binary::get16(common::ConstField{s}.subspan(at, 2));
}

struct CreationRoutineTest : ::testing::Test {
    runtime::Runtime rt;
    // Built on the runtime above it, so the order of these members matters.
    Doubles d{rt};
    common::ContextBuffer context;
    std::string own_name = "FVDRA01 ";
    std::string file_name = "C:\\kelu\\datos\\tabla.dat";

    void SetUp() override {
        rt.set_clock(std::make_unique<common::FixedClock>());
        file_name.resize(44, ' ');
        // The tests on events and loads read the trace, which needs tracing on.
        rt.set_tracing(true);
    }

    // Calls the routine as a table access program does; gives back the result.
    std::string create(std::string_view routine, std::string table_name, std::int16_t record_length,
                       std::int16_t page_size) {
        // The numbers go in as copies. The result starts as two blanks, so that a routine that
        // sets nothing cannot pass for one answering 00.
        std::string rl = int16_bytes(record_length), ps = int16_bytes(page_size), result = "  ";
        // Arguments are views of these strings, not copies, which is how the routine can write its
        // answer into result.
        auto f = [](std::string& s) { return runtime::Arg{s.data(), s.size()}; };
        rt.call(routine, {context.bytes(), f(own_name), f(table_name), f(file_name), f(rl), f(ps),
                          f(result)});
        return result;
    }
};

// CREATE-SPECs written out byte by byte.
TEST_F(CreationRoutineTest, CreateSpecsAreTheTablesLayoutsByteForByte) {
    const std::string ten_spaces(10, ' ');
    struct Case {
        const char* routine;
        const char* table;
        std::int16_t record_length;
        std::int16_t page_size;
        std::string spec;
    };
    const Case cases[] = {
        {"FVDRR01", "FVDRA01 ", 135, 512,
         "\x87\x00"
         "\x00\x02"
         "\x02\x00"
         "0000"
         "\x20\x00"
         "0000"s +
             "\x01\x00"
             "\x0a\x00"
             "\x02\x00"s +
             ten_spaces +
             "\x01\x00"
             "\x04\x00"
             "\x13\x00"s +
             ten_spaces +
             "\x0b\x00"
             "\x64\x00"
             "\x13\x00"s +
             ten_spaces +
             "\x05\x00"
             "\x06\x00"
             "\x03\x00"s +
             ten_spaces},
        {"FVDRR01", "FVDRA02 ", 91, 512,
         "\x5b\x00"
         "\x00\x02"
         "\x01\x00"
         "0000"
         "\x20\x00"
         "0000"s +
             "\x01\x00"
             "\x22\x00"
             "\x02\x00"
             "0000000000"s},
        {"FQMZR01", "FQMZA01 ", 204, 1024,
         "\xcc\x00"
         "\x00\x04"
         "\x02\x00"
         "    "
         "\x20\x00"
         "    "s +
             "\x01\x00"
             "\x08\x00"
             "\x03\x00"s +
             ten_spaces +
             "\x01\x00"
             "\x04\x00"
             "\x13\x00"s +
             ten_spaces +
             "\x09\x00"
             "\x19\x00"
             "\x03\x00"s +
             ten_spaces},
        {"FQMZR01", "FQMZA02 ", 183, 1024,
         "\xb7\x00"
         "\x00\x04"
         "\x02\x00"
         "    "
         "\x20\x00"
         "    "s +
             "\x01\x00"
             "\x0c\x00"
             "\x03\x00"s +
             ten_spaces +
             "\x01\x00"
             "\x08\x00"
             "\x13\x00"s +
             ten_spaces +
             "\x0d\x00"
             "\x96\x00"
             "\x03\x00"s +
             ten_spaces},
        {"FQMZR01", "FQMZA03 ", 72, 512,
         "\x48\x00"
         "\x00\x02"
         "\x02\x00"
         "    "
         "\x20\x00"
         "    "s +
             "\x01\x00"
             "\x2a\x00"
             "\x03\x00"s +
             ten_spaces +
             "\x01\x00"
             "\x04\x00"
             "\x13\x00"s +
             ten_spaces +
             "\x0d\x00"
             "\x1e\x00"
             "\x13\x00"s +
             ten_spaces +
             "\x05\x00"
             "\x08\x00"
             "\x03\x00"s +
             ten_spaces},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        d.btrv_calls.clear();
        EXPECT_EQ(create(c.routine, c.table, c.record_length, c.page_size), "00");
        ASSERT_EQ(d.btrv_calls.size(), 1u);
        const BtrvCall& call = d.btrv_calls[0];
        EXPECT_EQ(call.operation, 14);
        EXPECT_EQ(call.data, c.spec);
        EXPECT_EQ(call.data_length, static_cast<std::int16_t>(c.spec.size()));
        EXPECT_EQ(call.key, file_name);
        // The create keeps a file that exists (another process's first use may have made it).
        EXPECT_EQ(call.key_number, -1);
    }
}

// Every first-family layout, created one after the other by one life of the routine, so that
// what one table leaves in a shared buffer shows in the next.
TEST_F(CreationRoutineTest, EveryFirstFamilyTableGetsItsKeyLayoutAndFillers) {
    // Positions count from 1. Flags of 19 mean that the next segment continues the same key, 2 or
    // 3 that the key ends here; so FVDRA10's five segments make its 2 keys.
    struct Segment {
        std::int16_t position, length, flags;
    };
    struct Case {
        const char* table;
        std::int16_t keys;
        char filler;
        std::vector<Segment> segments;
    };
    // FVDRA10 comes first with the longest spec, 96 bytes, and FVDRA02 follows with 32: a length
    // left over would show at once. FVDRA06 stands twice, after a table with blank fillers and
    // again after FVDRA99's single key, and must come out the same both times.
    const Case cases[] = {
        {"FVDRA10 ", 2, ' ', {{1, 36, 2}, {1, 4, 19}, {29, 8, 19}, {37, 10, 19}, {5, 24, 3}}},
        {"FVDRA02 ", 1, '0', {{1, 34, 2}}},
        {"FVDRA03 ", 1, '0', {{1, 10, 2}}},
        {"FVDRA04 ", 2, ' ', {{1, 10, 2}, {1, 4, 19}, {11, 100, 19}, {5, 6, 3}}},
        {"FVDRA05 ", 1, '0', {{1, 34, 2}}},
        {"FVDRA06 ", 2, '0', {{1, 10, 2}, {1, 4, 19}, {11, 240, 3}}},
        {"FVDRA07 ", 1, '0', {{1, 34, 2}}},
        {"FVDRA08 ", 1, '0', {{1, 10, 2}}},
        {"FVDRA09 ", 1, '0', {{1, 5, 2}}},
        {"FVDRA99 ", 1, '0', {{1, 7, 2}}},
        {"FVDRA06 ", 2, '0', {{1, 10, 2}, {1, 4, 19}, {11, 240, 3}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        d.btrv_calls.clear();
        // The same two sizes for every table: they must come from the arguments, not from the
        // routine's own table layouts.
        create("FVDRR01", c.table, 300, 1024);
        ASSERT_EQ(d.btrv_calls.size(), 1u);
        const std::string& spec = d.btrv_calls[0].data;
        ASSERT_EQ(spec.size(), 16 * (1 + c.segments.size()));
        EXPECT_EQ(int16_at(spec, 0), 300);
        EXPECT_EQ(int16_at(spec, 2), 1024);
        EXPECT_EQ(int16_at(spec, 4), c.keys);
        EXPECT_EQ(spec.substr(6, 4), "0000");
        EXPECT_EQ(int16_at(spec, 10), 32);
        EXPECT_EQ(spec.substr(12, 4), "0000");
        for (std::size_t i = 0; i < c.segments.size(); ++i) {
            const std::size_t at = 16 * (i + 1);
            EXPECT_EQ(int16_at(spec, at), c.segments[i].position);
            EXPECT_EQ(int16_at(spec, at + 2), c.segments[i].length);
            EXPECT_EQ(int16_at(spec, at + 4), c.segments[i].flags);
            EXPECT_EQ(spec.substr(at + 6, 10), std::string(10, c.filler));
        }
    }
}

TEST_F(CreationRoutineTest, NameOfNoTableCreatesNothingAndAnswersDone) {
    for (const char* routine : {"FVDRR01", "FQMZR01"}) {
        // Near misses: lower case, a number past the last table, a leading blank. The result is
        // still 00, so that answer alone does not tell the caller that a file exists.
        for (const char* name : {"fvdra01 ", "FVDRA11 ", "FQMZA04 ", " FQMZA01", "fqmza01 "}) {
            SCOPED_TRACE(std::string(routine) + " " + name);
            d.btrv_calls.clear();
            d.logged_usage.clear();
            EXPECT_EQ(create(routine, name, 135, 512), "00");
            EXPECT_TRUE(d.btrv_calls.empty());
            EXPECT_EQ(d.logged_usage.size(), 1u);
        }
    }
    EXPECT_TRUE(d.reports.empty());
}

TEST_F(CreationRoutineTest, RefusedCreateIsNotRetriedAndOnlyTheFirstFamilyReportsIt) {
    struct Case {
        const char* routine;
        const char* table;
        bool reports;
    };
    for (const Case& c : {Case{"FVDRR01", "FVDRA01 ", true}, Case{"FQMZR01", "FQMZA02 ", false}}) {
        SCOPED_TRACE(c.routine);
        rt.clear_trace();
        d.reports.clear();
        d.btrv_calls.clear();
        // The second family's inserts go out again on 84, but a create must not: a second attempt
        // would show in btrv_calls.
        d.btrv_script[14] = {84};
        EXPECT_EQ(create(c.routine, c.table, 135, 512), "09");
        EXPECT_EQ(d.btrv_calls.size(), 1u);
        if (c.reports) {
            ASSERT_EQ(d.reports.size(), 1u);
            EXPECT_EQ(d.reports[0].name, c.table);
            EXPECT_EQ(d.reports[0].operation, 14);
            EXPECT_EQ(d.reports[0].status, 84);
            // The report comes before the two closing calls, which are made on both paths.
            EXPECT_THAT(events(rt),
                        ElementsAre(c.routine, "_BTRV 14", "SCONR31", "Sconr974", "Smena04"));
        } else {
            EXPECT_TRUE(d.reports.empty());
            EXPECT_THAT(events(rt), ElementsAre(c.routine, "_BTRV 14", "Sconr974", "Smena04"));
        }
    }
}

// A catalog table's file that another process made since the caller found it missing is kept
// and taken as created; the temporary table's create replaces a file of its name, so that a
// file kept there is a failure.
TEST_F(CreationRoutineTest, AFileMadeMeanwhileIsKeptAndCountsAsCreatedButTheTemporaryIsNew) {
    struct Case {
        const char* routine;
        const char* table;
        std::int16_t key_number;
        const char* result;
        std::size_t reports;
    };
    const Case cases[] = {{"FVDRR01", "FVDRA01 ", -1, "00", 0},
                          {"FVDRR01", "FVDRA09 ", -1, "00", 0},
                          {"FQMZR01", "FQMZA03 ", -1, "00", 0},
                          {"FVDRR01", "FVDRA99 ", 0, "09", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        d.reports.clear();
        d.btrv_calls.clear();
        d.btrv_script[14] = {59};
        EXPECT_EQ(create(c.routine, c.table, 240, 1024), c.result);
        ASSERT_EQ(d.btrv_calls.size(), 1u);
        EXPECT_EQ(d.btrv_calls[0].key_number, c.key_number);
        EXPECT_EQ(d.reports.size(), c.reports);
    }
}

TEST_F(CreationRoutineTest,
       UsageCountsFollowTheRoutinesOwnLogCallAndTheDatabaseModuleLoadsOncePerLife) {
    struct Case {
        const char* routine;
        const char* usage_name;
        const char* table;
    };
    for (const Case& c :
         {Case{"FVDRR01", "Fvdrr01", "FVDRA02 "}, Case{"FQMZR01", "Fqmzr01", "FQMZA01 "}}) {
        SCOPED_TRACE(c.routine);
        rt.clear_trace();
        d.logged_usage.clear();
        d.btrv_script[14] = {84};  // a failed create: the caller does not cancel the routine
        // Two calls in one life, then one in a new life after the cancel: two loads for three
        // calls.
        create(c.routine, c.table, 135, 512);
        create(c.routine, c.table, 135, 512);
        rt.cancel(c.routine);
        create(c.routine, c.table, 135, 512);
        EXPECT_THAT(loads(rt), ElementsAre("odbcrw32", "odbcrw32"));
        ASSERT_EQ(d.logged_usage.size(), 3u);
        // Each usage record holds the count from before its own log call, and the cancel starts it
        // at zero again.
        const char* inserts[] = {"0000000", "0000001", "0000000"};
        for (std::size_t i = 0; i < 3; ++i) {
            const std::string& u = d.logged_usage[i];
            EXPECT_EQ(u.substr(262, 20), std::string(c.usage_name) + std::string(13, ' '));
            EXPECT_EQ(u.substr(303, 7), inserts[i]);
            EXPECT_EQ(u.substr(310, 14), "00000000000000");
        }
        EXPECT_THAT(d.log_calls.back(),
                    ElementsAre("00002", d.logged_usage.back(), std::string(60, ' '),
                                std::string(7, ' '), "0000", "000"));
    }
}

}  // namespace
}  // namespace coopmod::table_access::testing
