// A scan reads a few records ahead; what another process or handle commits between two gets
// along the path is seen all the same: a record inserted there is found, one deleted is not
// returned, one changed comes back changed.

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "child_process.h"
#include "recman/record_manager.h"
#include "recman_fixture.h"

namespace coopmod::recman {
namespace {

using testing::Child;
using testing::Got;
using testing::Handle;
using testing::small_record;
using testing::win;

const char* const kFile = "ahead.dat";
constexpr int kRecords = 60;
// Gets along the path before the change: enough for the scan to have read well ahead.
constexpr std::size_t kStepsBefore = 5;

enum class Change { kInsert, kDelete, kUpdate };
enum class Who { kOtherProcess, kOtherHandle };

struct Case {
    std::int16_t key_number;
    bool forward;
    Change change;
    Who who;
};

// Record i: key 0 its number times two (room for one between), key 1 (bytes 9-10, then 5-8)
// shared by three records in a row.
std::string record_of(int i, std::string_view payload = "........") {
    char k0[5];
    std::snprintf(k0, sizeof k0, "%04d", i * 2);
    char b9[3];
    std::snprintf(b9, sizeof b9, "%02d", i / 3);
    return small_record(k0, "bbbb", b9, "zz", payload);
}

// The key path's value of a small record.
std::string key_of(const std::string& r, std::int16_t key_number) {
    return key_number == 0 ? r.substr(0, 4) : r.substr(8, 2) + r.substr(4, 4);
}

// The records in the order of a key path (among equal values in the order of insertion), as
// `records` holds them in the order of insertion.
std::vector<std::string> in_order(const std::vector<std::string>& records, std::int16_t key_number,
                                  bool forward) {
    std::vector<std::string> v = records;
    std::stable_sort(v.begin(), v.end(), [&](const std::string& a, const std::string& b) {
        return key_of(a, key_number) < key_of(b, key_number);
    });
    if (!forward)
        std::reverse(v.begin(), v.end());
    return v;
}

class ReadAhead : public testing::RecmanTest, public ::testing::WithParamInterface<Case> {
  protected:
    void SetUp() override {
        Handle setup(*rt_);
        ASSERT_EQ(setup.create(win(kFile), testing::small_spec()), kOk);
        ASSERT_EQ(setup.open(win(kFile)), kOk);
        for (int i = 0; i < kRecords; ++i) {
            records_.push_back(record_of(i));
            ASSERT_EQ(setup.insert(records_.back()), kOk);
        }
        ASSERT_EQ(setup.close(), kOk);
    }
    std::vector<std::string> records_;  // in the order of insertion
};

// Makes the change through a handle of its own: 0 when every call answered 0.
int apply(Handle& h, Change change, const std::string& target, const std::string& added) {
    if (h.open(win(kFile)) != kOk)
        return 1;
    switch (change) {
        case Change::kInsert:
            if (h.insert(added) != kOk)
                return 2;
            break;
        case Change::kDelete:
            if (h.get(kGetEqual, target.substr(0, 4)).status != kOk || h.remove() != kOk)
                return 3;
            break;
        case Change::kUpdate:
            if (h.get(kGetEqual, target.substr(0, 4)).status != kOk || h.update(added) != kOk)
                return 4;
            break;
    }
    return h.close() == kOk ? 0 : 5;
}

TEST_P(ReadAhead, AChangeBetweenTwoGetsAlongThePathIsSeen) {
    const Case c = GetParam();
    const auto before = in_order(records_, c.key_number, c.forward);
    // The changes fall just ahead of where the scan stands: the next record is changed, the one
    // after it deleted, or a record inserted between them.
    const std::string& next = before[kStepsBefore + 1];
    const std::string& after_next = before[kStepsBefore + 2];
    std::string target = c.change == Change::kDelete ? after_next : next;
    std::string added;
    std::vector<std::string> changed = records_;
    if (c.change == Change::kInsert) {
        // Between the next record and the one after it on key 0; on key 1 just past the next
        // record's equals, in the direction of the scan.
        char k0[5];
        std::snprintf(k0, sizeof k0, "%04d", std::stoi(next.substr(0, 4)) + (c.forward ? 1 : -1));
        if (c.key_number == 0)
            added = small_record(k0, "bbbb", "99", "zz", "inserted");
        else
            added = small_record("0999", c.forward ? "bbbc" : "bbba", next.substr(8, 2), "zz",
                                 "inserted");
        changed.push_back(added);
    } else if (c.change == Change::kDelete) {
        changed.erase(std::find(changed.begin(), changed.end(), target));
    } else {
        added = target.substr(0, 12) + "changed!";
        *std::find(changed.begin(), changed.end(), target) = added;
    }
    const auto after = in_order(changed, c.key_number, c.forward);

    // A child that waits to make the change; forked before this process opens the file.
    Child child([&](const Child::Channel& ch) {
        if (ch.receive() != 'g')
            return 10;
        runtime::Runtime rt{runtime::PathMapper{root_}};
        add_record_manager(rt);
        Handle h(rt);
        const int rc = apply(h, c.change, target, added);
        ch.send(rc == 0 ? 'D' : 'E');
        return rc;
    });
    ASSERT_TRUE(child.started());

    Handle scan(*rt_);
    ASSERT_EQ(scan.open(win(kFile)), kOk);
    const std::int16_t along = c.forward ? kGetNext : kGetPrevious;
    Got g = scan.get(c.forward ? kGetFirst : kGetLast, std::string(255, ' '), c.key_number);
    ASSERT_EQ(g.status, kOk);
    ASSERT_EQ(g.record, before[0]);
    for (std::size_t i = 1; i <= kStepsBefore; ++i) {
        g = scan.get(along);
        ASSERT_EQ(g.status, kOk);
        ASSERT_EQ(g.record, before[i]);
    }

    if (c.who == Who::kOtherProcess) {
        child.send('g');
        ASSERT_EQ(child.receive(), 'D');
        EXPECT_EQ(child.wait(), 0);
    } else {
        Handle other(*rt_);
        ASSERT_EQ(apply(other, c.change, target, added), 0);
    }

    // The scan goes on to the end and finds the file as it is now.
    std::vector<std::string> seen(after.begin(), after.begin() + kStepsBefore + 1);
    for (;;) {
        g = scan.get(along);
        if (g.status != kOk)
            break;
        seen.push_back(g.record);
    }
    EXPECT_EQ(g.status, kEndOfFile);
    EXPECT_EQ(seen, after);
    EXPECT_EQ(scan.close(), kOk);
}

// How another process puts a new file under the scanned one's name.
enum class Replacement { kCreatedInPlace, kRenamedOver };

class ReadAheadReplaced : public ReadAhead {};

TEST_F(ReadAheadReplaced, AFileReplacedBetweenTwoGetsAlongThePathAnswers3006) {
    for (Replacement how : {Replacement::kCreatedInPlace, Replacement::kRenamedOver}) {
        SCOPED_TRACE(how == Replacement::kCreatedInPlace ? "created in place" : "renamed over");
        Child child([&](const Child::Channel& ch) {
            if (ch.receive() != 'g')
                return 10;
            runtime::Runtime rt{runtime::PathMapper{root_}};
            add_record_manager(rt);
            Handle h(rt);
            if (how == Replacement::kCreatedInPlace) {
                if (h.create(win(kFile), testing::small_spec()) != kOk)
                    return 11;
            } else {
                if (h.create(win("other.dat"), testing::small_spec()) != kOk)
                    return 12;
                std::filesystem::rename(root_ / "C" / "data" / "other.dat",
                                        root_ / "C" / "data" / kFile);
            }
            ch.send('D');
            return 0;
        });
        ASSERT_TRUE(child.started());
        Handle scan(*rt_);
        ASSERT_EQ(scan.open(win(kFile)), kOk);
        ASSERT_EQ(scan.get(kGetFirst).status, kOk);
        for (std::size_t i = 1; i <= kStepsBefore; ++i)
            ASSERT_EQ(scan.get(kGetNext).status, kOk);
        child.send('g');
        ASSERT_EQ(child.receive(), 'D');
        EXPECT_EQ(child.wait(), 0);
        EXPECT_EQ(scan.get(kGetNext).status, kFileReplaced);
        EXPECT_EQ(scan.get(kGetNext).status, kFileNotOpen);
        // The next round scans a file of records again.
        Handle fill(*rt_);
        ASSERT_EQ(fill.create(win(kFile), testing::small_spec()), kOk);
        ASSERT_EQ(fill.open(win(kFile)), kOk);
        for (const std::string& r : records_)
            ASSERT_EQ(fill.insert(r), kOk);
        ASSERT_EQ(fill.close(), kOk);
    }
}

std::string name_of(const ::testing::TestParamInfo<Case>& info) {
    const Case& c = info.param;
    const char* change = c.change == Change::kInsert   ? "Insert"
                         : c.change == Change::kDelete ? "Delete"
                                                       : "Update";
    return std::string("Key") + std::to_string(c.key_number) + (c.forward ? "Next" : "Previous") +
           change + (c.who == Who::kOtherProcess ? "ByAnotherProcess" : "ByAnotherHandle");
}

std::vector<Case> all_cases() {
    std::vector<Case> v;
    for (std::int16_t key : {0, 1})
        for (bool forward : {true, false})
            for (Change change : {Change::kInsert, Change::kDelete, Change::kUpdate})
                for (Who who : {Who::kOtherProcess, Who::kOtherHandle})
                    v.push_back(Case{key, forward, change, who});
    return v;
}

INSTANTIATE_TEST_SUITE_P(Scans, ReadAhead, ::testing::ValuesIn(all_cases()), name_of);

}  // namespace
}  // namespace coopmod::recman
