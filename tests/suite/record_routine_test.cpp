#include "suite/record_routine.h"

#include <gtest/gtest.h>

#include <array>
#include <deque>

#include "common/binary.h"
#include "common/context_area.h"
#include "recman/btrv_routine.h"
#include "recman/record_manager.h"
#include "suite/report_log.h"
#include "temp_root.h"

namespace coopmod::suite {
namespace {

using common::Field;

// What the record routine handed the record manager in one call.
struct BtrvCall {
    std::int16_t op;
    std::string key;
    std::int16_t key_number;
    std::int16_t data_length;
};

// A routine of 20-byte records: key 0 bytes 0-3, key 1 bytes 4-9 then 16-19 with duplicates,
// read by key 1 from a 12-byte key area whose bytes 2-11 hold the value.
RoutineConfig sample_config() {
    // A key lists its segments as offset and length, then whether duplicates are allowed, then
    // where a key area holds its value as area, offset and length. For key 1, {0, 2, 10} takes 10
    // bytes from byte 2 of area 0, matching its segments of 6 + 4. Key 0 names no area, so its
    // value comes from the record.
    return {"OTEST01",
            20,
            {12},
            "C:\\kelu\\datos\\suite\\OTEST01.DAT",
            {RoutineKey{{{0, 4}}, false, {}}, RoutineKey{{{4, 6}, {16, 4}}, true, {{0, 2, 10}}}}};
}

struct RecordRoutineDouble : ::testing::Test {
    // The installation's report log, where a failing status is written, lies in a temporary
    // folder.
    testing::TempRoot root;
    runtime::Runtime rt{runtime::PathMapper{root.path()}};
    common::ContextBuffer ctx;
    std::vector<BtrvCall> calls;
    std::deque<std::int16_t> answers;  // status per call; 0 when the script is used up
    std::string found_key;             // what the double leaves in the key buffer

    std::string operation = "00005", record = std::string(20, ' '), key_area = std::string(12, ' ');
    std::string status = "xxxxxxx", key_number = "0000", open_mode = "00r";

    void SetUp() override {
        add_record_routine(rt, sample_config());
        // The double takes the place of the record manager's entry and reads the arguments by
        // position: 0 operation, 1 status, 4 data length, 5 key buffer, 6 key number.
        rt.replace("_BTRV", [this](runtime::Runtime&, runtime::Args a) {
            const auto key = a[5];
            calls.push_back({common::binary::get16(a[0]), std::string(key.data(), key.size()),
                             common::binary::get16(a[6]), common::binary::get16(a[4])});
            std::int16_t s = 0;
            if (!answers.empty()) {
                s = answers.front();
                answers.pop_front();
            }
            // The open call passes the file path in the key buffer; the size test keeps a ten-byte
            // found key from overwriting it.
            if (!found_key.empty() && found_key.size() == key.size())
                std::copy(found_key.begin(), found_key.end(), key.data());
            common::binary::put16(a[1], s);
            return 0;
        });
    }
    std::string call() {
        rt.call("otest01", {ctx.bytes(), Field{operation}, Field{record}, Field{key_area},
                            Field{status}, Field{key_number}, Field{open_mode}});
        return status;
    }
};

TEST_F(RecordRoutineDouble, OpensOnceAndReadsByTheRecordAreaKey) {
    record.replace(0, 4, "0001");
    // The first answer goes to the open that the read triggers, the second to the read itself: no
    // such key.
    answers = {0, 4};
    EXPECT_EQ(call(), "0000004");
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].op, 0);
    EXPECT_EQ(calls[0].key, "C:\\kelu\\datos\\suite\\OTEST01.DAT");
    EXPECT_EQ(calls[0].key_number, 0);
    EXPECT_EQ(calls[1].op, 5);
    EXPECT_EQ(calls[1].key, "0001");
    EXPECT_EQ(calls[1].key_number, 0);
    EXPECT_EQ(calls[1].data_length, 20);

    operation = "00006";
    EXPECT_EQ(call(), "0000000");
    ASSERT_EQ(calls.size(), 3u);  // the file stays open
    EXPECT_EQ(calls[2].op, 6);
}

TEST_F(RecordRoutineDouble, ReadsByAKeyAreaAndGivesTheFoundKeyBack) {
    key_area = "..ABCDEFWXYZ";
    // Fills key 1's first bytes in the record with other text, which shows that the value comes
    // from the key area.
    record.replace(4, 6, "rrrrrr");
    operation = "00009";
    key_number = "0001";
    found_key = "ABCDEGWXYZ";
    EXPECT_EQ(call(), "0000000");
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1].op, 9);
    EXPECT_EQ(calls[1].key, "ABCDEFWXYZ");
    EXPECT_EQ(calls[1].key_number, 1);
    EXPECT_EQ(key_area, "..ABCDEGWXYZ");
    EXPECT_EQ(operation, "00009");  // the caller's fields stay
    EXPECT_EQ(key_number, "0001");
}

