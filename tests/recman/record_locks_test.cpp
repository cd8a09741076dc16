// Record locks: between handles of one process and between processes.

#include <thread>

#include "child_process.h"
#include "recman/record_manager.h"
#include "recman_fixture.h"

namespace coopmod::recman {
namespace {

using testing::Child;
using testing::Handle;
using testing::small_record;
using testing::win;

constexpr std::int16_t kEqualNoWait = kGetEqual + kLockSingleNoWait;
constexpr std::int16_t kEqualWait = kGetEqual + kLockSingleWait;

class Locks : public testing::RecmanTest {
  protected:
    void SetUp() override {
        Handle setup(*rt_);
        ASSERT_EQ(setup.create(win("locks.dat"), testing::small_spec()), kOk);
        ASSERT_EQ(setup.open(win("locks.dat")), kOk);
        for (const char* k : {"0001", "0002", "0003"})
            ASSERT_EQ(setup.insert(small_record(k, "bbbb", "cc")), kOk);
        ASSERT_EQ(setup.close(), kOk);
    }
    std::string changed(const char* k) { return small_record(k, "bbbb", "cc", "zz", "changed."); }
};

TEST_F(Locks, ALockHeldByAnotherHandleOfTheProcessAnswers84) {
    Handle a(*rt_), b(*rt_);
    ASSERT_EQ(a.open(win("locks.dat")), kOk);
    ASSERT_EQ(b.open(win("locks.dat")), kOk);

    ASSERT_EQ(a.get(kEqualNoWait, "0001").status, kOk);
    EXPECT_EQ(a.get(kEqualNoWait, "0001").status, kOk);  // its own lock
    EXPECT_EQ(b.get(kEqualNoWait, "0001").status, kRecordLocked);
    EXPECT_EQ(b.get(kEqualWait, "0001").status, kRecordLocked);  // no one else could release it
    EXPECT_EQ(b.get(kGetEqual, "0001").status, kOk);             // a plain read ignores locks
    EXPECT_EQ(b.update(changed("0001")), kRecordLocked);
    EXPECT_EQ(b.remove(), kRecordLocked);
    EXPECT_EQ(b.get(kEqualNoWait, "0002").status, kOk);  // another record is free

    // The holder's own update releases its lock.
    EXPECT_EQ(a.update(changed("0001")), kOk);
    ASSERT_EQ(b.get(kEqualNoWait, "0001").status, kOk);  // and releases b's lock on 0002
    EXPECT_EQ(a.get(kEqualNoWait, "0002").status, kOk);
    EXPECT_EQ(a.get(kEqualNoWait, "0001").status, kRecordLocked);

    // Unlock releases, and a plain read does not take the lock away.
    EXPECT_EQ(b.unlock(), kOk);
    EXPECT_EQ(b.unlock(), kOk);
    ASSERT_EQ(a.get(kEqualWait, "0001").status, kOk);    // free, so no wait
    EXPECT_EQ(b.get(kEqualNoWait, "0002").status, kOk);  // a's new lock released 0002
    EXPECT_EQ(b.get(kEqualNoWait, "0001").status, kRecordLocked);

    // The holder's delete releases, and close releases.
    EXPECT_EQ(a.remove(), kOk);
    EXPECT_EQ(a.get(kEqualNoWait, "0003").status, kOk);
    EXPECT_EQ(b.get(kEqualNoWait, "0003").status, kRecordLocked);
    EXPECT_EQ(a.close(), kOk);
    EXPECT_EQ(b.get(kEqualNoWait, "0003").status, kOk);
    EXPECT_EQ(b.remove(), kOk);

    // A lock request that finds nothing changes nothing.
    EXPECT_EQ(b.get(kEqualNoWait, "0009").status, kKeyNotFound);
}

// How the child lets go of its lock.
enum class Release { kUnlock, kClose, kDies };

class LockInAnotherProcess : public Locks, public ::testing::WithParamInterface<Release> {};

// The child: opens the file, locks record 0001, says 'L'; then 'u' unlocks ('U'), 'c' closes
// ('C'), 'q' ends.
int hold_lock(const std::filesystem::path& root, const Child::Channel& ch) {
    runtime::Runtime rt{runtime::PathMapper{root}};
    add_record_manager(rt);
    Handle h(rt);
    if (h.open(win("locks.dat")) != kOk)
        return 1;
    if (h.get(kEqualNoWait, "0001").status != kOk)
        return 2;
    ch.send('L');
    for (;;) {
        switch (ch.receive()) {
            case 'u':
                ch.send(h.unlock() == kOk ? 'U' : 'E');
                break;
            case 'c':
                ch.send(h.close() == kOk ? 'C' : 'E');
                break;
            case 'r':
                // Releases a little later, while the parent waits for the record.
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
                ch.send(h.unlock() == kOk ? 'U' : 'E');
                break;
            default:
                return 0;
        }
    }
}

TEST_P(LockInAnotherProcess, Answers84UntilTheHolderLetsGo) {
    Child child([&](const Child::Channel& ch) { return hold_lock(root_, ch); });
    ASSERT_TRUE(child.started());
    ASSERT_EQ(child.receive(), 'L');

    Handle h(*rt_);
    ASSERT_EQ(h.open(win("locks.dat")), kOk);
    EXPECT_EQ(h.get(kEqualNoWait, "0001").status, kRecordLocked);
    ASSERT_EQ(h.get(kGetEqual, "0001").status, kOk);
    EXPECT_EQ(h.update(changed("0001")), kRecordLocked);
    EXPECT_EQ(h.remove(), kRecordLocked);

    switch (GetParam()) {
        case Release::kUnlock:
            child.send('u');
            ASSERT_EQ(child.receive(), 'U');
            break;
        case Release::kClose:
            child.send('c');
            ASSERT_EQ(child.receive(), 'C');
            break;
        case Release::kDies:
            child.kill();
            ASSERT_EQ(child.receive(), '\0');  // gone, and not reaped yet
            break;
    }
    EXPECT_EQ(h.update(changed("0001")), kOk);
    EXPECT_EQ(h.get(kEqualNoWait, "0001").status, kOk);
    child.send('q');
    child.wait();
}

INSTANTIATE_TEST_SUITE_P(Release, LockInAnotherProcess,
                         ::testing::Values(Release::kUnlock, Release::kClose, Release::kDies));

TEST_F(Locks, TheWaitBiasWaitsUntilTheLockIsGone) {
    Child child([&](const Child::Channel& ch) { return hold_lock(root_, ch); });
    ASSERT_TRUE(child.started());
    ASSERT_EQ(child.receive(), 'L');
    Handle h(*rt_);
    ASSERT_EQ(h.open(win("locks.dat")), kOk);
    ASSERT_EQ(h.get(kEqualNoWait, "0001").status, kRecordLocked);
    child.send('r');
    EXPECT_EQ(h.get(kEqualWait, "0001").status, kOk);
    EXPECT_EQ(child.receive(), 'U');
    child.send('q');
    EXPECT_EQ(child.wait(), 0);
}

}  // namespace
}  // namespace coopmod::recman
