/*
 * Checks the view that a record routine has of its call: the order of the arguments and the
 * numbers held as text in the caller's fields. The view works on the strings of `Fields`, so a
 * setter shows up there and a string changed by the test shows up in the view.
 */
#include "common/record_access.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace coopmod::common {
namespace {

// Owns the bytes that the view points into, so it must outlive the `RecordAccess` made from it.
struct Fields {
    std::string ctx = "C", op = "00005", rec = "registro", key1 = "k1", key2 = "k2",
                status = "0000000", key_number = "0001", mode = "00r";
    Field f(std::string& s) { return {s.data(), s.size()}; }
    RecordAccess view(std::vector<Field> keys) {
        return RecordAccess{f(ctx),    f(op),         f(rec), std::move(keys),
                            f(status), f(key_number), f(mode)};
    }
};

// Key areas sit between the record and the status. With none there are six arguments and the
// status is at index 3; two key areas move it to index 5.
TEST(RecordAccess, ArgumentsFollowTheCallOrderWithAnyNumberOfKeyAreas) {
    Fields s;
    const RecordAccess plain = s.view({});
    const auto a = plain.arguments();
    ASSERT_EQ(a.size(), RecordAccess::kFixedArguments);
    EXPECT_EQ(a[2].data(), s.rec.data());
    EXPECT_EQ(a[3].data(), s.status.data());
    EXPECT_EQ(a[5].data(), s.mode.data());

    const RecordAccess two_keys = s.view({s.f(s.key1), s.f(s.key2)});
    const auto b = two_keys.arguments();
    ASSERT_EQ(b.size(), 8u);
    EXPECT_EQ(b[3].data(), s.key1.data());
    EXPECT_EQ(b[4].data(), s.key2.data());
    EXPECT_EQ(b[5].data(), s.status.data());
    EXPECT_EQ(two_keys.key_area(1).data(), s.key2.data());
}

// Setters pad with zeros to the field's width, so 84 becomes 0000084. The mode carries its sign in
// the last character: q is -1, r is -2 and p is zero.
TEST(RecordAccess, NumbersAreReadAndWrittenInTheCallersFields) {
    Fields s;
    const RecordAccess call = s.view({});
    EXPECT_EQ(call.operation(), 5u);
    EXPECT_TRUE(call.operation_is(kReadByKeyCode));
    EXPECT_EQ(call.key(), 1u);
    EXPECT_TRUE(call.key_number_is(kFirstAlternateKey));
    EXPECT_EQ(call.mode(), -2);
    call.set_status(84);
    EXPECT_EQ(s.status, "0000084");
    call.set_operation(kCloseCode);
    call.set_key_number(kFinalCallKey);
    call.set_open_mode(kModeNewFile);
    EXPECT_EQ(s.op + s.key_number + s.mode, "00001999900q");
    EXPECT_EQ(call.mode(), -1);
    s.mode = "00p";  // minus zero
    EXPECT_EQ(call.mode(), 0);
}

// The status has six digits instead of seven, and building the view already throws.
TEST(RecordAccess, NumericFieldsMustHaveTheirWidths) {
    Fields s;
    s.status = "000000";
    EXPECT_THROW(s.view({}), std::invalid_argument);
}

}  // namespace
}  // namespace coopmod::common
