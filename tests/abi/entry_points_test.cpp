/*
 * Drives the table programs through their C entry points on a fresh installation per test and
 * checks status texts, returned records, files on disk and usage-log entries. A Fields object
 * carries operation, status, key number and open mode from one call to the next, while small
 * builders lay out the fixed-width records and keys. BtrvHandle goes to the record manager
 * directly, to read the usage log back and to hold a lock from a second process. The first write
 * to a table uses an open mode that creates the missing file; later calls rely on that. The last
 * test needs no installation and compares the initial catalog with the table instances.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "abi_installation.h"
#include "common/display.h"
#include "common/usage_record.h"
#include "recman/operations.h"
#include "suite/installation.h"
#include "table_access/creation_routine.h"
#include "table_access/instances.h"

namespace coopmod::abi_testing {
namespace {

// A handle of the record manager through its C entry point.
class BtrvHandle {
  public:
    // Each handle has its own position block, so two handles can have the same file open at
    // separate positions, as the lock test needs.
    BtrvHandle() { block_.fill(' '); }
    int16_t call(int16_t op, std::string& data, std::string key, int16_t key_number = 0) {
        // The key is a copy padded with NULs to 255 bytes, so a key written back by the call does
        // not reach the caller.
        key.resize(255, '\0');
        int16_t status = 0;
        // The size of data is the buffer length offered to the call. The length that comes back is
        // dropped, so data keeps its size even after a shorter record.
        int16_t length = static_cast<int16_t>(data.size());
        char rm_text[15];
        int16_t rm_word = 0;
        _BTRV(&op, &status, block_.data(), data.data(), &length, key.data(), &key_number, rm_text,
              &rm_word);
        return status;
    }
    int16_t open(const std::string& windows_name) {
        std::string none;
        return call(recman::kOpen, none, windows_name);
    }
    int16_t close() {
        std::string none;
        return call(recman::kClose, none, "");
    }

  private:
    std::array<char, 128> block_;
};

// The fields of one record-access call besides the common area, record and key area.
struct Fields {
    // The entry points get bare pointers into these strings, so the widths must stay as they are:
    // 5, 7, 4 and 3 characters. An assigned value must have the same width.
    std::string operation = "00005", status = "       ", key_number = "0000", open_mode = "00r";
};

// What one usage-log entry says of its call.
struct Logged {
    std::string name;  // trailing blanks dropped
    std::string counts;
    bool operator==(const Logged&) const = default;
};

// The test library finds this overload by argument-dependent lookup and uses it to show entries
// readably when two logs differ.
void PrintTo(const Logged& l, std::ostream* os) {
    *os << "{" << l.name << " " << l.counts << "}";
}

class EntryPoints : public AbiInstallation {
  protected:
    std::string fvdra01(Fields& f, std::string& record, std::string& key_area) {
        // The function result is 0 even when the operation itself fails; a duplicate key, for
        // example, shows only in the status field.
        EXPECT_EQ(FVDRA01(ctx(), f.operation.data(), record.data(), key_area.data(),
                          f.status.data(), f.key_number.data(), f.open_mode.data()),
                  0);
        return f.status;
    }
    std::string fvdra02(Fields& f, std::string& record) {
        EXPECT_EQ(FVDRA02(ctx(), f.operation.data(), record.data(), f.status.data(),
                          f.key_number.data(), f.open_mode.data()),
                  0);
        return f.status;
    }

    // The usage log's entries in call order, each checked against the common area.
    std::vector<Logged> usage_log() {
        BtrvHandle log;
        EXPECT_EQ(log.open("C:\\kelu\\datos\\suite\\SMENA04.DAT"), 0);
        std::vector<Logged> out;
        // The buffer must hold a whole entry, since a read into a shorter one is refused and would
        // end the loop below at once.
        std::string record(common::UsageRecord::kSize, ' ');
        // Starts with a get-first and goes on with get-next from the position in the handle. Any
        // status other than 0 ends the walk, normally the end of the file.
        for (int16_t op = recman::kGetFirst; log.call(op, record, "") == 0; op = recman::kGetNext) {
            check_usage_fields(record);
            out.push_back(
                {std::string(common::trim_right(record.substr(262, 20))), record.substr(303, 21)});
        }
        log.close();
        return out;
    }

    void check_usage_fields(const std::string& r) {
        // The size is asserted first because the offsets below run up to byte 324. A failed
        // assertion leaves only this helper, and the caller goes on with the next entry.
        ASSERT_EQ(r.size(), common::UsageRecord::kSize);
        EXPECT_EQ(r.substr(0, 18), "HEAD-0000000000001");
        EXPECT_EQ(r.substr(18, 8), "USR1    ");
        for (std::size_t at : {26, 34, 42, 50}) {
            const std::string v = r.substr(at, 8);
            EXPECT_TRUE(common::display::is_digits(common::ConstField{v})) << v;
            EXPECT_NE(v, "00000000") << at;  // the end was filled in
        }
        // Both sides are 16 digits, so comparing them as text gives their numeric order. Equal
        // values are accepted for a call that starts and ends at the same reading of the clock.
        EXPECT_LE(r.substr(26, 16), r.substr(42, 16));
        EXPECT_EQ(r.substr(58, 100), common::view(area().log_text()));
        EXPECT_EQ(r.substr(158, 100), std::string(100, ' '));
        EXPECT_EQ(r.substr(258, 4), "0001");
        EXPECT_EQ(r.substr(282, 8), "IDENT-01");
        EXPECT_EQ(r.substr(290, 9), "000000000");
        EXPECT_EQ(r.substr(299, 4), "    ");
        EXPECT_EQ(r.substr(324, 1), "1");
    }
};

// A record of FVDRA01: cooperative, number, a 100-character name, then data.
std::string fvdra01_record(const std::string& number, const std::string& name,
                           const std::string& data) {
    // 4 + 6 + 100 characters put the data at offset 110, with room for 25. The number must have
    // six digits, or all that follows it shifts.
    std::string r = "0001" + number + name;
    r.resize(110, ' ');
    r += data;
    r.resize(135, ' ');
    return r;
}

// Its key 1: cooperative, name, number.
std::string fvdra01_key1(const std::string& record) {
    // 4 + 100 + 6 gives the 110 bytes of KEY-AREA. With the number last, records of the same name
    // stay distinct and sort by number.
    return record.substr(0, 4) + record.substr(10, 100) + record.substr(4, 6);
}

// Three counters of seven digits each: the first is 1 for an insert, the second for an update, the
// third for a delete. Other operations leave all three at zero.
const std::string kCounts[] = {"000000000000000000000", "000000100000000000000",
                               "000000000000010000000", "000000000000000000001"};
const std::string& counts_of(const std::string& op) {
    if (op == "00002")
        return kCounts[1];
    if (op == "00003")
        return kCounts[2];
    if (op == "00004")
        return kCounts[3];
    return kCounts[0];
}

// Each run() also appends the log entry its call should leave, so the comparison at the end covers
// the number, order, names and counters of all calls. A call made around run() would break it.
TEST_F(EntryPoints, KeyedTableFromCreationToCloseAndItsUsageLog) {
    std::vector<Logged> expected;
    Fields f;
    std::string key_area(110, ' ');
    auto run = [&](const std::string& op, std::string& record) {
        f.operation = op;
        const std::string s = fvdra01(f, record, key_area);
        EXPECT_EQ(f.operation, op);  // the caller's fields come back unchanged
        // Read next is the exception: its entry is expected with a blank program name.
        expected.push_back({op == "00006" ? "" : "Fvdra01", counts_of(op)});
        return s;
    };

    // Open mode "000" on a missing file: created with its key layout, then the insert.
    ASSERT_FALSE(std::filesystem::exists(on_c("kelu/datos/FVDRA01.DAT")));
    f.open_mode = "000";
    std::string ana = fvdra01_record("000002", "ANA", "first");
    std::string beto = fvdra01_record("000001", "BETO", "second");
    std::string ana2 = fvdra01_record("000003", "ANA", "third");
    ASSERT_EQ(run("00002", ana), "0000000");
    expected.insert(expected.begin(), Logged{"Fvdrr01", kCounts[0]});  // the creation logs first
    EXPECT_TRUE(std::filesystem::exists(on_c("kelu/datos/FVDRA01.DAT")));
    f.open_mode = "00r";
    ASSERT_EQ(run("00002", beto), "0000000");
    ASSERT_EQ(run("00002", ana2), "0000000");
    // A copy is sent so that ana stays intact for later comparisons. Its key is already in the
    // file, hence status 5.
    std::string again = ana;
    EXPECT_EQ(run("00002", again), "0000005");

    // By key 0.
    std::string record = fvdra01_record("000001", "", "");
    ASSERT_EQ(run("00005", record), "0000000");
    EXPECT_EQ(record, beto);
    // By key 1 from KEY-AREA, then read next along key 1: the two ANA records in number order.
    f.key_number = "0001";
    key_area = fvdra01_key1(ana);
    ASSERT_EQ(run("00005", record), "0000000");
    EXPECT_EQ(record, ana);
    // Key 1 sorts by name before number, so the sequence is ANA 000002, ANA 000003, BETO 000001,
    // and then the end of the file.
    ASSERT_EQ(run("00006", record), "0000000");
    EXPECT_EQ(record, ana2);
    ASSERT_EQ(run("00006", record), "0000000");
    EXPECT_EQ(record, beto);
    EXPECT_EQ(run("00006", record), "0000009");
    EXPECT_EQ(f.key_number, "0001");
    // Start not less than by key 0.
    f.key_number = "0000";
    record = fvdra01_record("000001", "", "");
    record[9] = '2';  // "0001000002" and up
    ASSERT_EQ(run("00009", record), "0000000");
    EXPECT_EQ(record, ana);

    // Update the record read, then delete another.
    record.replace(110, 25, std::string(25, 'u'));
    ASSERT_EQ(run("00003", record), "0000000");
    std::string check = fvdra01_record("000002", "", "");
    // This read shows the update in the file and also makes 000002 the record the delete acts on;
    // the same search then answers 4.
    ASSERT_EQ(run("00005", check), "0000000");
    EXPECT_EQ(check.substr(110), std::string(25, 'u'));
    ASSERT_EQ(run("00004", check), "0000000");
    EXPECT_EQ(run("00005", check), "0000004");

    // Close: the status field stays as the caller left it.
    f.status = "1234567";
    run("00001", record);
    EXPECT_EQ(f.status, "1234567");

    EXPECT_EQ(usage_log(), expected);
}

TEST_F(EntryPoints, PlainTableWithSixArguments) {
    Fields f;
    auto record_of = [](const std::string& key, const std::string& data) {
        // The key part is padded to 34 bytes, the data starts at offset 34, and the whole record
        // has 91 bytes.
        std::string r = key;
        r.resize(34, ' ');
        r += data;
        r.resize(91, ' ');
        return r;
    };
    f.open_mode = "000";
    f.operation = "00002";
    // B is inserted before A, so the reads below can only return A and then B if they follow the
    // key.
    std::string b = record_of("0001B", "bee"), a = record_of("0001A", "ay");
    ASSERT_EQ(fvdra02(f, b), "0000000");
    f.open_mode = "00r";
    ASSERT_EQ(fvdra02(f, a), "0000000");

    std::string record = record_of("0001A", "");
    f.operation = "00005";
    ASSERT_EQ(fvdra02(f, record), "0000000");
    EXPECT_EQ(record, a);
    f.operation = "00006";
    ASSERT_EQ(fvdra02(f, record), "0000000");
    EXPECT_EQ(record, b);
    EXPECT_EQ(fvdra02(f, record), "0000009");
    // A blank sorts before a letter, so the key 0001 followed by blanks is lower than 0001A, and
    // the start not less than it lands on a.
    record = record_of("0001", "");
    f.operation = "00009";
    ASSERT_EQ(fvdra02(f, record), "0000000");
    EXPECT_EQ(record, a);
    record.replace(34, 3, "new");
    f.operation = "00003";
    ASSERT_EQ(fvdra02(f, record), "0000000");
    f.operation = "00005";
    std::string check = record_of("0001A", "");
    ASSERT_EQ(fvdra02(f, check), "0000000");
    EXPECT_EQ(check.substr(34, 3), "new");
    f.operation = "00004";
    ASSERT_EQ(fvdra02(f, check), "0000000");
    f.operation = "00005";
    EXPECT_EQ(fvdra02(f, check), "0000004");
    f.operation = "00001";
    fvdra02(f, check);
    EXPECT_EQ(usage_log().size(), 12u);  // eleven calls and the creation
}

// The child takes a record lock and reports it, the parent then asks for an update of that record,
// and the child checks that the old data is still there before it unlocks. The update must end
// with status 0 once the lock is gone.
TEST_F(EntryPoints, AnUpdateWaitsForTheLockOfAnotherProcess) {
    Fields f;
    std::string key_area(110, ' ');
    f.open_mode = "000";
    f.operation = "00002";
    std::string record = fvdra01_record("000007", "CARLA", "before");
    ASSERT_EQ(fvdra01(f, record, key_area), "0000000");
    f.operation = "00001";
    fvdra01(f, record, key_area);

    // Nothing of the file is open here when the other process starts.
    int locked[2], go[2];
    ASSERT_EQ(pipe(locked), 0);
    ASSERT_EQ(pipe(go), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        BtrvHandle h;
        std::string data(135, ' ');
        bool ok = h.open("C:\\kelu\\datos\\FVDRA01.DAT") == 0;
        // The lock mode is added to the operation code. In the no-wait form a lock held elsewhere
        // gives a status at once, so the child cannot hang here.
        ok = ok && h.call(recman::kGetEqual + recman::kLockSingleNoWait, data, "0001000007") == 0;
        char c = ok ? 'L' : 'F';
        // A byte is sent on failure too; otherwise the parent would stay blocked in its read.
        ok = write(locked[1], &c, 1) == 1 && ok;
        ok = read(go[0], &c, 1) == 1 && ok;
        usleep(200 * 1000);  // the update is asked for meanwhile
        std::string seen(135, ' ');
        // A second handle reads the record, so the position and lock of h are left alone until the
        // unlock.
        BtrvHandle reader;
        ok = ok && reader.open("C:\\kelu\\datos\\FVDRA01.DAT") == 0;
        ok = ok && reader.call(recman::kGetEqual, seen, "0001000007") == 0;
        ok = ok && seen.substr(110, 6) == "before";  // no change got past the lock
        ok = ok && h.call(recman::kUnlock, data, "0001000007") == 0;
        // _exit skips the fixture's teardown and the exit handlers, which would remove the
        // installation the parent still uses. The exit code is how the child's checks reach the
        // parent.
        _exit(ok ? 0 : 1);
    }
    char c = 0;
    ASSERT_EQ(read(locked[0], &c, 1), 1);
    ASSERT_EQ(c, 'L');
    f.open_mode = "00r";
    f.operation = "00005";
    record = fvdra01_record("000007", "", "");
    // A read without a lock goes through while the child holds the record; only the update has to
    // wait.
    ASSERT_EQ(fvdra01(f, record, key_area), "0000000");
    record.replace(110, 6, "after ");
    f.operation = "00003";
    // The signal must go out before the update: the child unlocks only after receiving it, and the
    // update cannot succeed until then.
    ASSERT_EQ(write(go[1], "S", 1), 1);
    EXPECT_EQ(fvdra01(f, record, key_area), "0000000");
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    f.operation = "00005";
    std::string check = fvdra01_record("000007", "", "");
    ASSERT_EQ(fvdra01(f, check, key_area), "0000000");
    EXPECT_EQ(check.substr(110, 6), "after ");
    for (int fd : {locked[0], locked[1], go[0], go[1]})
        close(fd);
}

// The key segments (positions from 1) of a table as its creation routine lays them out: key
// 0's one segment, then key 1's.
std::vector<table_access::KeySegment> segments_of(std::string_view table_name) {
    for (const auto* spec :
         {&table_access::first_family_creation(), &table_access::second_family_creation()})
        for (const auto& t : spec->tables)
            if (t.table_name == table_name)
                return t.segments;
    // Recording a failure does not stop the test, so a one-byte segment is returned to keep the
    // caller's access to element 0 valid.
    ADD_FAILURE() << "no layout for " << table_name;
    return {{1, 1, 0}};
}

// Takes each table instance through creation, insert, read by key and close, with lengths and keys
// derived from its own row and creation layout. A new row is covered without a change here, apart
// from the entry-point maps.
TEST_F(EntryPoints, EveryTableIsCreatedWrittenReadAndClosed) {
    for (const table_access::TableInstance& t : table_access::table_instances()) {
        SCOPED_TRACE(std::string(t.program));
        const bool keyed = t.variant == table_access::Variant::Keyed;
        std::string record(t.record_length, ' ');
        // The repeating alphabet makes a byte depend on its position: offset 0 is A, offset 25 is
        // Z, offset 26 is A again. Shifted or cut data then shows in the comparison.
        for (std::size_t i = 0; i < record.size(); ++i)
            record[i] = static_cast<char>('A' + i % 26);
        std::string key_area(keyed ? t.key_area_length : 0, ' ');
        Fields f;
        auto call = [&](const std::string& op, std::string& rec) {
            f.operation = op;
            // The pointers are collected anew on each call, because key_area is rebuilt between
            // calls and its storage may move.
            const std::vector<char*> a{
                ctx(),           f.operation.data(),  rec.data(),        key_area.data(),
                f.status.data(), f.key_number.data(), f.open_mode.data()};
            using Keyed = int32_t (*)(char*, char*, char*, char*, char*, char*, char*);
            using Plain = int32_t (*)(char*, char*, char*, char*, char*, char*);
            // at() throws for a program absent from its map, so an instance without an entry here
            // fails the test and is not passed over.
            static const std::map<std::string_view, Keyed> keyed_entries{
                {"FVDRA01", FVDRA01}, {"FVDRA04", FVDRA04}, {"FVDRA06", FVDRA06},
                {"FVDRA10", FVDRA10}, {"FQMZA01", FQMZA01}, {"FQMZA02", FQMZA02},
                {"FQMZA03", FQMZA03}};
            static const std::map<std::string_view, Plain> plain_entries{
                {"FVDRA02", FVDRA02}, {"FVDRA03", FVDRA03}, {"FVDRA05", FVDRA05},
                {"FVDRA07", FVDRA07}, {"FVDRA08", FVDRA08}, {"FVDRA09", FVDRA09},
                {"FVDRA99", FVDRA99}};
            if (keyed)
                keyed_entries.at(t.program)(a[0], a[1], a[2], a[3], a[4], a[5], a[6]);
            else
                plain_entries.at(t.program)(a[0], a[1], a[2], a[4], a[5], a[6]);
            return f.status;
        };
        // The temporary table makes its file with "00q"; the others with "000" when missing.
        f.open_mode = t.temporary_file ? "00q" : "000";
        std::string written = record;
        ASSERT_EQ(call("00002", written), "0000000");
        f.open_mode = "00r";
        // By key 0: the record's leading bytes, the rest blank.
        const std::size_t key0 = static_cast<std::size_t>(segments_of(t.table_name)[0].length);
        std::string by_key0 = record.substr(0, key0) + std::string(record.size() - key0, ' ');
        ASSERT_EQ(call("00005", by_key0), "0000000");
        EXPECT_EQ(by_key0, record);
        if (keyed) {
            // Key 1 is its segments joined in order, skipping the first segment, which belongs to
            // key 0. Positions count from 1, so position 11 starts at offset 10. The total must
            // match the key length the instance declares.
            key_area.clear();
            const auto segments = segments_of(t.table_name);
            for (auto s = segments.begin() + 1; s != segments.end(); ++s)
                key_area += record.substr(static_cast<std::size_t>(s->position - 1),
                                          static_cast<std::size_t>(s->length));
            ASSERT_EQ(key_area.size(), t.key_area_length);
            f.key_number = "0001";
            // The record area is left blank, so a match can come only from KEY-AREA.
            std::string by_key1(record.size(), ' ');
            ASSERT_EQ(call("00005", by_key1), "0000000");
            EXPECT_EQ(by_key1, record);
            // Back to key 0, because the check after the close expects 0000 for tables whose close
            // leaves the field alone.
            f.key_number = "0000";
        }
        if (t.temporary_file) {
            // The work file (beside it the record manager's journals while it is open).
            std::vector<std::string> work_files;
            for (const auto& e : std::filesystem::directory_iterator(on_c("kelu/sistemas/temp")))
                if (e.path().extension() == ".Dat")
                    work_files.push_back(e.path().filename());
            ASSERT_EQ(work_files.size(), 1u);
            EXPECT_EQ(work_files[0].substr(0, 8), "USR1    ");
            // A value other than 0000 is planted so that the check after the close proves the
            // close itself reset the field.
            f.key_number = "9999";
        }
        call("00001", by_key0);
        EXPECT_EQ(f.key_number, "0000");  // every close of the temporary table sets it
        if (t.temporary_file) {
            EXPECT_TRUE(std::filesystem::is_empty(on_c("kelu/sistemas/temp")));
        } else {
            EXPECT_TRUE(
                std::filesystem::exists(on_c("kelu/datos/" + std::string(t.program) + ".DAT")));
        }
    }
}

// Unwanted characters in the text are replaced one for one by blanks, on insert and on update,
// both in the file and in the caller's record.
TEST_F(EntryPoints, Fqmza02StoresTheCleanedText) {
    Fields f;
    std::string record(183, ' ');
    record.replace(0, 12, "000100000001");
    std::string text = "pipe|tab\tnul";
    // The NUL is appended as a single character because a string built from a literal would end at
    // it. The byte D1 is not replaced, and the text keeps its length of 18.
    text += '\0';
    text += "del\x7F\xD1";
    record.replace(12, text.size(), text);
    std::string cleaned = "pipe tab nul del \xD1";
    std::string key_area(158, ' ');
    f.operation = "00002";
    f.open_mode = "000";
    ASSERT_EQ(FQMZA02(ctx(), f.operation.data(), record.data(), key_area.data(), f.status.data(),
                      f.key_number.data(), f.open_mode.data()),
              0);
    ASSERT_EQ(f.status, "0000000");
    EXPECT_EQ(record.substr(12, cleaned.size()), cleaned);  // the caller's record too
    std::string read(183, ' ');
    read.replace(0, 12, "000100000001");
    f.operation = "00005";
    f.open_mode = "00r";
    FQMZA02(ctx(), f.operation.data(), read.data(), key_area.data(), f.status.data(),
            f.key_number.data(), f.open_mode.data());
    ASSERT_EQ(f.status, "0000000");
    EXPECT_EQ(read, record);

    // The literal is split because \x01 followed directly by c would be read as one hexadecimal
    // escape, giving four characters instead of five.
    read.replace(12, 5,
                 "a|b\x01"
                 "c");
    f.operation = "00003";
    FQMZA02(ctx(), f.operation.data(), read.data(), key_area.data(), f.status.data(),
            f.key_number.data(), f.open_mode.data());
    ASSERT_EQ(f.status, "0000000");
    EXPECT_EQ(read.substr(12, 5), "a b c");
    const std::vector<Logged> log = usage_log();
    // Entry 0 is the creation, 1 the insert, 2 the read and 3 the update.
    ASSERT_EQ(log.size(), 4u);  // the creation and three calls
    EXPECT_EQ(log[0].name, "Fqmzr01");
    EXPECT_EQ(log[1], (Logged{"FQMZA02", kCounts[1]}));
    EXPECT_EQ(log[3], (Logged{"FQMZA02", kCounts[2]}));
}

TEST(InitialCatalog, GivesEachTableTheRecordLengthItsProgramDeclares) {
    const auto catalog = suite::initial_catalog();
    const auto tables = table_access::table_instances();
    // With equal sizes and each table found below, the catalog has no room for an extra entry as
    // long as the program names are distinct.
    ASSERT_EQ(catalog.size(), tables.size());
    for (const table_access::TableInstance& t : tables) {
        const auto e = std::find_if(catalog.begin(), catalog.end(),
                                    [&](const auto& c) { return c.table_name == t.program; });
        // This has to be an assertion that stops the test, since the next line dereferences e.
        ASSERT_NE(e, catalog.end()) << t.program;
        EXPECT_EQ(e->record_length, t.record_length) << t.program;
    }
}

}  // namespace
}  // namespace coopmod::abi_testing
