// Conflicts (80) between handles, and files removed or replaced under an open handle (3006).

#include <fstream>

#include "recman/record_manager.h"
#include "recman_fixture.h"

namespace coopmod::recman {
namespace {

using testing::Got;
using testing::Handle;
using testing::small_record;
using testing::win;

class Conflicts : public testing::RecmanTest {
  protected:
    void SetUp() override {
        ASSERT_EQ(a.create(win("c.dat"), testing::small_spec()), kOk);
        ASSERT_EQ(a.open(win("c.dat")), kOk);
        ASSERT_EQ(b.open(win("c.dat")), kOk);
    }
    Handle a{*rt_}, b{*rt_};
};

std::string dup_key() {
    return "DDdup1";
}  // key 1: bytes 9-10, then 5-8

TEST_F(Conflicts, AChangeByAnotherHandleAnswers80AndTheReReadRetryWorks) {
    ASSERT_EQ(a.insert(small_record("0001", "aaaa", "AA")), kOk);
    ASSERT_EQ(a.get(kGetEqual, "0001").status, kOk);
    ASSERT_EQ(b.get(kGetEqual, "0001").status, kOk);
    ASSERT_EQ(b.update(small_record("0001", "aaaa", "AA", "zz", "by b....")), kOk);

    EXPECT_EQ(a.update(small_record("0001", "aaaa", "AA", "zz", "by a....")), kConflict);
    EXPECT_EQ(a.remove(), kConflict);
    const Got reread = a.get(kGetEqual, "0001");
    ASSERT_EQ(reread.status, kOk);
    EXPECT_EQ(reread.record, small_record("0001", "aaaa", "AA", "zz", "by b...."));
    EXPECT_EQ(a.update(small_record("0001", "aaaa", "AA", "zz", "by a....")), kOk);
    EXPECT_EQ(b.update(small_record("0001", "aaaa", "AA", "zz", "by b 2..")), kConflict);
    EXPECT_EQ(b.get(kGetEqual, "0001").record,
              small_record("0001", "aaaa", "AA", "zz", "by a...."));
}

TEST_F(Conflicts, TheReReadAfter80FindsThatVeryRecordAmongDuplicates) {
    for (const char* k : {"0001", "0002", "0003"})
        ASSERT_EQ(a.insert(small_record(k, "dup1", "DD")), kOk);
    // a is on the second of three records with one key-1 value.
    ASSERT_EQ(a.get(kGetEqual, dup_key(), 1).record.substr(0, 4), "0001");
    ASSERT_EQ(a.get(kGetNext).record.substr(0, 4), "0002");
    ASSERT_EQ(b.get(kGetEqual, "0002", 0).status, kOk);
    ASSERT_EQ(b.update(small_record("0002", "dup1", "DD", "zz", "by b....")), kOk);

    EXPECT_EQ(a.update(small_record("0002", "dup1", "DD", "zz", "by a....")), kConflict);
    const Got reread = a.get(kGetEqual, dup_key(), 1);
    ASSERT_EQ(reread.status, kOk);
    EXPECT_EQ(reread.record.substr(0, 4), "0002");
    EXPECT_EQ(a.update(small_record("0002", "dup1", "DD", "zz", "by a....")), kOk);
    EXPECT_EQ(a.get(kGetEqual, "0001", 0).record, small_record("0001", "dup1", "DD"));
    EXPECT_EQ(a.get(kGetEqual, "0002", 0).record,
              small_record("0002", "dup1", "DD", "zz", "by a...."));

    // Only the next get equal repositions so; later ones find the first duplicate again.
    ASSERT_EQ(a.get(kGetEqual, dup_key(), 1).record.substr(0, 4), "0001");
}

TEST_F(Conflicts, ARecordDeletedByAnotherHandleEndsTheRetry) {
    ASSERT_EQ(a.insert(small_record("0001", "aaaa", "AA")), kOk);
    ASSERT_EQ(a.insert(small_record("0002", "aaaa", "AA")), kOk);
    ASSERT_EQ(a.get(kGetEqual, "0002").status, kOk);
    ASSERT_EQ(b.get(kGetEqual, "0002").status, kOk);
    ASSERT_EQ(b.remove(), kOk);
    // The row id of the last record is taken again by the next insert: the version of the
    // new record still differs from the one a read.
    ASSERT_EQ(b.insert(small_record("0002", "aaaa", "AA")), kOk);
    EXPECT_EQ(a.update(small_record("0002", "aaaa", "AA", "zz", "by a....")), kConflict);
    ASSERT_EQ(b.get(kGetEqual, "0002").status, kOk);
    ASSERT_EQ(b.remove(), kOk);
    EXPECT_EQ(a.update(small_record("0002", "aaaa", "AA", "zz", "by a....")), kConflict);
    EXPECT_EQ(a.get(kGetEqual, "0002").status, kKeyNotFound);
    EXPECT_EQ(a.update(small_record("0002", "aaaa", "AA", "zz", "by a....")), kNoCurrentRecord);
}

TEST_F(Conflicts, AFileRemovedUnderAnOpenHandleAnswers3006AndClosesIt) {
    ASSERT_EQ(a.insert(small_record("0001", "aaaa", "AA")), kOk);
    std::filesystem::remove(host("c.dat"));
    EXPECT_EQ(a.get(kGetFirst).status, kFileReplaced);
    EXPECT_EQ(a.get(kGetFirst).status, kFileNotOpen);
    EXPECT_EQ(b.insert(small_record("0002", "aaaa", "AA")), kFileReplaced);
    EXPECT_EQ(rt_->shared<RecordManager>().open_handles(), 0u);
    EXPECT_EQ(a.open(win("c.dat")), kFileNotFound);
}

TEST_F(Conflicts, AFileReplacedUnderAnOpenHandleAnswers3006) {
    ASSERT_EQ(a.insert(small_record("0001", "aaaa", "AA")), kOk);
    ASSERT_EQ(a.get(kGetFirst).status, kOk);
    Handle c(*rt_);
    ASSERT_EQ(c.create(win("c.dat"), testing::small_spec()), kOk);
    EXPECT_EQ(a.update(small_record("0001", "aaaa", "AA", "zz", "lost....")), kFileReplaced);
    EXPECT_EQ(a.update(small_record("0001", "aaaa", "AA", "zz", "lost....")), kFileNotOpen);
    EXPECT_EQ(b.close(), kOk);  // a close still closes
    // The new file is empty and usable, its journal not mixed with the old one's.
    ASSERT_EQ(a.open(win("c.dat")), kOk);
    EXPECT_EQ(a.get(kGetFirst).status, kEndOfFile);
    ASSERT_EQ(a.insert(small_record("0009", "aaaa", "AA")), kOk);
    ASSERT_EQ(a.close(), kOk);
    ASSERT_EQ(a.open(win("c.dat")), kOk);
    EXPECT_EQ(a.get(kGetFirst).record.substr(0, 4), "0009");

    // Another file moved over the name.
    ASSERT_EQ(c.create(win("d.dat"), testing::small_spec()), kOk);
    std::filesystem::rename(host("d.dat"), host("c.dat"));
    EXPECT_EQ(a.get(kGetFirst).status, kFileReplaced);
}

}  // namespace
}  // namespace coopmod::recman
