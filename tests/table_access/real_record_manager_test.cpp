// The table access programs over the real record manager, on a temporary installation; the
// catalog and the usage log stay doubles.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "common/binary.h"
#include "common/display.h"
#include "recman/btrv_routine.h"
#include "recman/child_process.h"
#include "recman/damaged_index.h"
#include "recman/record_file.h"
#include "table_doubles.h"

namespace coopmod::table_access::testing {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;

std::string padded(std::string_view s, std::size_t n) {
    std::string out(s);
    out.resize(n, ' ');
    return out;
}

fs::path fresh_root() {
    // Null outside a running test; the fixture's member initialiser runs inside one. The process
    // id and test name keep tests run side by side in separate folders, and the removal clears
    // what an earlier run with the same id left.
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    fs::path root = fs::temp_directory_path() /
                    ("coopmod-ta-" + std::to_string(::getpid()) + "-" + info->name());
    fs::remove_all(root);
    fs::create_directories(root / "C" / "kelu" / "datos");
    fs::create_directories(root / "C" / "kelu" / "sistemas" / "temp");
    return root;
}

struct RealRecordManagerTest : ::testing::Test {
    fs::path root = fresh_root();
    runtime::Runtime rt{runtime::PathMapper{root}};
    Doubles d{rt};
    common::FixedClock* clock = nullptr;

