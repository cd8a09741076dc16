#include "recman/fault_injection.h"

#include "recman_fixture.h"

namespace coopmod::recman {
namespace {

using testing::Handle;
using testing::small_record;
using testing::win;

class FaultInjection : public testing::RecmanTest {
  protected:
    void SetUp() override {
        ASSERT_EQ(h.create(win("f.dat"), testing::small_spec()), kOk);
        ASSERT_EQ(h.open(win("f.dat")), kOk);
        script = install_fault_injection(*rt_);
    }
    Handle h{*rt_};
    std::shared_ptr<FaultScript> script;
};

TEST_F(FaultInjection, AnswersTheScriptThenPassesThrough) {
    script->answer(kInsert, {kRecordLocked, kRecordLocked, kRecordLocked});
    // A caller that retries 84 without limit, as the table access programs do.
    std::int16_t status;
    do {
        status = h.insert(small_record("0001", "aaaa", "AA"));
    } while (status == kRecordLocked);
    EXPECT_EQ(status, kOk);
    EXPECT_EQ(script->tries(kInsert), 4u);
    // The pass-through call reached the file.
    EXPECT_EQ(h.get(kGetEqual, "0001").status, kOk);
    EXPECT_EQ(script->tries(kGetEqual), 1u);
    EXPECT_EQ(script->tries(kUpdate), 0u);

    const auto& history = script->history();
    ASSERT_EQ(history.size(), 5u);
    EXPECT_TRUE(history[0].injected);
    EXPECT_EQ(history[2].status, kRecordLocked);
    EXPECT_FALSE(history[3].injected);
    EXPECT_EQ(history[3].status, kOk);
    EXPECT_EQ(history[4].operation, kGetEqual);
}

TEST_F(FaultInjection, AnswersAChosenCallOfAnOperation) {
    ASSERT_EQ(h.insert(small_record("0001", "aaaa", "AA")), kOk);
    script->answer_at(kGetEqual, 2, kFileReplaced).answer(kGetEqual, {kConflict});
    // First call: the list; second: the chosen call; third: through.
    EXPECT_EQ(h.get(kGetEqual, "0001").status, kConflict);  // buffers untouched: checked by get()
    EXPECT_EQ(h.get(kGetEqual, "0001").status, kFileReplaced);
    EXPECT_EQ(h.get(kGetEqual, "0001").status, kOk);
    // Lock biases count as operations of their own.
    script->answer(kGetEqual + kLockSingleNoWait, {kRecordLocked});
    EXPECT_EQ(h.get(kGetEqual + kLockSingleNoWait, "0001").status, kRecordLocked);
    EXPECT_EQ(h.get(kGetEqual + kLockSingleNoWait, "0001").status, kOk);
    EXPECT_EQ(script->tries(kGetEqual), 3u);
    EXPECT_EQ(script->tries(kGetEqual + kLockSingleNoWait), 2u);
}

}  // namespace
}  // namespace coopmod::recman
