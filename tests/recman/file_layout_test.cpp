/*
 * Checks the parsing of a create specification into a layout, and the choice of a SQLite page size
 * for a requested one. The specifications are byte strings from the fixture's helpers, and the
 * parser reads them through a borrowed view, so no data file is involved. The parsed keys are also
 * applied to a sample record, which ties offsets and segment order to real key values.
 */
#include "recman/file_layout.h"

#include <gtest/gtest.h>

#include "recman_fixture.h"

namespace coopmod::recman {
namespace {

using testing::create_spec;
using testing::SegmentPart;

// The result points into the string, which has to outlive it.
common::ConstField field(const std::string& s) {
    return {s.data(), s.size()};
}

TEST(CreateSpec, ReadsTheFvdra01Layout) {
    const std::string spec = testing::fvdra01_spec();
    // One file part and four segments, each 16 bytes: 16 * (1 + 4) = 80.
    ASSERT_EQ(spec.size(), 80u);
    const LayoutResult r = parse_create_spec(field(spec));
    ASSERT_EQ(r.status, kOk);
    EXPECT_EQ(r.layout.record_length, 135u);
    EXPECT_EQ(r.layout.page_size, 512);
    EXPECT_EQ(r.layout.file_flags, 32);
    // Four segments make two keys: flags 19 are 16 + 2 + 1, and the 16 joins a segment to the next
    // one.
    ASSERT_EQ(r.layout.keys.size(), 2u);
    const KeySpec& k0 = r.layout.keys[0];
    EXPECT_EQ(k0.length, 10u);
    EXPECT_FALSE(k0.duplicates);
    EXPECT_TRUE(k0.modifiable);
    const KeySpec& k1 = r.layout.keys[1];
    EXPECT_EQ(k1.length, 110u);
    EXPECT_TRUE(k1.duplicates);
    EXPECT_TRUE(k1.modifiable);
    ASSERT_EQ(k1.segments.size(), 3u);
    // Positions count from 1 and offsets from 0, so position 11 becomes offset 10.
    EXPECT_EQ(k1.segments[1].offset, 10u);
    EXPECT_EQ(k1.segments[1].length, 100u);

    // Key 1 is bytes 1-4, then 11-110, then 5-10.
    std::string record(135, '.');
    record.replace(0, 10, "AAAABBBBBB");
    record.replace(10, 100, std::string(100, 'n'));
    EXPECT_EQ(key_value(k1, record.data()), "AAAA" + std::string(100, 'n') + "BBBBBB");
    EXPECT_EQ(key_value(k0, record.data()), "AAAABBBBBB");
}

TEST(CreateSpec, RefusesWhatCannotDescribeAFile) {
    struct Case {
        const char* what;
        std::string spec;
    };
    std::string unknown_flag = create_spec(20, 512, 1, {{1, 4, 2 | 64}});
    // Cases sit close to a limit: 200 + 56 = 256 is one byte above the longest accepted key, and
    // position 130 with length 10 ends at byte 139 of 135.
    const Case cases[] = {
        {"shorter than the file part", std::string(15, '0')},
        {"record length 0", create_spec(0, 512, 1, {{1, 4, 2}})},
        {"negative record length", create_spec(-5, 512, 1, {{1, 4, 2}})},
        {"page size 0", create_spec(20, 0, 1, {{1, 4, 2}})},
        {"no keys", create_spec(20, 512, 0, {})},
        {"more keys than allowed", create_spec(20, 512, 25, {})},
        {"fewer segments than keys", create_spec(20, 512, 2, {{1, 4, 2}})},
        {"segmented key without its next segment", create_spec(20, 512, 1, {{1, 4, 18}})},
        {"segment past the record", create_spec(135, 512, 1, {{130, 10, 2}})},
        {"segment at position 0", create_spec(20, 512, 1, {{0, 4, 2}})},
        {"segment of length 0", create_spec(20, 512, 1, {{1, 0, 2}})},
        {"key longer than a key buffer", create_spec(300, 512, 1, {{1, 200, 18}, {201, 56, 2}})},
        {"segments with different flags", create_spec(20, 512, 1, {{1, 4, 19}, {5, 4, 2}})},
        {"unknown key flag", unknown_flag},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parse_create_spec(field(c.spec)).status, kInvalidCreateSpec) << c.what;
}

TEST(CreateSpec, KeyFitsTheRecordExactly) {
    const std::string spec = create_spec(255, 512, 1, {{1, 255, 0}});
    const LayoutResult r = parse_create_spec(field(spec));
    ASSERT_EQ(r.status, kOk);
    EXPECT_FALSE(r.layout.keys[0].modifiable);
    EXPECT_FALSE(r.layout.keys[0].duplicates);
}

TEST(SqlitePageSize, IsTheNearestPowerOfTwoSqliteAccepts) {
    // 768 lies midway between 512 and 1024 and goes up; values outside 512 to 65536 are clamped.
    const std::pair<int, int> cases[] = {
        {512, 512},  {4096, 4096}, {1, 512},       {0, 512},       {700, 512},     {800, 1024},
        {768, 1024}, {1000, 1024}, {32767, 32768}, {65536, 65536}, {100000, 65536}};
    for (auto [requested, expected] : cases)
        EXPECT_EQ(sqlite_page_size(requested), expected) << requested;
}

}  // namespace
}  // namespace coopmod::recman
