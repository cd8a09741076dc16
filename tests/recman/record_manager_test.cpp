#include "recman/record_manager.h"

#include <sqlite3.h>

#include <algorithm>
#include <fstream>

#include "damaged_index.h"
#include "recman_fixture.h"

namespace coopmod::recman {
namespace {

using testing::Got;
using testing::Handle;
using testing::small_record;
using testing::win;

class Operations : public testing::RecmanTest {
  protected:
    void SetUp() override {
        ASSERT_EQ(h.create(win("small.dat"), testing::small_spec()), kOk);
        ASSERT_EQ(h.open(win("small.dat")), kOk);
    }
    // The base constructor has already made the runtime when this initialiser uses it, and the
    // handle is destroyed before the base destructor resets that runtime.
    Handle h{*rt_};
};

// Key 1 is bytes 9-10 then 5-8.
std::string key1(std::string_view b9, std::string_view b5) {
    // A search value follows segment order, not record order: small_record("0009", "dup1", "AA")
    // holds "dup1AA", but its key 1 is "AAdup1".
    return std::string(b9) + std::string(b5);
}

TEST_F(Operations, EachGetFindsItsRecordAndReturnsRecordLengthAndKey) {
    // Inserted out of order, so the results below can only come from key order; the gaps of ten
    // leave room for search values that match no record.
    for (const char* k : {"0030", "0010", "0050", "0020", "0040"})
        ASSERT_EQ(h.insert(small_record(k, "bbbb", "cc")), kOk);
    struct Case {
        std::int16_t op;
        const char* search;
        std::int16_t status;
        const char* found;
    };
    // A get equal that misses answers key not found, while a range get that runs off either end
    // answers end of file. Get first and get last ignore the search value, hence the question
    // marks.
    const Case cases[] = {
        {kGetEqual, "0030", kOk, "0030"},
        {kGetEqual, "0031", kKeyNotFound, ""},
        {kGetGreater, "0030", kOk, "0040"},
        {kGetGreater, "0050", kEndOfFile, ""},
        {kGetGreaterOrEqual, "0030", kOk, "0030"},
        {kGetGreaterOrEqual, "0031", kOk, "0040"},
        {kGetGreaterOrEqual, "0051", kEndOfFile, ""},
        {kGetLess, "0030", kOk, "0020"},
        {kGetLess, "0010", kEndOfFile, ""},
        {kGetLessOrEqual, "0030", kOk, "0030"},
        {kGetLessOrEqual, "0029", kOk, "0020"},
        {kGetFirst, "????", kOk, "0010"},
        {kGetLast, "????", kOk, "0050"},
    };
    for (const Case& c : cases) {
        const Got g = h.get(c.op, c.search, 0);
        // On a failure get() itself also checks that the data and key buffers are unchanged.
        EXPECT_EQ(g.status, c.status) << c.op << " " << c.search;
        if (c.status == kOk) {
            EXPECT_EQ(g.record, small_record(c.found, "bbbb", "cc")) << c.op << " " << c.search;
            EXPECT_EQ(g.key, c.found);
        }
    }
}

TEST_F(Operations, GetNextAndPreviousWalkTheKeyPathBothWays) {
    EXPECT_EQ(h.get(kGetNext).status, kNoCurrentRecord);  // never positioned
    for (const char* k : {"0003", "0001", "0002"})
        ASSERT_EQ(h.insert(small_record(k, "bbbb", "cc")), kOk);
    EXPECT_EQ(h.get(kGetFirst).key, "0001");
    EXPECT_EQ(h.get(kGetNext).key, "0002");
    EXPECT_EQ(h.get(kGetNext).key, "0003");
    // Running off the end does not wrap round, and it drops the position: the second get next has
    // nothing to start from. The walk back therefore starts with a get last.
    EXPECT_EQ(h.get(kGetNext).status, kEndOfFile);
    EXPECT_EQ(h.get(kGetNext).status, kNoCurrentRecord);
    EXPECT_EQ(h.get(kGetLast).key, "0003");
    EXPECT_EQ(h.get(kGetPrevious).key, "0002");
    EXPECT_EQ(h.get(kGetPrevious).key, "0001");
    EXPECT_EQ(h.get(kGetPrevious).status, kEndOfFile);
}

TEST_F(Operations, DuplicatesOfKey1KeepTheirInsertionOrder) {
    // Inserted in this order; key 0 order differs on purpose.
    ASSERT_EQ(h.insert(small_record("0009", "dup1", "AA")), kOk);
    ASSERT_EQ(h.insert(small_record("0002", "dup1", "AA")), kOk);
    ASSERT_EQ(h.insert(small_record("0005", "dup1", "AA")), kOk);
    ASSERT_EQ(h.insert(small_record("0001", "aaaa", "AA")), kOk);  // lower value, inserted late
    ASSERT_EQ(h.insert(small_record("0007", "dup1", "AB")), kOk);  // higher value

    // Get equal lands on the duplicate inserted first, 0009, although 0002 is lower on key 0.
    const Got first = h.get(kGetEqual, key1("AA", "dup1"), 1);
    ASSERT_EQ(first.status, kOk);
    EXPECT_EQ(first.record.substr(0, 4), "0009");
    EXPECT_EQ(first.key, key1("AA", "dup1"));
    EXPECT_EQ(h.get(kGetNext).record.substr(0, 4), "0002");
    EXPECT_EQ(h.get(kGetNext).record.substr(0, 4), "0005");
    const Got after = h.get(kGetNext);
    EXPECT_EQ(after.record.substr(0, 4), "0007");
    EXPECT_EQ(after.key, key1("AB", "dup1"));
    // Going back visits the duplicates in exact reverse order, then reaches 0001, whose value
    // "AAaaaa" sorts before "AAdup1" although it was inserted later.
    EXPECT_EQ(h.get(kGetPrevious).record.substr(0, 4), "0005");
    EXPECT_EQ(h.get(kGetPrevious).record.substr(0, 4), "0002");
    EXPECT_EQ(h.get(kGetPrevious).record.substr(0, 4), "0009");
    EXPECT_EQ(h.get(kGetPrevious).record.substr(0, 4), "0001");

    // Less than and greater than step over all the duplicates of a value.
    EXPECT_EQ(h.get(kGetLess, key1("AB", "dup1"), 1).record.substr(0, 4), "0005");
    EXPECT_EQ(h.get(kGetGreater, key1("AA", "aaaa"), 1).record.substr(0, 4), "0009");
    EXPECT_EQ(h.get(kGetLast, "", 1).record.substr(0, 4), "0007");
}

TEST_F(Operations, GetNextFollowsThePathOfTheLastPositioning) {
    // The two paths run in opposite directions: key 1 gives 0003, 0002, 0001, so a step along the
    // wrong path shows at once.
    ASSERT_EQ(h.insert(small_record("0001", "zzzz", "BB")), kOk);
    ASSERT_EQ(h.insert(small_record("0002", "aaaa", "BB")), kOk);
    ASSERT_EQ(h.insert(small_record("0003", "mmmm", "AA")), kOk);
    // Positioned on key 1; next keeps to key 1 whatever key number it is given.
    ASSERT_EQ(h.get(kGetFirst, "", 1).record.substr(0, 4), "0003");
    EXPECT_EQ(h.get(kGetNext, std::string(255, ' '), 0).record.substr(0, 4), "0002");
    EXPECT_EQ(h.get(kGetNext, std::string(255, ' '), 0).record.substr(0, 4), "0001");
    // Positioned on key 0.
    ASSERT_EQ(h.get(kGetEqual, "0002", 0).status, kOk);
    // On key 1 the record after 0002 would be 0001. The key buffer also receives the value of the
    // path followed, key 0, not of the key number passed.
    const Got next = h.get(kGetNext, std::string(255, ' '), 1);
    EXPECT_EQ(next.record.substr(0, 4), "0003");
    EXPECT_EQ(next.key.substr(0, 4), "0003");
    // An insert positions on its key number's path.
    ASSERT_EQ(h.insert(small_record("0004", "bbbb", "BB"), 1), kOk);
    // The new value "BBbbbb" falls between "BBaaaa" and "BBzzzz", so 0001 comes next on key 1; on
    // key 0 the new record would be the last.
    EXPECT_EQ(h.get(kGetNext).record.substr(0, 4), "0001");
}

TEST_F(Operations, UpdateAndDeleteChangeTheCurrentRecord) {
    ASSERT_EQ(h.insert(small_record("0001", "aaaa", "AA")), kOk);
    ASSERT_EQ(h.insert(small_record("0002", "bbbb", "AA")), kOk);
    ASSERT_EQ(h.insert(small_record("0003", "cccc", "AA")), kOk);
    // No get is needed before this update, because the insert left its record current.
    EXPECT_EQ(h.update(small_record("0003", "cccc", "AA", "zz", "changed!")), kOk);
    EXPECT_EQ(h.get(kGetEqual, "0003").record,
              small_record("0003", "cccc", "AA", "zz", "changed!"));

    // A modifiable key changes and the record moves on both paths.
    ASSERT_EQ(h.get(kGetEqual, "0001").status, kOk);
    // Key 0 goes from 0001 to 0009 and key 1 from "AAaaaa" to "ZZaaaa", which puts the record last
    // on both paths.
    EXPECT_EQ(h.update(small_record("0009", "aaaa", "ZZ")), kOk);
    EXPECT_EQ(h.get(kGetEqual, "0001").status, kKeyNotFound);
    EXPECT_EQ(h.get(kGetLast, "", 0).record.substr(0, 4), "0009");
    EXPECT_EQ(h.get(kGetLast, "", 1).record.substr(0, 4), "0009");

    // A key that is not modifiable, and a unique key's value held by another record.
    ASSERT_EQ(h.get(kGetEqual, "0002").status, kOk);
    // Bytes 11-12 are key 2, whose flags do not allow changes. The refusal leaves 0002 current, so
    // the next update can be tried without another read.
    EXPECT_EQ(h.update(small_record("0002", "bbbb", "AA", "yy")), kKeyNotModifiable);
    EXPECT_EQ(h.update(small_record("0003", "bbbb", "AA")), kDuplicateKey);
    EXPECT_EQ(h.insert(small_record("0003", "new!", "AA")), kDuplicateKey);
    EXPECT_EQ(h.get(kGetEqual, "0002").record, small_record("0002", "bbbb", "AA"));

    // Delete; the position stays for get next, the current record does not.
    EXPECT_EQ(h.remove(), kOk);
    EXPECT_EQ(h.get(kGetEqual, "0002").status, kKeyNotFound);
    EXPECT_EQ(h.remove(), kNoCurrentRecord);
    EXPECT_EQ(h.update(small_record("0002", "bbbb", "AA")), kNoCurrentRecord);
    ASSERT_EQ(h.get(kGetEqual, "0003").status, kOk);
    EXPECT_EQ(h.remove(), kOk);
    // The place of the deleted 0003 still serves as the starting point. Only 0009 is left by now,
    // so get previous runs off the front.
    EXPECT_EQ(h.get(kGetNext).record.substr(0, 4), "0009");
    EXPECT_EQ(h.get(kGetPrevious).status, kEndOfFile);
}

TEST_F(Operations, InsertAndUpdateReturnTheKeyValueOfThePath) {
    std::string record = small_record("0001", "aaaa", "AA");
    std::string key(6, ' ');
    std::int16_t length = static_cast<std::int16_t>(record.size());
    // The key buffer is exactly as long as key 1, six bytes, and comes back filled from the
    // inserted record.
    ASSERT_EQ(h.call(kInsert, record, length, key, 1), kOk);
    EXPECT_EQ(key, key1("AA", "aaaa"));
    // The record area as its own key buffer, as the table access programs pass it.
    std::string area = small_record("0002", "bbbb", "BB");
    length = static_cast<std::int16_t>(area.size());
    // Data and key share one buffer here, so the key value written back must cover only its own
    // four bytes, which already hold "0002"; blank padding after them would damage the record.
    ASSERT_EQ(h.call(kInsert, area, length, area, 0), kOk);
    EXPECT_EQ(area, small_record("0002", "bbbb", "BB"));
    std::string reread(4096, ' ');
    length = static_cast<std::int16_t>(testing::kSmallLength);
    // Overwrites all but the key, so the get must take its search value from the first four bytes
    // alone.
    area.replace(4, 16, std::string(16, '-'));
    ASSERT_EQ(h.call(kGetEqual, reread, length, area, 0), kOk);
    EXPECT_EQ(reread.substr(0, testing::kSmallLength), small_record("0002", "bbbb", "BB"));
    // Only the record's 20 bytes are written; the rest of the larger buffer keeps its blanks.
    EXPECT_EQ(reread.substr(testing::kSmallLength), std::string(4096 - 20, ' '));
    EXPECT_EQ(area.substr(0, 4), "0002");
}

TEST_F(Operations, CloseEndsTheBlockAndAnotherOpenGetsItsOwn) {
    ASSERT_EQ(h.insert(small_record("0001", "aaaa", "AA")), kOk);
    // This is a copy of the block, not a reference, so the close and the second open leave it as
    // it was.
    const auto old_block = h.block();
    EXPECT_EQ(h.close(), kOk);
    EXPECT_EQ(h.get(kGetFirst).status, kFileNotOpen);
    EXPECT_EQ(h.close(), kFileNotOpen);
    ASSERT_EQ(h.open(win("small.dat")), kOk);
    EXPECT_EQ(h.get(kGetFirst).status, kOk);
    // A copy of the closed block names no handle, though its slot is open again.
    Handle stale(*rt_);
    stale.block() = old_block;
    EXPECT_EQ(stale.get(kGetFirst).status, kFileNotOpen);
    // Only h is counted: the refused request through the stale block neither opened a handle nor
    // closed the live one.
    EXPECT_EQ(rt_->shared<RecordManager>().open_handles(), 1u);
}

TEST_F(Operations, BadRequestsGetTheirOwnStatusAndChangeNothing) {
    ASSERT_EQ(h.insert(small_record("0001", "aaaa", "AA")), kOk);
    std::string record = small_record("0002", "bbbb", "BB");
    std::string key(255, ' ');
    // Records are 20 bytes and the length must match exactly, so both 19 and 21 are refused.
    std::int16_t length = 19;
    EXPECT_EQ(h.call(kInsert, record, length, key, 0), kInvalidRecordLength);
    length = 21;
    record.resize(21, ' ');
    EXPECT_EQ(h.call(kInsert, record, length, key, 0), kInvalidRecordLength);
    // Gives the update a current record, so that the length is the only thing wrong with it.
    ASSERT_EQ(h.get(kGetEqual, "0001").status, kOk);
    length = 19;
    EXPECT_EQ(h.call(kUpdate, record, length, key, 0), kInvalidRecordLength);
    // The small layout has keys 0 to 2, so 3 and -1 lie just outside the range.
    EXPECT_EQ(h.insert(small_record("0002", "bbbb", "BB"), 3), kInvalidKeyNumber);
    EXPECT_EQ(h.insert(small_record("0002", "bbbb", "BB"), -1), kInvalidKeyNumber);

    // A data length shorter than the record: status, buffers untouched (checked by get()).
    EXPECT_EQ(h.get(kGetEqual, "0001", 0, 19).status, kDataBufferTooShort);
    std::string data(4096, '#');
    length = 19;
    key = "0001";
    EXPECT_EQ(h.call(kGetFirst, data, length, key, 0), kDataBufferTooShort);
    // The length argument is not changed to the needed size either.
    EXPECT_EQ(length, 19);
    EXPECT_EQ(data, std::string(4096, '#'));

    EXPECT_EQ(h.get(kGetEqual, "0001", 3).status, kInvalidKeyNumber);
    EXPECT_EQ(h.get(kGetFirst, "", -1).status, kInvalidKeyNumber);
    // Key 0 needs four bytes. This uses call() because get() would pad the key buffer to 255.
    std::string short_key = "000";
    length = 4096;
    EXPECT_EQ(h.call(kGetEqual, data, length, short_key, 0), kKeyBufferTooShort);
    EXPECT_EQ(short_key, "000");
    for (std::int16_t op : {15, 26, 28, 99, -1, 102, 114, 300, 305, 227})
        EXPECT_EQ(h.get(op, "0001").status, kInvalidOperation) << op;

    Handle never(*rt_);
    EXPECT_EQ(never.get(kGetFirst).status, kFileNotOpen);
    EXPECT_EQ(never.insert(small_record("0003", "cccc", "CC")), kFileNotOpen);
    EXPECT_EQ(never.unlock(), kFileNotOpen);
    // A block of zero bytes must be refused just like the blank one a new handle starts with.
    never.block().fill('\0');
    EXPECT_EQ(never.remove(), kFileNotOpen);

    EXPECT_EQ(h.get(kGetEqual, "0001").record, small_record("0001", "aaaa", "AA"));
    // End of file right after 0001 shows that none of the refused inserts left a record behind.
    EXPECT_EQ(h.get(kGetNext).status, kEndOfFile);
}

TEST_F(Operations, OpenAndCreateRefuseWhatIsNotARecordManagerFile) {
    Handle other(*rt_);
    EXPECT_EQ(other.open(win("missing.dat")), kFileNotFound);
    EXPECT_EQ(other.open(std::string(44, ' ')), kInvalidFileName);
    // A drive root alone names no file.
    EXPECT_EQ(other.open("C:\\"), kInvalidFileName);
    EXPECT_EQ(other.create(std::string(44, ' '), testing::small_spec()), kInvalidFileName);

    // Writes straight to the host path, past the record manager. The temporary stream closes at
    // the end of the statement, so the bytes are in the file before the next open.
    auto write = [&](const std::string& file, const std::string& bytes) {
        std::ofstream(host(file), std::ios::binary) << bytes;
    };
    write("text.dat", "just some text, not a record-manager file\n");
    write("empty.dat", "");
    EXPECT_EQ(other.open(win("text.dat")), kNotRecordManagerFile);
    EXPECT_EQ(other.open(win("empty.dat")), kNotRecordManagerFile);
    std::filesystem::create_directories(host("folder.dat"));
    EXPECT_EQ(other.open(win("folder.dat")), kNotRecordManagerFile);

    // An SQLite database that is not one of ours.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(host("foreign.dat").c_str(), &db), SQLITE_OK);
    // The table makes this a valid, non-empty database, so being readable by SQLite is not enough
    // to be accepted.
    ASSERT_EQ(
        sqlite3_exec(db, "CREATE TABLE t(x); INSERT INTO t VALUES(1);", nullptr, nullptr, nullptr),
        SQLITE_OK);
    sqlite3_close(db);
    EXPECT_EQ(other.open(win("foreign.dat")), kNotRecordManagerFile);

    // A record-manager file cut short, at a page boundary and inside a page.
    for (int i = 0; i < 300; ++i) {
        char k[5];
        std::snprintf(k, sizeof k, "%04d", i);
        ASSERT_EQ(h.insert(small_record(k, "bbbb", "cc")), kOk);
    }
    // Closed before the copies, since recent changes to an open file may still be in the
    // write-ahead journal beside it, and a copy of the main file alone would lack them.
    ASSERT_EQ(h.close(), kOk);
    const auto size = std::filesystem::file_size(host("small.dat"));
    ASSERT_GT(size, 4096u);
    std::filesystem::copy_file(host("small.dat"), host("cut1.dat"));
    // Integer division rounds half the size down to whole 1024-byte pages: 13312 / 2 = 6656
    // becomes 6144. The size check above guarantees that at least two pages remain.
    std::filesystem::resize_file(host("cut1.dat"), size / 2 / 1024 * 1024);
    std::filesystem::copy_file(host("small.dat"), host("cut2.dat"));
    // Taking off 100 bytes ends the file inside its last page.
    std::filesystem::resize_file(host("cut2.dat"), size - 100);
    EXPECT_EQ(other.open(win("cut1.dat")), kNotRecordManagerFile);
    EXPECT_EQ(other.open(win("cut2.dat")), kNotRecordManagerFile);
    EXPECT_EQ(std::filesystem::file_size(host("cut2.dat")), size - 100);  // left as it was

    // A create specification that does not fit, through the routine.
    EXPECT_EQ(other.create(win("bad.dat"), testing::create_spec(10, 512, 1, {{5, 10, 2}})),
              kInvalidCreateSpec);
    std::string spec = testing::small_spec();
    std::string name = win("bad.dat");
    name.resize(44, ' ');
    // One more than the buffer really holds: the call must be refused rather than read past the
    // end of the specification.
    std::int16_t too_long = static_cast<std::int16_t>(spec.size() + 1);
    EXPECT_EQ(other.call(kCreate, spec, too_long, name, 0), kInvalidCreateSpec);
    // Covers both refused creates, which used the same name.
    EXPECT_FALSE(std::filesystem::exists(host("bad.dat")));
}

TEST_F(Operations, CreateReplacesOrKeepsAnExistingFile) {
    ASSERT_EQ(h.insert(small_record("0001", "aaaa", "AA")), kOk);
    ASSERT_EQ(h.close(), kOk);
    Handle c(*rt_);
    // With key number -1 a create keeps an existing file; the record read back below shows that
    // its content survived.
    EXPECT_EQ(c.create(win("small.dat"), testing::fvdra01_spec(), -1), kFileExists);
    ASSERT_EQ(h.open(win("small.dat")), kOk);
    EXPECT_EQ(h.get(kGetFirst).status, kOk);
    // A handle still open during the replacement would answer that its file was replaced.
    ASSERT_EQ(h.close(), kOk);

    EXPECT_EQ(c.create(win("small.dat"), testing::fvdra01_spec()), kOk);
    ASSERT_EQ(h.open(win("small.dat")), kOk);
    EXPECT_EQ(h.get(kGetFirst).status, kEndOfFile);
    // The new layout is in force: a 20-byte record no longer fits, and one of 135 bytes does.
    EXPECT_EQ(h.insert(small_record("0001", "aaaa", "AA")), kInvalidRecordLength);
    EXPECT_EQ(h.insert(std::string(135, 'x')), kOk);
    ASSERT_EQ(h.close(), kOk);
    // The file is one database file; nothing of the create is left beside it.
    std::size_t files = 0;
    // The folder belongs to this test alone and small.dat is the only name created so far, so a
    // second entry would be a leftover journal or temporary file.
    for (const auto& e : std::filesystem::directory_iterator(root_ / "C" / "data")) {
        (void)e;
        ++files;
    }
    EXPECT_EQ(files, 1u);
    // A missing parent folder is not created; the create fails instead.
    EXPECT_EQ(c.create(win("nofolder\\x.dat"), testing::small_spec()), kIoError);
}

TEST_F(Operations, FileNamesEndAtNulOrTrailingBlanksAndKeepInnerBlanks) {
    Handle c(*rt_);
    std::string spec = testing::small_spec();
    std::string name = win("my file.dat");
    // The name ends at this byte, so the text after it must not become part of the file name.
    name += '\0';
    name += "garbage after the end";
    std::int16_t length = static_cast<std::int16_t>(spec.size());
    ASSERT_EQ(c.call(kCreate, spec, length, name, 0), kOk);
    EXPECT_TRUE(std::filesystem::exists(host("my file.dat")));
    EXPECT_EQ(c.open(win("my file.dat") + "    "), kOk);
    EXPECT_EQ(c.open("c:\\DATA\\My File.dat"), kOk);  // letter case does not tell files apart
}

TEST_F(Operations, TheFvdra01TableWorksAsCreatedByItsRoutine) {
    Handle t(*rt_);
    ASSERT_EQ(t.create(win("fvdra01.dat"), testing::fvdra01_spec()), kOk);
    ASSERT_EQ(t.open(win("fvdra01.dat"), -2), kOk);
    // The ten digits fill key 0 and are split by key 1 into bytes 1-4 and 5-10, around the
    // blank-padded name.
    auto record = [](const std::string& k0, const std::string& name) {
        std::string r = k0 + name;
        r.resize(135, ' ');
        return r;
    };
    ASSERT_EQ(t.insert(record("0001000002", "PEREZ")), kOk);
    ASSERT_EQ(t.insert(record("0001000001", "ZAPATA")), kOk);
    ASSERT_EQ(t.insert(record("0001000003", "ALVAREZ")), kOk);
    // Built in segment order: 4 + 7 + 93 + 6 = 110 bytes, the full length of key 1.
    std::string k1 = "0001" + std::string("ALVAREZ") + std::string(93, ' ') + "000003";
    const Got g = t.get(kGetEqual, k1, 1);
    ASSERT_EQ(g.status, kOk);
    EXPECT_EQ(g.key, k1);
    // All three records share "0001", so key 1 orders them by name: ALVAREZ, PEREZ, ZAPATA, which
    // is not their key-0 order.
    EXPECT_EQ(t.get(kGetNext).record.substr(0, 10), "0001000002");
    EXPECT_EQ(t.get(kGetNext).record.substr(0, 10), "0001000001");
    EXPECT_EQ(t.get(kGetGreaterOrEqual, "0001000002", 0).record.substr(10, 5), "PEREZ");
    ASSERT_EQ(t.close(), kOk);

    // The file's SQLite page size is the one asked for, and changes are journalled ahead.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(host("fvdra01.dat").c_str(), &db), SQLITE_OK);
    auto pragma = [&](const char* sql) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
        // The text is copied into the string before the statement is finalized, because SQLite's
        // pointer is not valid after that. Without a row the result is empty and the comparison
        // fails.
        std::string v = sqlite3_step(st) == SQLITE_ROW
                            ? reinterpret_cast<const char*>(sqlite3_column_text(st, 0))
                            : "";
        sqlite3_finalize(st);
        return v;
    };
    EXPECT_EQ(pragma("PRAGMA page_size"), "512");
    // Write-ahead mode is recorded in the database file, so this separate connection sees it too.
    EXPECT_EQ(pragma("PRAGMA journal_mode"), "wal");
    sqlite3_close(db);
}

// A file whose key-0 index page took damage: reading it through answers 30 within as many gets
// as it has records, never the same record again and again.
class DamagedIndex : public testing::RecmanTest,
                     public ::testing::WithParamInterface<testing::IndexDamage> {};

TEST_P(DamagedIndex, ReadingOnAnswers30WithinABoundedNumberOfGets) {
    constexpr int kRecords = 20;
    {
        Handle h(*rt_);
        ASSERT_EQ(h.create(win("damaged.dat"), testing::small_spec()), kOk);
        ASSERT_EQ(h.open(win("damaged.dat")), kOk);
        for (int i = 0; i < kRecords; ++i) {
            char k[5];
            std::snprintf(k, sizeof k, "K%03d", i);
            ASSERT_EQ(h.insert(small_record(k, "bbbb", "cc")), kOk);
        }
        ASSERT_EQ(h.close(), kOk);
    }
    ASSERT_TRUE(testing::damage_index(host("damaged.dat"), "K005", GetParam()));

    Handle h(*rt_);
    ASSERT_EQ(h.open(win("damaged.dat")), kOk);
    std::vector<std::string> seen;
    std::int16_t status = h.get(kGetGreaterOrEqual, "K003").status;
    int calls = 0;
    Got g;
    while (status == kOk && calls++ <= kRecords) {
        g = h.get(kGetNext);
        status = g.status;
        if (status == kOk)
            seen.push_back(g.record.substr(0, 4));
    }
    EXPECT_LE(calls, kRecords);
    EXPECT_EQ(status, kNotRecordManagerFile);
    // Nothing read twice on the way.
    std::vector<std::string> sorted = seen;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end());
}

INSTANTIATE_TEST_SUITE_P(Damage, DamagedIndex,
                         ::testing::Values(testing::IndexDamage::kMisplacedEntry,
                                           testing::IndexDamage::kBrokenPage));

}  // namespace
}  // namespace coopmod::recman