    void SetUp() override {
        auto c = std::make_unique<common::FixedClock>();
        clock = c.get();
        rt.set_clock(std::move(c));
        // Comes after the doubles have registered theirs, so that _BTRV now reaches real files.
        recman::add_record_manager(rt);
        rt.replace("EXIST", [](runtime::Runtime& r, runtime::Args a) {
            // A name that cannot be mapped counts as a missing file and gives 35.
            const auto p = r.paths().map(common::view(a[0]));
            common::move_text(a[1], p && fs::exists(*p) ? "00" : "35");
            return 0;
        });
        rt.replace("REMOVE", [](runtime::Runtime& r, runtime::Args a) {
            const auto p = r.paths().map(common::view(a[0]));
            std::error_code ec;
            common::move_text(a[1], p && fs::remove(*p, ec) ? "00" : "35");
            return 0;
        });
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    // The catalog entry of a table: its file under C:\kelu\datos.
    void catalog(const TableInstance& row) {
        d.catalog_path = "C:\\kelu\\datos\\" + std::string(row.program) + ".dat";
        d.catalog_record_length = common::display::unsigned_text(row.record_length, 4);
        d.catalog_page_size = "1024";
    }
    // The entries of a folder, without the record manager's journal files beside an open file.
    std::size_t files_in(const fs::path& folder) {
        std::size_t n = 0;
        for (const auto& e : fs::directory_iterator(folder)) {
            const std::string name = e.path().filename().string();
            const bool journal = name.ends_with("-wal") || name.ends_with("-shm");
            n += journal ? 0 : 1;
        }
        return n;
    }
};

// A first-family record: cooperative, code, name and the rest.
std::string fvdra01_record(std::string_view code6, std::string_view name, std::string_view rest) {
    return "0042" + padded(code6, 6) + padded(name, 100) + padded(rest, 25);
}
std::string fvdra01_key1(const std::string& r) {
    // Key 1 puts the name ahead of the code: bytes 1-4, 11-110 and 5-10, the segments FVDRR01
    // creates for this table.
    return r.substr(0, 4) + r.substr(10, 100) + r.substr(4, 6);
}

TEST_F(RealRecordManagerTest, KeyedTableIsCreatedWrittenReadAndClosed) {
    Caller c{row_of("FVDRA01")};
    catalog(c.row);
    const std::string ana = fvdra01_record("000001", "Ana", "uno");
    const std::string berta = fvdra01_record("000002", "Berta", "dos");

    // Berta goes in first, so that the reads below return Ana first by key order, not by order of
    // arrival.
    c.record = berta;
    c.with("00002", "0000", "000").call(rt);
    EXPECT_EQ(c.status, "0000000");
    EXPECT_TRUE(fs::exists(root / "C" / "kelu" / "datos" / "FVDRA01.DAT"));
    c.record = ana;
    c.with("00002", "0000", "000").call(rt);
    EXPECT_EQ(c.status, "0000000");
    c.with("00002").call(rt);
    EXPECT_EQ(c.status, "0000005");  // key 0 is unique

    // For key 0 the record itself carries the key: its first ten bytes are set and the read fills
    // in the rest.
    c.record = padded("0042000002", 135);
    c.with("00005").call(rt);
    EXPECT_EQ(c.status, "0000000");
    EXPECT_EQ(c.record, berta);

    // Key 1 takes its value from the key area, not from the record. Next after Ana is Berta, then
    // the end of the file, status 9.
    c.key_area = fvdra01_key1(ana);
    c.with("00005", "0001").call(rt);
    EXPECT_EQ(c.record, ana);
    c.with("00006", "0001").call(rt);
    EXPECT_EQ(c.record, berta);
    c.with("00006", "0001").call(rt);
    EXPECT_EQ(c.status, "0000009");

    // Operation 00009 looks for the first key at or above 0042 and blanks; a blank sorts below the
    // digits, so this finds 0042000001.
    c.record = padded("0042", 135);
    c.with("00009").call(rt);
    EXPECT_EQ(c.record, ana);
    c.record.replace(10, 100, padded("Ana Maria", 100));
    c.with("00003").call(rt);
    EXPECT_EQ(c.status, "0000000");
    // The read makes Berta the current record, which is the one the delete then removes; asking
    // for it again gives status 4.
    c.record = berta;
    c.with("00005").call(rt);
    c.with("00004").call(rt);
    EXPECT_EQ(c.status, "0000000");
    c.with("00005").call(rt);
    EXPECT_EQ(c.status, "0000004");

    // A value no call returns here, to show that a close leaves the status field alone.
    c.status = "1234567";
    c.with("00001", "0000", "00r").call(rt);
    EXPECT_EQ(c.status, "1234567");
    c.record = padded("0042000001", 135);
    c.with("00005", "0000", "00r").call(rt);  // opened again by the read
    EXPECT_EQ(c.status, "0000000");
    EXPECT_EQ(c.record.substr(10, 100), padded("Ana Maria", 100));
    EXPECT_TRUE(d.reports.empty());
    // Fourteen calls of the program above and one usage record from the creation routine, which
    // ran once.
    EXPECT_EQ(d.logged_usage.size(), 15u);
}

TEST_F(RealRecordManagerTest, MissingFileUnderModeMinus2IsNotCreatedAndTheCallGetsStatus3) {
    Caller c{row_of("FVDRA02")};
    catalog(c.row);
    // In 00r the last character carries the sign as well as the digit, hence minus 2. Under 000
    // the first insert of the test above created the missing file.
    c.with("00002", "0000", "00r").call(rt);
    EXPECT_EQ(c.status, "0000003");
    EXPECT_TRUE(d.reports.empty());
    EXPECT_EQ(files_in(root / "C" / "kelu" / "datos"), 0u);
}

// A catalog path that fills all 44 characters of the name: the create makes the file the open
// then finds, so the table is created once and used from then on.
TEST_F(RealRecordManagerTest, CatalogPathOf44CharactersIsCreatedAndOpenedUnderOneName) {
    for (const char* program : {"FVDRA03", "FQMZA03"}) {
        SCOPED_TRACE(program);
        Caller c{row_of(program)};
        catalog(c.row);
        d.catalog_path = std::string("C:\\kelu\\datos\\") + program + "-TABLA-DE-PRUEBA-123456";
        ASSERT_EQ(d.catalog_path.size(), 44u);
        rt.set_tracing(true);
        rt.clear_trace();
        for (char k : {'1', '2'}) {
            c.record = std::string(c.row.record_length, k);
            c.with("00002", "0000", "000").call(rt);
            EXPECT_EQ(c.status, "0000000");
        }
        std::size_t creations = 0;
        for (const std::string& e : events(rt))
            creations += e == "FVDRR01" || e == "FQMZR01";
        EXPECT_EQ(creations, 1u);
        EXPECT_TRUE(fs::exists(root / "C" / "kelu" / "datos" /
                               (std::string(program) + "-TABLA-DE-PRUEBA-123456")));
        c.record = std::string(c.row.record_length, '1');
        c.with("00005").call(rt);
        EXPECT_EQ(c.status, "0000000");
        c.with("00001").call(rt);
    }
    EXPECT_TRUE(d.reports.empty());
}

// A table whose file is damaged: the open fails, is reported, and the caller's read loop ends
// on the open's status instead of reading "done" for ever.
TEST_F(RealRecordManagerTest, DamagedFileEndsACallersReadLoopWithTheOpensStatus) {
    for (const char* program : {"FVDRA03", "FQMZA03"}) {
        SCOPED_TRACE(program);
        Caller c{row_of(program)};
        catalog(c.row);
        {
            std::ofstream damaged(root / "C" / "kelu" / "datos" / (std::string(program) + ".dat"),
                                  std::ios::binary);
            damaged << std::string(4096, 'x');
        }
        d.reports.clear();
        c.record = std::string(c.row.record_length, ' ');
        int calls = 0;
        c.with("00009").call(rt);
        while (c.status == "0000000" && ++calls < 10)
            c.with("00006").call(rt);
        EXPECT_EQ(calls, 0);
        EXPECT_EQ(c.status, "0000030");
        ASSERT_EQ(d.reports.size(), 1u);
        EXPECT_EQ(d.reports[0].operation, 0);
        EXPECT_EQ(d.reports[0].status, 30);
    }
}

// A table whose file has bits flipped in an index page: the caller's read loop through the
// table ends with status 30 within as many calls as the table has records.
TEST_F(RealRecordManagerTest, DamagedIndexEndsACallersReadLoopWith30) {
    constexpr int kRecords = 20;
    Caller c{row_of("FVDRA03")};
    catalog(c.row);
    for (int i = 0; i < kRecords; ++i) {
        c.record = padded("T" + common::display::unsigned_text(static_cast<unsigned>(i), 9),
                          c.row.record_length);
        c.with("00002", "0000", "000").call(rt);
        ASSERT_EQ(c.status, "0000000");
    }
    c.with("00001").call(rt);  // the last connection folds the journal into the file
    ASSERT_TRUE(recman::testing::damage_index(root / "C" / "kelu" / "datos" / "FVDRA03.DAT",
                                              "T000000005",
                                              recman::testing::IndexDamage::kMisplacedEntry));
    c.record = padded("T", c.row.record_length);
    c.with("00009", "0000", "00r").call(rt);
    int calls = 0;
    while (c.status == "0000000" && ++calls <= kRecords)
        c.with("00006", "0000", "00r").call(rt);
    EXPECT_LE(calls, kRecords);
    EXPECT_EQ(c.status, "0000030");
}

// One process's first use of a table: on 'g', kFirstUseInserts inserts of records keyed by
// `who` and the insert's number, the first with open mode 0 on a table whose file is missing.
// Its exit code has bit i set when insert i was answered 0.
constexpr int kFirstUseInserts = 5;
std::string first_use_key(char who, int round, int i) {
    return std::string(1, who) + common::display::unsigned_text(static_cast<unsigned>(round), 3) +
           common::display::unsigned_text(static_cast<unsigned>(i), 6);
}
int first_use(runtime::Runtime& rt, char who, int round,
              const recman::testing::Child::Channel& ch) {
    Caller c{row_of("FVDRA03")};
    if (ch.receive() != 'g')
        return 0;
    int answered = 0;
    for (int i = 0; i < kFirstUseInserts; ++i) {
        c.record = padded(first_use_key(who, round, i), c.row.record_length);
        c.with("00002", "0000", "000").call(rt);
        if (c.status == "0000000")
            answered |= 1 << i;
    }
    return answered;
}

// Two processes that make first use of a table at once, round after round: one file stays, and
// it holds every record either process was answered 0 for.
TEST_F(RealRecordManagerTest, TwoProcessesMakingFirstUseAtOnceLoseNoInsert) {
    using recman::testing::Child;
    constexpr int kRounds = 50;
    constexpr int kAll = (1 << kFirstUseInserts) - 1;
    catalog(row_of("FVDRA03"));
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE(round);
        const std::string file =
            "R" + common::display::unsigned_text(static_cast<unsigned>(round), 3) + ".DAT";
        d.catalog_path = "C:\\kelu\\datos\\" + file;
        Child a([&](const Child::Channel& ch) { return first_use(rt, 'A', round, ch); });
        Child b([&](const Child::Channel& ch) { return first_use(rt, 'B', round, ch); });
        ASSERT_TRUE(a.started() && b.started());
        a.send('g');
        b.send('g');
        const int answered_a = a.wait(), answered_b = b.wait();
        EXPECT_EQ(answered_a, kAll);
        EXPECT_EQ(answered_b, kAll);

        recman::RecordFile f;
        ASSERT_EQ(f.open(root / "C" / "kelu" / "datos" / file), recman::kOk);
        for (const auto& [who, answered] :
             {std::pair{'A', answered_a}, std::pair{'B', answered_b}}) {
            for (int i = 0; i < kFirstUseInserts; ++i) {
                if ((answered & (1 << i)) == 0)
                    continue;
                const std::string key = first_use_key(who, round, i);
                std::string record;
                recman::Found found;
                EXPECT_EQ(f.seek(0, recman::Seek::kEqual, key.data(), 0, record, found),
                          recman::kOk)
                    << key;
            }
        }
        // Closed before the next round forks: a child must not inherit a connection.
        f.close();
    }
}

TEST_F(RealRecordManagerTest, EveryTableCanBeCreatedWrittenAndReadBack) {
    for (const TableInstance& row : table_instances()) {
        SCOPED_TRACE(row.program);
        Caller c{row};
        catalog(row);
        const std::string mode = row.temporary_file ? "00q" : "000";
        std::string record(row.record_length, 'x');
        for (std::size_t i = 0; i < record.size(); ++i)
            record[i] = static_cast<char>('a' + i % 26);
        c.record = record;
        c.with("00002", "0000", mode).call(rt);
        EXPECT_EQ(c.status, "0000000");
        c.record = std::string(row.record_length, ' ');
        // Key 0 starts at byte 1 and its shortest length is five, in FVDRA09. With blanks after
        // these five bytes the search value is at or below the stored key, so 00009 finds the
        // record.
        c.record.replace(0, 5, record.substr(0, 5));
        c.with("00009").call(rt);
        EXPECT_EQ(c.status, "0000000");
        EXPECT_EQ(c.record, record);
        // Key number 9999 on a close deletes the file of a temporary table; the other tables keep
        // theirs.
        c.with("00001", "9999").call(rt);
    }
    EXPECT_TRUE(d.reports.empty());
    // FVDRA01 to FVDRA10 and FQMZA01 to FQMZA03; FVDRA99 went to the temporary folder.
    EXPECT_EQ(files_in(root / "C" / "kelu" / "datos"), 13u);
    EXPECT_EQ(files_in(root / "C" / "kelu" / "sistemas" / "temp"), 0u);  // removed by "9999"
}

TEST_F(RealRecordManagerTest, TemporaryTableLivesForOnePieceOfWork) {
    Caller c{row_of("FVDRA99")};
    catalog(c.row);
    const fs::path temp = root / "C" / "kelu" / "sistemas" / "temp";
    c.record = padded("0000001uno", 240);
    c.with("00002", "0000", "00q").call(rt);
    EXPECT_EQ(files_in(temp), 1u);
    c.record = padded("0000001", 240);
    c.with("00005", "0000", "00r").call(rt);
    EXPECT_EQ(c.record, padded("0000001uno", 240));
    c.with("00001", "0000").call(rt);  // kept
    EXPECT_EQ(files_in(temp), 1u);
    c.with("00002", "0000", "00q").call(rt);  // a second file, under a later time
    EXPECT_EQ(files_in(temp), 2u);
    // Removes only the file opened last; the first one stays.
    c.with("00001", "9999").call(rt);
    EXPECT_EQ(files_in(temp), 1u);
    // The program sets the 9999 it was given back to zero.
    EXPECT_EQ(c.key_number, "0000");
}

TEST_F(RealRecordManagerTest,
       UserCodeNamingOtherFoldersCannotPlaceTheFileOutsideTheTemporaryFolder) {
    Caller c{row_of("FVDRA99")};
    catalog(c.row);
    common::move_text(c.ctx().user_code(), "..\\..\\x");
    c.record = padded("0000001", 240);
    c.with("00002", "0000", "00q").call(rt);
    // The name's folder parts stay names inside the temporary folder, where no such folder
    // exists: the creation fails and is reported, and nothing is written anywhere.
    ASSERT_EQ(d.reports.size(), 1u);
    EXPECT_EQ(d.reports[0].operation, 14);
    EXPECT_EQ(c.status, "0000003");  // the insert was not done: the table is not open
    EXPECT_EQ(files_in(root / "C" / "kelu" / "sistemas" / "temp"), 0u);
    EXPECT_EQ(files_in(root / "C" / "kelu"), 2u);
    EXPECT_EQ(files_in(root / "C"), 1u);
}

// Two records share the key value; another handle changes the second one after the program
// read it. The re-read after 80 must land on that record, not on the first of the value.
struct SharedKeyCase {
    const char* program;
    const char* key_number;
};

class ConflictOnSharedKey : public RealRecordManagerTest,
                            public ::testing::WithParamInterface<SharedKeyCase> {};

TEST_P(ConflictOnSharedKey, RereadLandsOnTheRecordBeingUpdated) {
    Caller c{row_of(GetParam().program)};
    const bool key1 = std::string_view(GetParam().key_number) == "0001";
    catalog(c.row);
    const std::size_t len = c.row.record_length;
    // FQMZA03: key 0 bytes 1-42. FQMZA02: key 1 bytes 1-8 and 13-162; key 0 bytes 1-12.
    std::string first(len, '-'), second(len, '-');
    // The key under test must be equal in both records. FQMZA03 shares the whole of key 0; in
    // FQMZA02 bytes 9-12 may differ, since key 1 skips them. The last eight bytes lie outside the
    // keys and tell the records apart.
    first.replace(0, 12, "00420001AAAA");
    second.replace(0, 12, key1 ? "00420001BBBB" : "00420001AAAA");
    first.replace(len - 8, 8, "primero ");
    second.replace(len - 8, 8, "segundo ");
    auto key_area_of = [&](const std::string& r) {
        return key1 ? r.substr(0, 8) + r.substr(12, 150)
                    : r.substr(0, 4) + r.substr(12, 30) + r.substr(4, 8);
    };
    for (const std::string& r : {first, second}) {
        c.record = r;
        c.with("00002").call(rt);
        ASSERT_EQ(c.status, "0000000");
    }
    c.key_area = key_area_of(first);
    c.record = first;
    c.with("00005", GetParam().key_number).call(rt);
    c.with("00006", GetParam().key_number).call(rt);
    ASSERT_EQ(c.record, second);

    // Another user reads and changes the second record.
    std::string block(128, ' ');
    std::string owner(9, ' ');
    std::string file = padded(d.catalog_path, 44);
    std::string data = first;
    auto btrv = [&](std::int16_t op, std::string& buffer, std::string& key,
                    std::int16_t key_number) {
        std::string o(2, ' '), s(2, ' '), l(2, ' '), k(2, ' '), text(15, ' '), word(2, ' ');
        auto f = [](std::string& x) { return runtime::Arg{x.data(), x.size()}; };
        common::binary::put16(f(o), op);
        common::binary::put16(f(l), static_cast<std::int16_t>(buffer.size()));
        common::binary::put16(f(k), key_number);
        rt.call("_BTRV", {f(o), f(s), f(block), f(buffer), f(l), f(key), f(k), f(text), f(word)});
        return common::binary::get16(f(s));
    };
    ASSERT_EQ(btrv(0, owner, file, 0), 0);
    std::string key = key1 ? key_area_of(first) : first;
    ASSERT_EQ(btrv(5, data, key, key1 ? 1 : 0), 0);
    ASSERT_EQ(btrv(6, data, key, key1 ? 1 : 0), 0);
    ASSERT_EQ(data, second);
    // Changes bytes outside the key, so both records still share its value, and the program's copy
    // of the second one is now out of date.
    data.replace(len - 8, 8, "de otro ");
    ASSERT_EQ(btrv(3, data, key, key1 ? 1 : 0), 0);

    // Switched on only now, so that the calls setting up the conflict stay out of the trace.
    rt.set_tracing(true);
    c.record.replace(len - 8, 8, "mio     ");
    const std::string mine = c.record;
    // The same value as the first record's key area, so the key alone cannot say which record is
    // meant.
    c.key_area = key_area_of(second);
    c.with("00003", GetParam().key_number).call(rt);
    EXPECT_EQ(c.status, "0000000");
    std::vector<std::string> sent;
    for (const std::string& e : events(rt))
        if (e.rfind("_BTRV", 0) == 0)
            sent.push_back(e);
    // Update refused, one re-read, update again. No operation 6 follows the re-read, so the 5
    // itself has to land on the second record.
    EXPECT_THAT(sent, ElementsAre("_BTRV 3", "_BTRV 5", "_BTRV 3"));

    c.key_area = key_area_of(first);
    c.record = first;
    c.with("00005", GetParam().key_number).call(rt);
    EXPECT_EQ(c.record, first);
    c.with("00006", GetParam().key_number).call(rt);
    // The program's change replaces the other user's, and the first record is untouched.
    EXPECT_EQ(c.record, mine);
    EXPECT_TRUE(d.reports.empty());
}

INSTANTIATE_TEST_SUITE_P(SecondFamily, ConflictOnSharedKey,
                         ::testing::Values(SharedKeyCase{"FQMZA03", "0000"},
                                           SharedKeyCase{"FQMZA02", "0001"}));

}  // namespace
}  // namespace coopmod::table_access::testing
