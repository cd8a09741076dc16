// Another file renamed over an open file's name: the handle's next get answers 3006, whichever
// way it would have found its answer (a query on a file whose journal is empty or holds
// changes, records read ahead, an answer remembered, a get with a lock), and hands out nothing.

#include <filesystem>
#include <string>

#include "recman_fixture.h"

namespace coopmod::recman {
namespace {

using testing::Got;
using testing::Handle;
using testing::small_record;
using testing::win;

struct Case {
    const char* name;
    bool journal_holds_changes;  // an insert by the handle just before
    std::int16_t warm_up;        // a get made before the rename, or -1
    std::int16_t op;             // the get after it
    const char* value;
};

class RenamedOver : public testing::RecmanTest, public ::testing::WithParamInterface<Case> {};

TEST_P(RenamedOver, TheNextGetAnswers3006AndHandsOutNothing) {
    const Case c = GetParam();
    {
        Handle fill(*rt_);
        ASSERT_EQ(fill.create(win("a.dat"), testing::small_spec()), kOk);
        ASSERT_EQ(fill.open(win("a.dat")), kOk);
        for (const char* k0 : {"0010", "0020", "0030", "0040", "0050", "0060", "0070"})
            ASSERT_EQ(fill.insert(small_record(k0, "bbbb", "01")), kOk);
        // The last close folds the journal into the file.
        ASSERT_EQ(fill.close(), kOk);
    }
    Handle h(*rt_);
    ASSERT_EQ(h.open(win("a.dat")), kOk);
    // Another handle keeps a file open, so that looks at it come between.
    Handle other(*rt_);
    ASSERT_EQ(other.create(win("b.dat"), testing::small_spec()), kOk);
    ASSERT_EQ(other.open(win("b.dat")), kOk);
    if (c.journal_holds_changes) {
        ASSERT_EQ(h.insert(small_record("0015", "bbbb", "01")), kOk);
    }
    if (c.warm_up >= 0) {
        ASSERT_EQ(h.get(c.warm_up, c.value).status, kOk);
        ASSERT_EQ(h.get(c.warm_up, c.value).status, kOk);
    }
    ASSERT_EQ(other.create(win("new.dat"), testing::small_spec()), kOk);
    std::filesystem::rename(host("new.dat"), host("a.dat"));
    EXPECT_EQ(other.get(kGetFirst).status, kEndOfFile);

    // The fixture's get checks that a failing get leaves the data and key buffers untouched.
    EXPECT_EQ(h.get(c.op, c.value).status, kFileReplaced);
    EXPECT_EQ(h.get(c.op, c.value).status, kFileNotOpen);
    EXPECT_EQ(other.close(), kOk);
}

std::string name_of(const ::testing::TestParamInfo<Case>& info) {
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(
    Gets, RenamedOver,
    ::testing::Values(Case{"QueryOnAFoldedJournal", false, -1, kGetEqual, "0040"},
                      Case{"QueryOnAJournalWithChanges", true, -1, kGetEqual, "0040"},
                      Case{"QueryFindingNothing", false, -1, kGetEqual, "0041"},
                      Case{"RecordsReadAhead", false, kGetFirst, kGetNext, "0010"},
                      Case{"RecordsReadAheadWithChanges", true, kGetFirst, kGetNext, "0010"},
                      Case{"AnswerRemembered", false, kGetEqual, kGetEqual, "0030"},
                      Case{"LockingGet", false, -1,
                           static_cast<std::int16_t>(kGetEqual + kLockSingleNoWait), "0040"}),
    name_of);

}  // namespace
}  // namespace coopmod::recman
