#include "filehandler/record_manager_file.h"

#include <gtest/gtest.h>

#include "common/binary.h"
#include "common/packed.h"
#include "filehandler/files.h"
#include "fixture.h"
#include "recman/damaged_index.h"
#include "recman/status.h"

namespace coopmod::filehandler {
namespace {

// A work file shaped like the account work file: a 10-byte key, a name, packed amounts.
constexpr std::size_t kLength = 74;
constexpr std::size_t kKeyLength = 10;
// The key takes bytes 0 to 9, the name starts at 10 and the packed balance takes bytes 50 to 57;
// the rest of the record stays spaces.
constexpr std::size_t kBalance = 50;
constexpr std::string_view kName = "C:\\kelu\\sistemas\\temp\\USER000112345678CC01BCI.dat";

struct IndexedFileTest : testing::Installation {
    IndexedFile file{kLength, 0, kKeyLength};

    // The base SetUp has to come first, since it makes the runtime and the folder that create
    // uses.
    void SetUp() override {
        Installation::SetUp();
        file.assign(kName);
        ASSERT_TRUE(file.create(*rt).ok());
    }

    // A record with a key, a name and a balance.
    static std::string record(std::string_view key, std::string_view name, std::int64_t cents) {
        // Each replace overwrites as many bytes as it inserts, so the record keeps its 74 bytes
        // and a short key or name stays padded with spaces.
        std::string r(kLength, ' ');
        r.replace(0, key.size(), key);
        r.replace(kKeyLength, name.size(), name);
        common::packed::write(common::sub(common::Field{r}, kBalance, 8), cents);
        return r;
    }
    // Reads the record area, so it gives the balance of the record last read or placed there.
    std::int64_t balance() { return common::packed::read(common::sub(file.record(), kBalance, 8)); }
    std::string key() { return std::string(common::view(file.key())); }

