/*
 * Checks the byte layout of the context area and the behaviour of the two clocks. The area's
 * accessors return fields that point into one shared buffer, so a field's position is its data
 * pointer minus the buffer's start.
 */
#include "common/context_area.h"

#include <gtest/gtest.h>

#include "common/clock.h"

namespace coopmod::common {
namespace {

TEST(ContextArea, FieldsLieAtTheirOffsets) {
    ContextBuffer buf;
    ContextArea ctx = buf.area();
    const char* base = buf.bytes().data();
    struct Case {
        Field field;
        std::ptrdiff_t offset;
        std::size_t width;
    };
    // Each row gives a field, its offset from 0 and its width in bytes. Moving or resizing a field
    // breaks agreement with any code that uses the same layout.
    const Case cases[] = {
        {ctx.saved_operation(), 5, 6},     {ctx.cooperative(), 24, 4},
        {ctx.process_date(), 98, 8},       {ctx.second_date(), 106, 8},
        {ctx.path_mode(), 122, 1},         {ctx.user_code(), 165, 8},
        {ctx.log_ident(), 181, 8},         {ctx.saved_block(), 216, 88},
        {ctx.calling_program(), 363, 15},  {ctx.log_text(), 378, 100},
        {ctx.process_name(), 999, 80},     {ctx.drive(), 1338, 1},
        {ctx.running_program(), 1898, 35}, {ctx.currency_name(), 1974, 20},
        {ctx.rm_word(), 2059, 2},          {ctx.rm_text(), 2061, 15},
        {ctx.message_number(), 2104, 9},   {ctx.error_flag(), 2122, 1},
        {ctx.upper_length(), 2797, 2},     {ctx.upper_result(), 2799, 1},
        {ctx.abort_report(), 2881, 1},     {ctx.owner_1(), 249175, 9},
        {ctx.owner_2(), 249202, 9},        {ctx.log_head(), 250459, 18},
        {ctx.save_operation(), 250478, 5}, {ctx.save_key_number(), 250483, 4},
        {ctx.save_open_mode(), 250487, 3}, {ctx.report_text(), 250490, 52},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.field.data() - base, c.offset);
        EXPECT_EQ(c.field.size(), c.width);
    }
    // The last field ends exactly where the area ends: 250490 + 52 = 250542 bytes.
    EXPECT_EQ(ctx.report_text().data() + 52, base + ContextArea::kSize);
}

TEST(ContextArea, RefusesAnAreaOfAnotherSize) {
    // The size must match exactly; 100 bytes are refused on construction, before a field could
    // point past the buffer.
    std::vector<char> small(100);
    EXPECT_THROW(ContextArea(Field{small.data(), small.size()}), std::invalid_argument);
}

TEST(Clock, FixedClockAnswersWhatWasSetAndAdvancesByHundredths) {
    FixedClock clock("20261231", "23595999");
    const Timestamp a = clock.now();
    const Timestamp b = clock.now();
    EXPECT_EQ(a.date, "20261231");
    EXPECT_EQ(a.time, "23595999");
    // The first call returns the set time and then moves on by one hundredth, so 23:59:59.99 wraps
    // to zero.
    EXPECT_EQ(b.time, "00000000");
    // With advancing off, repeated calls return the same time.
    clock.set_advance(false);
    clock.set("20270101", "12304501");
    EXPECT_EQ(clock.now().time, "12304501");
    EXPECT_EQ(clock.now().time, "12304501");
}

TEST(Clock, SystemClockGivesEightDigitsEach) {
    SystemClock clock;
    const Timestamp t = clock.now();
    ASSERT_EQ(t.date.size(), 8u);
    ASSERT_EQ(t.time.size(), 8u);
    for (char c : t.date + t.time)
        EXPECT_TRUE(c >= '0' && c <= '9');
}

}  // namespace
}  // namespace coopmod::common
