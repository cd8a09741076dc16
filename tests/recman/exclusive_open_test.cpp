// A file opened with mode -4 is this handle's alone until its close: another process cannot use
// it meanwhile, the handle's own changes are seen by its next get, and what it wrote survives
// the process being killed.

#include <string>
#include <vector>

#include "child_process.h"
#include "recman_fixture.h"

namespace coopmod::recman {
namespace {

using testing::Child;
using testing::Handle;
using testing::small_record;
using testing::win;

const char* const kFile = "work.dat";

class ExclusiveOpen : public testing::RecmanTest {
  protected:
    void SetUp() override {
        Handle setup(*rt_);
        ASSERT_EQ(setup.create(win(kFile), testing::small_spec()), kOk);
    }
    // Another process's open and first get: its statuses as two characters each, or the step
    // that failed.
    std::string other_process_use() {
        Child other([&](const Child::Channel&) {
            runtime::Runtime rt{runtime::PathMapper{root_}};
            add_record_manager(rt);
            Handle h(rt);
            const std::int16_t opened = h.open(win(kFile));
            if (opened != kOk)
                return opened == kRecordLocked ? 84 : 1;
            return h.get(kGetFirst).status == kOk ? 0 : 2;
        });
        return other.started() ? std::to_string(other.wait()) : "no child";
    }
};

TEST_F(ExclusiveOpen, AnotherProcessCannotUseTheFileUntilTheClose) {
    Handle h(*rt_);
    ASSERT_EQ(h.open(win(kFile), kOpenExclusive), kOk);
    ASSERT_EQ(h.insert(small_record("0001", "bbbb", "01")), kOk);
    EXPECT_EQ(other_process_use(), "84");
    ASSERT_EQ(h.close(), kOk);
    EXPECT_EQ(other_process_use(), "0");
}

TEST_F(ExclusiveOpen, TheHandlesOwnChangesAreSeenByItsNextGet) {
    Handle h(*rt_);
    ASSERT_EQ(h.open(win(kFile), kOpenExclusive), kOk);
    for (const char* k0 : {"0010", "0020", "0030", "0040", "0050", "0060"})
        ASSERT_EQ(h.insert(small_record(k0, "bbbb", "01")), kOk);

    // Each get is asked twice before the change, so that its answer is remembered, and read
    // along the path, so that records are read ahead.
    EXPECT_EQ(h.get(kGetEqual, "0025").status, kKeyNotFound);
    EXPECT_EQ(h.get(kGetEqual, "0025").status, kKeyNotFound);
    ASSERT_EQ(h.insert(small_record("0025", "bbbb", "01", "zz", "inserted")), kOk);
    EXPECT_EQ(h.get(kGetEqual, "0025").record,
              small_record("0025", "bbbb", "01", "zz", "inserted"));

    EXPECT_EQ(h.get(kGetFirst).record.substr(0, 4), "0010");
    EXPECT_EQ(h.get(kGetNext).record.substr(0, 4), "0020");
    EXPECT_EQ(h.get(kGetNext).record.substr(0, 4), "0025");
    ASSERT_EQ(h.update(small_record("0025", "bbbb", "01", "zz", "changed!")), kOk);
    EXPECT_EQ(h.get(kGetNext).record.substr(0, 4), "0030");
    ASSERT_EQ(h.remove(), kOk);
    EXPECT_EQ(h.get(kGetEqual, "0025").record,
              small_record("0025", "bbbb", "01", "zz", "changed!"));
    EXPECT_EQ(h.get(kGetNext).record.substr(0, 4), "0040");

    EXPECT_EQ(h.get(kGetGreater, "0035").record.substr(0, 4), "0040");
    EXPECT_EQ(h.get(kGetGreater, "0035").record.substr(0, 4), "0040");
    ASSERT_EQ(h.remove(), kOk);
    EXPECT_EQ(h.get(kGetGreater, "0035").record.substr(0, 4), "0050");
    EXPECT_EQ(h.get(kGetLast).record.substr(0, 4), "0060");
    ASSERT_EQ(h.insert(small_record("0070", "bbbb", "01")), kOk);
    EXPECT_EQ(h.get(kGetLast).record.substr(0, 4), "0070");
    EXPECT_EQ(h.get(kGetPrevious).record.substr(0, 4), "0060");
    EXPECT_EQ(h.get(kGetPrevious).record.substr(0, 4), "0050");
    EXPECT_EQ(h.get(kGetPrevious).record.substr(0, 4), "0025");
    ASSERT_EQ(h.close(), kOk);
}

TEST_F(ExclusiveOpen, WhatItWroteSurvivesTheProcessBeingKilled) {
    constexpr int kRecords = 30;
    Child writer([&](const Child::Channel& ch) {
        runtime::Runtime rt{runtime::PathMapper{root_}};
        add_record_manager(rt);
        Handle h(rt);
        if (h.open(win(kFile), kOpenExclusive) != kOk)
            return 1;
        for (int i = 0; i < kRecords; ++i) {
            char k0[5];
            std::snprintf(k0, sizeof k0, "%04d", i);
            if (h.insert(small_record(k0, "bbbb", "01")) != kOk)
                return 2;
        }
        if (h.get(kGetEqual, "0007").status != kOk ||
            h.update(small_record("0007", "bbbb", "01", "zz", "changed!")) != kOk)
            return 3;
        ch.send('D');
        // Killed here, its handle still open.
        ch.receive();
        return 0;
    });
    ASSERT_TRUE(writer.started());
    ASSERT_EQ(writer.receive(), 'D');
    writer.kill();
    writer.wait();

    Handle h(*rt_);
    ASSERT_EQ(h.open(win(kFile)), kOk);
    std::vector<std::string> keys;
    for (auto g = h.get(kGetFirst); g.status == kOk; g = h.get(kGetNext))
        keys.push_back(g.record.substr(0, 4));
    EXPECT_EQ(keys.size(), static_cast<std::size_t>(kRecords));
    EXPECT_EQ(h.get(kGetEqual, "0007").record,
              small_record("0007", "bbbb", "01", "zz", "changed!"));
    EXPECT_EQ(h.close(), kOk);
}

}  // namespace
}  // namespace coopmod::recman
