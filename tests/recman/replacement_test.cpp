// A file re-created while other processes use it: every operation of theirs answers 0 or 3006,
// and what a handle was answered 0 for stays in the file that handle reads.

#include <sys/socket.h>

#include <array>
#include <string>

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

constexpr int kWorkers = 3;
constexpr int kReplacements = 20;
// Operations a worker runs on each generation of the file before it tells it is ready for the
// next replacement.
constexpr int kRoundsPerGeneration = 3;
constexpr int kFinalInserts = 5;

// Exit codes of a worker besides a status it was not to get.
constexpr int kLostRecord = 200;
constexpr int kWrongRecord = 201;
constexpr int kNoStart = 202;

const char* const kFile = "replaced.dat";

int code_of(std::int16_t status) {
    return status > 0 && status < kLostRecord ? status : 255;
}

// The parent's next message, without waiting: 0 when there is none.
char pending(const Child::Channel& ch) {
    char got = 0;
    return ::recv(ch.fd, &got, 1, MSG_DONTWAIT) == 1 ? got : '\0';
}

// A worker: inserts records of its own keys (worker digit, then a counter), reads each back
// and walks the file, reopening after 3006, until the parent says 'f'; then inserts
// kFinalInserts records more and ends. On 'q' it answers 'p' once it has done
// kRoundsPerGeneration rounds since, working on all the while. Its exit code is 0, or the status it
// was not to get.
int worker(const std::filesystem::path& root, char who, const Child::Channel& ch) {
    runtime::Runtime rt{runtime::PathMapper{root}};
    add_record_manager(rt);
    Handle h(rt);
    if (ch.receive() != 'g')
        return kNoStart;
    bool open = false;
    bool asked = false;
    int rounds = 0;
    int counter = 0;
    auto key_of = [who](int n) {
        std::string k(1, who);
        k += static_cast<char>('0' + n / 100 % 10);
        k += static_cast<char>('0' + n / 10 % 10);
        k += static_cast<char>('0' + n % 10);
        return k;
    };
    // One operation's status: true to go on, false when the handle met a replacement.
    int failure = 0;
    auto fine = [&](std::int16_t s, std::initializer_list<std::int16_t> also = {}) {
        if (s == kOk)
            return true;
        for (std::int16_t a : also)
            if (s == a)
                return true;
        if (s == kFileReplaced)
            open = false;
        else
            failure = code_of(s);
        return false;
    };
    for (;;) {
        const char message = pending(ch);
        if (message == 'f')
            break;
        if (message == 'q') {
            asked = true;
            rounds = 0;
        }
        if (asked && rounds >= kRoundsPerGeneration) {
            ch.send('p');
            asked = false;
        }
        if (!open) {
            const std::int16_t s = h.open(win(kFile));
            if (s == kRecordLocked)
                continue;
            if (s != kOk)
                return code_of(s);
            open = true;
        }
        const std::string key = key_of(counter++ % 900);
        const std::string record = small_record(key, "bbbb", "cc");
        if (!fine(h.insert(record), {kDuplicateKey})) {
            if (failure != 0)
                return failure;
            continue;
        }
        const Got g = h.get(kGetEqual, key);
        if (g.status == kKeyNotFound)
            return kLostRecord;
        if (!fine(g.status)) {
            if (failure != 0)
                return failure;
            continue;
        }
        if (g.record != record)
            return kWrongRecord;
        // A walk that meets the end (9) ends there: the handle has no position left.
        std::int16_t walked = h.get(kGetFirst).status;
        for (int i = 0; walked == kOk && i < 3; ++i)
            walked = h.get(kGetNext).status;
        fine(walked, {kEndOfFile});
        if (failure != 0)
            return failure;
        if (open) {
            ++rounds;
            // Opens meet replacements too: each round works on an open of its own.
            if (!fine(h.close()))
                return failure != 0 ? failure : kNoStart;
            open = false;
        }
    }
    // No more replacements: every insert now stays.
    for (int i = 0; i < kFinalInserts;) {
        if (!open) {
            if (h.open(win(kFile)) != kOk)
                return kNoStart;
            open = true;
        }
        const std::int16_t s = h.insert(small_record(key_of(900 + i), "final", "cc"));
        if (s == kFileReplaced) {
            open = false;
            continue;
        }
        if (s != kOk)
            return code_of(s);
        ++i;
    }
    return 0;
}

class Replacement : public testing::RecmanTest {};

// Processes that read and write a file while another re-creates it again and again get only
// 0 or 3006 (never 2 or 30), never miss a record they were just answered 0 for, and once the
// replacements end, keep every record they insert.
TEST_F(Replacement, AFileReplacedUnderLoadAnswersOnly0Or3006AndLosesNoCommit) {
    Handle creator(*rt_);
    ASSERT_EQ(creator.create(win(kFile), testing::small_spec()), kOk);
    std::array<std::unique_ptr<Child>, kWorkers> workers;
    for (int w = 0; w < kWorkers; ++w) {
        const char who = static_cast<char>('1' + w);
        workers[w] = std::make_unique<Child>(
            [this, who](const Child::Channel& ch) { return worker(root_, who, ch); });
        ASSERT_TRUE(workers[w]->started());
    }
    for (auto& w : workers)
        w->send('g');
    for (int r = 0; r < kReplacements; ++r) {
        std::int16_t s;
        do
            s = creator.create(win(kFile), testing::small_spec());
        while (s == kRecordLocked);
        ASSERT_EQ(s, kOk) << "replacement " << r;
        // Each worker goes on working on the new file before the next replacement.
        for (auto& w : workers)
            w->send('q');
        for (auto& w : workers)
            if (w->receive() != 'p')
                break;
    }
    for (auto& w : workers)
        w->send('f');
    for (int w = 0; w < kWorkers; ++w)
        EXPECT_EQ(workers[w]->wait(), 0) << "worker " << w + 1;

    Handle reader(*rt_);
    ASSERT_EQ(reader.open(win(kFile)), kOk);
    for (int w = 0; w < kWorkers; ++w) {
        for (int i = 0; i < kFinalInserts; ++i) {
            const std::string key =
                std::string(1, static_cast<char>('1' + w)) + "90" + static_cast<char>('0' + i);
            EXPECT_EQ(reader.get(kGetEqual, key).status, kOk) << key;
        }
    }
}

// A replacement with another key layout: an open handle answers 3006, also for a positioning
// it never used before, and the next open works with the new layout.
TEST_F(Replacement, AReplacementWithAnotherLayoutAnswers3006AndTheNextOpenHasTheNewLayout) {
    Handle a(*rt_), c(*rt_);
    ASSERT_EQ(c.create(win(kFile), testing::small_spec()), kOk);
    ASSERT_EQ(a.open(win(kFile)), kOk);
    ASSERT_EQ(a.insert(small_record("0001", "aaaa", "AA")), kOk);
    ASSERT_EQ(c.create(win(kFile), testing::fvdra01_spec()), kOk);
    EXPECT_EQ(a.get(kGetGreater, "aa", 2).status, kFileReplaced);
    EXPECT_EQ(a.get(kGetFirst).status, kFileNotOpen);

    ASSERT_EQ(a.open(win(kFile)), kOk);
    EXPECT_EQ(a.get(kGetFirst).status, kEndOfFile);
    EXPECT_EQ(a.insert(small_record("0002", "aaaa", "AA")), kInvalidRecordLength);
    std::string record(135, 'r');
    EXPECT_EQ(a.insert(record), kOk);
    EXPECT_EQ(a.get(kGetEqual, std::string(10, 'r')).record, record);
}

}  // namespace
}  // namespace coopmod::recman
