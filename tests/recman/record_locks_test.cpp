// Record locks: between handles of one process and between processes.

#include <thread>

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

// The child of a second open: 'o' opens the file, closes it (a close that, were it the file's
// last user, would fold the journal into the file and remove it) and opens it again ('O'); 'l'
// asks for record 0001 with a lock ('K' locked, 'F' free); 'r' reads 0001 ('C' changed, 'N'
// not); anything else ends.
int second_open_peer(const std::filesystem::path& root, const Child::Channel& ch) {
    runtime::Runtime rt{runtime::PathMapper{root}};
    add_record_manager(rt);
    Handle h(rt);
    for (;;) {
        switch (ch.receive()) {
            case 'o': {
                const bool ok = h.open(win("locks.dat")) == kOk && h.close() == kOk &&
                                h.open(win("locks.dat")) == kOk;
                ch.send(ok ? 'O' : 'E');
                break;
            }
            case 'l': {
                const std::int16_t s = h.get(kEqualNoWait, "0001").status;
                ch.send(s == kRecordLocked ? 'K' : s == kOk ? 'F' : 'E');
                if (s == kOk)
                    h.unlock();
                break;
            }
            case 'r': {
                const Got g = h.get(kGetEqual, "0001");
                ch.send(g.status != kOk                                  ? 'E'
                        : g.record.find("changed.") != std::string::npos ? 'C'
                                                                         : 'N');
                break;
            }
            default:
                return 0;
        }
    }
}

// A process that opens a file it has open already keeps the locks and the journal of its first
// connection: another process still finds the locked record locked and sees the update made
// through the first connection.
TEST_F(Locks, ASecondOpenInTheProcessKeepsWhatTheFirstConnectionHolds) {
    Child child([&](const Child::Channel& ch) { return second_open_peer(root_, ch); });
    ASSERT_TRUE(child.started());
    Handle first(*rt_), second(*rt_);
    ASSERT_EQ(first.open(win("locks.dat")), kOk);
    ASSERT_EQ(first.get(kEqualNoWait, "0001").status, kOk);
    ASSERT_EQ(second.open(win("locks.dat")), kOk);

    child.send('o');
    ASSERT_EQ(child.receive(), 'O');
    child.send('l');
    EXPECT_EQ(child.receive(), 'K');
    EXPECT_EQ(first.update(changed("0001")), kOk);
    child.send('r');
    EXPECT_EQ(child.receive(), 'C');
    child.send('l');
    EXPECT_EQ(child.receive(), 'F');  // the update released the lock
    EXPECT_EQ(second.get(kGetEqual, "0001").record, changed("0001"));
    child.send('q');
    EXPECT_EQ(child.wait(), 0);
}

}  // namespace
}  // namespace coopmod::recman
