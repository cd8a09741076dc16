// A process killed while it inserts leaves a file that opens and holds only whole records.

#include <sqlite3.h>

#include <cstdio>
#include <set>

#include "child_process.h"
#include "recman_fixture.h"

namespace coopmod::recman {
namespace {

using testing::Child;
using testing::Handle;
using testing::win;

constexpr std::size_t kRecordLength = 135;

// Record n of the FVDRA01 layout: its key-0 digits, a name every tenth record shares, and a
// tail that repeats the digits, so that a record can be checked against itself.
std::string record_of(int n) {
    char digits[11];
    std::snprintf(digits, sizeof digits, "%010d", n);
    std::string r = std::string("0001") + (digits + 4);
    std::string name = "NAME" + std::to_string(n % 10);
    name.resize(100, '-');
    r += name;
    r += std::string(digits) + std::string(15, '*');
    return r;
}

bool whole(const std::string& r) {
    if (r.size() != kRecordLength)
        return false;
    const int n = std::stoi(r.substr(110, 10));
    return r == record_of(n);
}

class KilledWriter : public testing::RecmanTest {};

TEST_F(KilledWriter, LeavesAFileThatOpensAndHoldsOnlyWholeRecords) {
    Handle setup(*rt_);
    ASSERT_EQ(setup.create(win("crash.dat"), testing::fvdra01_spec(4096)), kOk);

    constexpr int kConfirmed = 400;
    Child writer([&](const Child::Channel& ch) {
        runtime::Runtime rt{runtime::PathMapper{root_}};
        add_record_manager(rt);
        Handle h(rt);
        if (h.open(win("crash.dat")) != kOk)
            return 1;
        for (int n = 0;; ++n) {
            if (h.insert(record_of(n)) != kOk)
                return 2;
            if (n < kConfirmed)
                ch.send('+');
        }
    });
    ASSERT_TRUE(writer.started());
    for (int i = 0; i < kConfirmed; ++i)
        ASSERT_EQ(writer.receive(), '+');
    writer.kill();
    ASSERT_EQ(writer.wait(), 128 + SIGKILL);

    Handle h(*rt_);
    ASSERT_EQ(h.open(win("crash.dat")), kOk);
    // Every record on key 0 is whole and found again on key 1, and the two paths hold the
    // same records.
    std::set<std::string> on_key0, on_key1;
    for (auto g = h.get(kGetFirst, "", 0); g.status == kOk; g = h.get(kGetNext)) {
        ASSERT_TRUE(whole(g.record)) << g.record;
        on_key0.insert(g.record);
    }
    for (auto g = h.get(kGetFirst, "", 1); g.status == kOk; g = h.get(kGetNext)) {
        ASSERT_TRUE(whole(g.record)) << g.record;
        on_key1.insert(g.record);
    }
    EXPECT_GE(on_key0.size(), static_cast<std::size_t>(kConfirmed));
    EXPECT_EQ(on_key0, on_key1);
    // No gaps: the writer inserted 0, 1, 2, ... and each insert was one transaction.
    for (std::size_t n = 0; n < on_key0.size(); ++n)
        EXPECT_EQ(on_key0.count(record_of(static_cast<int>(n))), 1u) << n;
    // The next insert goes on from there.
    EXPECT_EQ(h.insert(record_of(static_cast<int>(on_key0.size()))), kOk);
    ASSERT_EQ(h.close(), kOk);

    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(host("crash.dat").c_str(), &db), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "ok");
    sqlite3_finalize(st);
    sqlite3_close(db);
}

}  // namespace
}  // namespace coopmod::recman