TEST_F(RecordRoutineDouble, AFileNeverCreatedAnswersThreeAndIsTriedAgain) {
    // The open fails with 12, file not found, which the routine turns into 3 without trying the
    // read. The failure does not stick, so the next call opens again.
    answers = {12};
    EXPECT_EQ(call(), "0000003");
    ASSERT_EQ(calls.size(), 1u);
    answers = {0, 0};
    EXPECT_EQ(call(), "0000000");
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[1].op, 0);
}

TEST_F(RecordRoutineDouble, CloseAndFinalCloseEndTheUseOfTheFile) {
    operation = "00001";
    EXPECT_EQ(call(), "0000000");
    EXPECT_TRUE(calls.empty());  // nothing open: nothing to close

    operation = "00005";
    call();
    operation = "00001";
    // Even with key number 9999 the record manager receives operation 1.
    key_number = "9999";
    EXPECT_EQ(call(), "0000000");
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[2].op, 1);
    operation = "00005";
    key_number = "0000";
    call();
    ASSERT_EQ(calls.size(), 5u);
    EXPECT_EQ(calls[3].op, 0);  // opened again after the close
}

TEST_F(RecordRoutineDouble, OtherOperationsAndKeyNumbersGoToTheRecordManager) {
    operation = "00012";
    key_number = "0007";
    answers = {0, 6};
    record.replace(0, 4, "abcd");
    EXPECT_EQ(call(), "0000006");
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1].op, 12);
    EXPECT_EQ(calls[1].key_number, 7);
    EXPECT_EQ(calls[1].key.substr(0, 4), "abcd");  // no such key: the record is the key buffer
    // Status 6 is no answer of the routine's contract: a failure of the run.
    const auto& troubles = reported_troubles(rt);
    ASSERT_EQ(troubles.size(), 1u);
    EXPECT_EQ(troubles[0].kind, RunTrouble::Kind::Failure);
    EXPECT_EQ(troubles[0].text,
              "record routine OTEST01: operation 12 failed with status 6 (file "
              "C:\\kelu\\datos\\suite\\OTEST01.DAT)");
}

TEST(RecordRoutineConfig, RefusesKeysOutsideTheirAreas) {
    RoutineConfig c = sample_config();
    EXPECT_NO_THROW(check_config(c));
    // Each change breaks one bound: 16 + 5 = 21 passes the 20-byte record, 4 + 10 = 14 passes the
    // 12-byte area, area 1 does not exist, and 9 bytes do not match the 6 + 4 of the segments.
    c.keys[1].segments[1] = {16, 5};
    EXPECT_THROW(check_config(c), std::invalid_argument);
    c = sample_config();
    c.keys[1].value = {{0, 4, 10}};
    EXPECT_THROW(check_config(c), std::invalid_argument);
    c = sample_config();
    c.keys[1].value = {{1, 0, 10}};
    EXPECT_THROW(check_config(c), std::invalid_argument);
    c = sample_config();
    c.keys[1].value = {{0, 0, 9}};
    EXPECT_THROW(check_config(c), std::invalid_argument);
}

TEST(RecordRoutineConfig, CreateSpecDescribesTheKeys) {
    RoutineConfig c = sample_config();
    c.page_size = 1024;
    const std::vector<char> spec = create_spec(c);
    // 16 bytes of header and 16 for each of the three key segments.
    ASSERT_EQ(spec.size(), 64u);
    const common::ConstField s{spec.data(), spec.size()};
    auto at = [&](std::size_t o) { return common::binary::get16(s.subspan(o, 2)); };
    EXPECT_EQ(at(0), 20);
    EXPECT_EQ(at(2), 1024);
    EXPECT_EQ(at(4), 2);
    EXPECT_EQ(std::string(spec.data() + 6, 4), "0000");
    EXPECT_EQ(at(10), 0);
    // Segments: position from 1, length, flags.
    const std::array<std::array<int, 3>, 3> parts{{{1, 4, 2}, {5, 6, 19}, {17, 4, 3}}};
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const std::size_t o = 16 * (i + 1);
        EXPECT_EQ(at(o), parts[i][0]) << i;
        EXPECT_EQ(at(o + 2), parts[i][1]) << i;
        EXPECT_EQ(at(o + 4), parts[i][2]) << i;
    }
}

}  // namespace
}  // namespace coopmod::suite