    // The keys that read next returns from here to the end.
    std::vector<std::string> keys_to_end() {
        std::vector<std::string> keys;
        while (file.read_next(*rt).ok())
            keys.push_back(key());
        // The loop stops at any status that is not ok; this makes sure it was the end of the file
        // and not an error.
        EXPECT_EQ(file.status(), file_status::kAtEnd);
        return keys;
    }
};

TEST_F(IndexedFileTest, CreatedFileIsEmptyAndOpenForInputOutput) {
    EXPECT_TRUE(file.is_open());
    // Start needs a record with this key or a higher one, and an empty file has neither.
    EXPECT_EQ(file.start(*rt, "          "), file_status::kNotFound);
    EXPECT_EQ(file.read_key(*rt, "1401000000"), file_status::kNotFound);
    ASSERT_TRUE(file.close(*rt).ok());
    ASSERT_TRUE(file.open_input(*rt).ok());
    EXPECT_EQ(file.read_next(*rt), file_status::kAtEnd);
}

TEST_F(IndexedFileTest, ADuplicateKeyIsRejectedAndTheFirstRecordStays) {
    ASSERT_TRUE(file.write(*rt, record("1401000000", "first name", 0)).ok());
    EXPECT_EQ(file.write(*rt, record("1401000000", "second name", 500)),
              file_status::kDuplicateKey);
    // Reads the record again from the file, to show that the refused write changed nothing in it.
    ASSERT_TRUE(file.read_key(*rt, "1401000000").ok());
    EXPECT_EQ(common::view(file.record()), record("1401000000", "first name", 0));
}

TEST_F(IndexedFileTest, ReadByKeyAndRewriteAddToARecord) {
    ASSERT_TRUE(file.write(*rt, record("1401000000", "Creditos", 0)).ok());
    ASSERT_TRUE(file.write(*rt, record("1401050000", "Creditos 05", 0)).ok());
    // Each round reads the stored balance, adds to it and rewrites: 0 + 100000 - 2550 + 1 = 97451.
    // A rewrite that was lost would give a different sum.
    for (const std::int64_t add : {100000, -2550, 1}) {
        ASSERT_TRUE(file.read_key(*rt, "1401000000").ok());
        common::packed::write(common::sub(file.record(), kBalance, 8), balance() + add);
        ASSERT_TRUE(file.rewrite(*rt).ok());
    }
    ASSERT_TRUE(file.read_key(*rt, "1401000000").ok());
    EXPECT_EQ(balance(), 97451);
    ASSERT_TRUE(file.read_key(*rt, "1401050000").ok());
    EXPECT_EQ(balance(), 0);

    EXPECT_EQ(file.read_key(*rt, "1403000000"), file_status::kNotFound);
    // Rewrite finds its record by the key in the record area. No record has this one, and the call
    // must not insert it, as the read below confirms.
    common::move_text(file.record(), record("1499000000", "nobody", 5));
    EXPECT_EQ(file.rewrite(*rt), file_status::kNotFound);
    EXPECT_EQ(file.read_key(*rt, "1499000000"), file_status::kNotFound);
}

TEST_F(IndexedFileTest, StartAndReadNextGiveKeysInAscendingByteOrder) {
    // Written out of order on purpose. The literal with 0xD1 is split because the letters A after
    // it would be read as more hex digits.
    for (const char* k : {"8104000000", "1401050000",
                          "\xD1"
                          "AAA      ",
                          "1401000000", "2901000000", "1401 00000"}) {
        ASSERT_TRUE(file.write(*rt, record(k, "x", 0)).ok());
    }
    // Order is by unsigned byte: the space (0x20) in "1401 00000" comes before the 0 (0x30) in
    // "1401000000", and 0xD1 comes after every digit. Signed characters would put 0xD1 first.
    const std::vector<std::string> all = {"1401 00000",
                                          "1401000000",
                                          "1401050000",
                                          "2901000000",
                                          "8104000000",
                                          "\xD1"
                                          "AAA      "};
    ASSERT_TRUE(file.start(*rt, "          ").ok());
    EXPECT_EQ(keys_to_end(), all);
    EXPECT_EQ(file.read_next(*rt), file_status::kNoNextRecord);

    // A key between two records starts at the next one; a key held starts at itself.
    ASSERT_TRUE(file.start(*rt, "2000000000").ok());
    // 2000000000 lies between 1401050000 and 2901000000, so reading begins at index 3.
    EXPECT_EQ(keys_to_end(), std::vector<std::string>(all.begin() + 3, all.end()));
    ASSERT_TRUE(file.start(*rt, "1401050000").ok());
    EXPECT_EQ(keys_to_end(), std::vector<std::string>(all.begin() + 2, all.end()));
    // 0xFF is above the highest key held, so start finds nothing and leaves no record for read
    // next.
    EXPECT_EQ(file.start(*rt, "\xFF"), file_status::kNotFound);
    EXPECT_EQ(file.read_next(*rt), file_status::kNoNextRecord);
}

TEST_F(IndexedFileTest, WritesAndRewritesBetweenReadsKeepTheSequence) {
    for (const char* k : {"A000000000", "C000000000", "E000000000"})
        ASSERT_TRUE(file.write(*rt, record(k, "x", 0)).ok());
    // "B" is padded to the key length and has no record of its own, so the position is at
    // C000000000.
    ASSERT_TRUE(file.start(*rt, "B").ok());
    ASSERT_TRUE(file.read_next(*rt).ok());
    EXPECT_EQ(key(), "C000000000");
    // This key sorts before the position and must not appear in the reads that follow; D000000000
    // sorts after it and must.
    ASSERT_TRUE(file.write(*rt, record("0000000000", "before", 0)).ok());
    ASSERT_TRUE(file.write(*rt, record("D000000000", "after", 0)).ok());
    // Rewrites a record other than the one last read. If that moved the position to A000000000,
    // the next read would return C000000000 again.
    common::move_text(file.record(), record("A000000000", "changed", 7));
    ASSERT_TRUE(file.rewrite(*rt).ok());
    EXPECT_EQ(keys_to_end(), (std::vector<std::string>{"D000000000", "E000000000"}));
}

TEST_F(IndexedFileTest, ReadNextAfterOpenStartsAtTheFirstRecord) {
    for (const char* k : {"B000000000", "A000000000"})
        ASSERT_TRUE(file.write(*rt, record(k, "x", 0)).ok());
    ASSERT_TRUE(file.close(*rt).ok());
    // No start follows the open: opening alone puts the position before the lowest key, whatever
    // the order of writing.
    ASSERT_TRUE(file.open_input_output(*rt).ok());
    EXPECT_EQ(keys_to_end(), (std::vector<std::string>{"A000000000", "B000000000"}));
}

TEST_F(IndexedFileTest, OpenOutputEmptiesAFileThatHeldRecords) {
    ASSERT_TRUE(file.write(*rt, record("A000000000", "x", 0)).ok());
    ASSERT_TRUE(file.close(*rt).ok());
    // create opens for output first, which drops the old record, so the same name can be used
    // again for a new work file.
    ASSERT_TRUE(file.create(*rt).ok());
    EXPECT_EQ(file.read_key(*rt, "A000000000"), file_status::kNotFound);
}

TEST_F(IndexedFileTest, OperationsOutsideTheOpenModeAreRefused) {
    ASSERT_TRUE(file.close(*rt).ok());
    // Opened for output alone, without the reopening for input-output that create does, so only
    // writes are accepted.
    ASSERT_TRUE(file.open_output(*rt).ok());
    EXPECT_TRUE(file.write(*rt, record("A000000000", "x", 0)).ok());
    EXPECT_EQ(file.read_next(*rt), file_status::kNotOpenForReading);
    EXPECT_EQ(file.start(*rt, "A"), file_status::kNotOpenForReading);
    EXPECT_EQ(file.rewrite(*rt), file_status::kNotOpenForRewrite);
    ASSERT_TRUE(file.close(*rt).ok());
    ASSERT_TRUE(file.open_input(*rt).ok());
    // In input mode reads by key work, but whatever would change the file is refused, each with
    // its own status.
    EXPECT_EQ(file.write(*rt, record("B000000000", "x", 0)), file_status::kNotOpenForWriting);
    EXPECT_EQ(file.rewrite(*rt), file_status::kNotOpenForRewrite);
    EXPECT_TRUE(file.read_key(*rt, "A000000000").ok());
    // A second open is refused even for another mode; the file has to be closed in between.
    EXPECT_EQ(file.open_input_output(*rt), file_status::kAlreadyOpen);
}

TEST_F(IndexedFileTest, DeleteAfterCloseLeavesNoFileBehind) {
    ASSERT_TRUE(file.write(*rt, record("A000000000", "x", 0)).ok());
    EXPECT_EQ(file.remove(*rt), file_status::kAlreadyOpen);
    ASSERT_TRUE(file.close(*rt).ok());
    EXPECT_TRUE(file.remove(*rt).ok());
    // work("") is the work folder itself, so a side file left next to the data file would fail
    // this as well.
    EXPECT_TRUE(std::filesystem::is_empty(work("")));
    // Opening for input-output does not create a file that is missing, and the failed open leaves
    // the wrapper closed.
    EXPECT_EQ(file.open_input_output(*rt), file_status::kFileMissing);
    EXPECT_FALSE(file.is_open());
}

TEST_F(IndexedFileTest, OpenOfAMissingFileAnswers35) {
    // This second file is only given a name and never created, unlike the fixture's own.
    IndexedFile other(kLength, 0, kKeyLength);
    other.assign("C:\\kelu\\sistemas\\temp\\none.dat");
    EXPECT_EQ(other.open_input_output(*rt), file_status::kFileMissing);
    EXPECT_EQ(other.open_input(*rt), file_status::kFileMissing);
    EXPECT_FALSE(other.is_open());
}

// A work file whose index took damage: reading it through ends with "30" within as many reads
// as it has records.
TEST_F(IndexedFileTest, ReadNextOverADamagedIndexEndsWith30) {
    constexpr int kRecords = 20;
    for (int i = 0; i < kRecords; ++i) {
        char k[11];
        std::snprintf(k, sizeof k, "K%09d", i);
        ASSERT_TRUE(file.write(*rt, record(k, "x", i)).ok());
    }
    ASSERT_TRUE(file.close(*rt).ok());
    const auto host = rt->paths().map(kName);
    ASSERT_TRUE(host);
    ASSERT_TRUE(recman::testing::damage_index(*host, "K000000005",
                                              recman::testing::IndexDamage::kMisplacedEntry));

    ASSERT_TRUE(file.open_input(*rt).ok());
    int reads = 0;
    while (file.read_next(*rt).ok() && reads <= kRecords)
        ++reads;
    EXPECT_LE(reads, kRecords);
    EXPECT_EQ(file.status(), file_status::kIoError);
}

// The same check in the file handler itself: a record manager that answers each read next with
// the record read before.
TEST_F(IndexedFileTest, ReadNextThatDoesNotMoveOnAnswers30) {
    ASSERT_TRUE(file.write(*rt, record("A000000000", "x", 0)).ok());
    ASSERT_TRUE(file.write(*rt, record("B000000000", "y", 0)).ok());
    ASSERT_TRUE(file.read_next(*rt).ok());
    ASSERT_EQ(key(), "A000000000");
    const std::string stuck = record("A000000000", "x", 0);
    rt->replace("_BTRV", [stuck](runtime::Runtime&, runtime::Args a) {
        std::copy(stuck.begin(), stuck.end(), a[3].begin());
        common::binary::put16(a[1], recman::kOk);
        return 0;
    });
    EXPECT_EQ(file.read_next(*rt), file_status::kIoError);
    EXPECT_EQ(file.read_next(*rt), file_status::kNoNextRecord);
}

}  // namespace
}  // namespace coopmod::filehandler
