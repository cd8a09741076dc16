/*
 * Checks the usage record, a fixed-length text filled from the common area, a clock and the counts
 * of one operation, and the argument list that hands it to the log routine. The fixture gives the
 * common area and the clock known values, so the whole record can be compared as one string.
 * `start` must come before `finish`, which adds the end date and time to what `start` wrote.
 */
#include "common/usage_record.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace coopmod::common {
namespace {

// Also cuts a text longer than `n`, since `resize` works both ways.
std::string padded(std::string_view s, std::size_t n) {
    std::string out(s);
    out.resize(n, ' ');
    return out;
}

struct UsageRecordTest : ::testing::Test {
    ContextBuffer buffer;
    ContextArea ctx = buffer.area();
    FixedClock clock{"20261226", "10304050"};
    UsageRecord record;

    void SetUp() override {
        // The expected texts hold exact clock values, so the time must stand still between
        // readings.
        clock.set_advance(false);
        move_text(ctx.log_head(), "CABECERA-BITACORA1");
        move_text(ctx.user_code(), "ANA");
        move_text(ctx.log_text(), "texto");
        move_text(ctx.cooperative(), "0042");
        move_text(ctx.log_ident(), "IDENT001");
        move_text(ctx.path_mode(), "2");
    }
    std::string text() const { return std::string(view(record.bytes())); }
};

// The pieces are in record order, so offsets can be summed from them: the start date is at 18 + 8
// = 26, the program name at 262 and the three seven-digit counts at 303.
TEST_F(UsageRecordTest, StartFillsEveryFieldAtItsOffset) {
    record.start(ctx, clock, "Fvdra01", UsageCounts{true, false, true});
    const std::string expected =
        std::string("CABECERA-BITACORA1") + "ANA     " + "20261226" + "10304050" + "00000000" +
        "00000000" + padded("texto", 100) + std::string(100, ' ') + "0042" + padded("Fvdra01", 20) +
        "IDENT001" + "00" + "0000000" + "    " + "0000001" + "0000000" + "0000001" + "2";
    ASSERT_EQ(expected.size(), UsageRecord::kSize);
    EXPECT_EQ(text(), expected);
}

// The 32 characters from 26 are start date, start time, end date and end time, eight each. The
// clock is moved between the two calls to show that `finish` leaves the start pair alone.
TEST_F(UsageRecordTest, FinishPutsTheCurrentDateAndTimeAsEnd) {
    record.start(ctx, clock, "Fvdra01", UsageCounts{});
    clock.set("20261227", "00000199");
    record.finish(clock);
    EXPECT_EQ(text().substr(26, 32), "20261226103040502026122700000199");
}

// 00002 counts an insert, 00003 an update and 00004 a delete. Operation 00006 leaves the name
// blank, while a blank operation is named but counts nothing. One record serves all the cases, so
// `start` must also clear what the previous case left.
TEST_F(UsageRecordTest, OperationDecidesTheNameAndTheCounts) {
    struct Case {
        const char* operation;
        bool named;
        const char* counts;  // inserts, updates, deletes
    };
    const Case cases[] = {
        {"00001", true, "000000000000000000000"}, {"00002", true, "000000100000000000000"},
        {"00003", true, "000000000000010000000"}, {"00004", true, "000000000000000000001"},
        {"00005", true, "000000000000000000000"}, {"00006", false, "000000000000000000000"},
        {"     ", true, "000000000000000000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.operation);
        record.start(ctx, clock, "Fvdra01", ConstField{std::string_view(c.operation)});
        EXPECT_EQ(text().substr(262, 20), padded(c.named ? "Fvdra01" : "", 20));
        EXPECT_EQ(text().substr(303, 21), c.counts);
    }
}

// The operation is blank until the first `prepare`. The common area and the record are passed as
// the caller's own bytes, while the key and status areas belong to the log object, so what the
// test writes there is still present after the second `prepare`.
TEST(UsageLogCall, PrepareSetsTheInsertFieldsAndKeepsWhatTheLogLeft) {
    UsageLogCall log;
    EXPECT_EQ(view(log.operation()), "     ");
    ContextBuffer buffer;
    UsageRecord record;
    auto args = log.prepare(buffer.bytes(), record.bytes());
    EXPECT_EQ(args[0].data(), buffer.bytes().data());
    EXPECT_EQ(view(args[1]), "00002");
    EXPECT_EQ(args[2].data(), record.bytes().data());
    EXPECT_EQ(view(args[3]), std::string(60, ' '));
    EXPECT_EQ(view(args[4]), std::string(7, ' '));
    EXPECT_EQ(view(args[5]), "0000");
    EXPECT_EQ(view(args[6]), "000");
    move_text(args[3], "clave dejada");
    move_text(args[4], "0000005");
    args = log.prepare(buffer.bytes(), record.bytes());
    EXPECT_EQ(view(args[3]), padded("clave dejada", 60));
    EXPECT_EQ(view(args[4]), "0000005");
}

}  // namespace
}  // namespace coopmod::common