namespace coopmod::suite {
namespace {

// The routine over a real keyed file of a temporary installation.
struct RecordRoutineOnFile : ::testing::Test {
    testing::TempRoot root;
    runtime::Runtime rt{runtime::PathMapper{root.path()}};
    common::ContextBuffer ctx;
    std::string operation = "00002", record = std::string(20, ' '), key_area = std::string(12, ' ');
    std::string status = "       ", key_number = "0000", open_mode = "00r";

    void SetUp() override {
        recman::add_record_manager(rt);
        add_record_routine(rt, sample_config());
    }
    // Kept out of SetUp because one test needs the file to be missing; called again, it puts an
    // empty file in place of the old one.
    void create() {
        std::filesystem::create_directories(root.path() / "C" / "kelu" / "datos" / "suite");
        ASSERT_EQ(create_routine_file(rt, sample_config()), 0);
    }
    std::string call(std::string_view op) {
        operation = op;
        rt.call("OTEST01", {ctx.bytes(), Field{operation}, Field{record}, Field{key_area},
                            Field{status}, Field{key_number}, Field{open_mode}});
        return status;
    }
    // Inserts a record: key 0, key 1's first part, then its second part at bytes 16-19.
    void insert(std::string_view key0, std::string_view name, std::string_view tail) {
        // 4 + 6 + 6 + 4 makes the 20 bytes, so key0 and tail must have four characters and name
        // six, or the keys shift.
        record = std::string(key0) + std::string(name) + "------" + std::string(tail);
        ASSERT_EQ(call("00002"), "0000000") << record;
    }
};

TEST_F(RecordRoutineOnFile, AFileNeverCreatedAnswersThree) {
    record.replace(0, 4, "0001");
    EXPECT_EQ(call("00005"), "0000003");
}

TEST_F(RecordRoutineOnFile, GetEqualStartAndNextWalkToTheEnd) {
    create();
    // Inserted out of key order; the two AAAAAA records also sort the other way round by key 1, as
    // 0002 comes before 0009.
    insert("0003", "CCCCCC", "0001");
    insert("0001", "AAAAAA", "0009");
    insert("0002", "AAAAAA", "0002");

    record = std::string(20, ' ');
    record.replace(0, 4, "0002");
    EXPECT_EQ(call("00005"), "0000000");
    EXPECT_EQ(record, "0002AAAAAA------0002");
    record.replace(0, 4, "0004");
    EXPECT_EQ(call("00005"), "0000004");

    // By key 1 from the key area: names, then the second part; duplicates of the name keep
    // the order of their second parts.
    key_number = "0001";
    // Blanks sort before digits, so operation 9 starts at the first AAAAAA whatever its second
    // part.
    key_area = "  AAAAAA    ";
    std::vector<std::string> walk;
    for (std::string s = call("00009"); s == "0000000"; s = call("00006"))
        walk.push_back(record.substr(0, 4));
    EXPECT_EQ(status, "0000009");
    EXPECT_EQ(walk, (std::vector<std::string>{"0002", "0001", "0003"}));
    EXPECT_EQ(key_area, "  CCCCCC0001");  // the last key found
}

TEST_F(RecordRoutineOnFile, FinalCloseEndsTheUseAndTheNextCallOpensAgain) {
    create();
    insert("0001", "AAAAAA", "0001");
    EXPECT_EQ(rt.shared<recman::RecordManager>().open_handles(), 1u);
    key_number = "9999";
    EXPECT_EQ(call("00001"), "0000000");
    EXPECT_EQ(rt.shared<recman::RecordManager>().open_handles(), 0u);
    key_number = "0000";
    // Only key 0 clashes here, as key 1 allows duplicates and its value differs anyway; 5 is the
    // duplicate key status.
    record = "0001BBBBBB------0001";
    EXPECT_EQ(call("00002"), "0000005");  // opened again: the file still holds the record
    EXPECT_EQ(rt.shared<recman::RecordManager>().open_handles(), 1u);
}

TEST_F(RecordRoutineOnFile, AFileReplacedUnderTheRoutineIsOpenedAgain) {
    create();
    insert("0001", "AAAAAA", "0001");
    create();  // a new, empty file in its place
    record.replace(0, 4, "0001");
    // The routine still has the old file open, so this call fails with 3006; the next one opens
    // the new file, which has no records yet, and answers 4.
    EXPECT_EQ(call("00005"), "0003006");
    EXPECT_EQ(call("00005"), "0000004");
}

}  // namespace
}  // namespace coopmod::suite
