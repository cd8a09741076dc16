/*
 * Exercises Runtime as a registry of programs and routines called by name, using a small Counter
 * program as the probe. A call passes views of the caller's bytes, so results are read back from
 * the fixture's out string. The tests follow one program's state through first call, later calls
 * and cancel, then the return code, the end of a run and the trace. The final test covers a
 * service that changes text in place.
 */
#include "runtime/runtime.h"

#include <gtest/gtest.h>

#include "common/binary.h"
#include "runtime/services.h"

namespace coopmod::runtime {
namespace {

// A program with static data: a counter with a declared value, a 2-byte integer without one,
// and a call by name whose return code becomes its own.
class Counter : public Program {
  public:
    // The first argument needs at least three bytes: two for the integer and one for the digit.
    // The digit is readable up to the ninth call. A second argument names a program to call, with
    // no arguments of its own.
    void run(Runtime& rt, Args args) override {
        ++calls_;
        common::binary::put16(args[0], undeclared_);
        args[0][2] = static_cast<char>('0' + calls_);
        if (args.size() > 1)
            call(rt, std::string_view(args[1].data(), args[1].size()), {});
    }
    void on_cancel(Runtime&) override { ++cancelled_count; }
    // Static, so the count outlives any one instance. It is also shared between tests, which is
    // why the cancel test sets it to zero first.
    static inline int cancelled_count = 0;

  private:
    int calls_ = 0;                                        // declared value 0
    std::int16_t undeclared_ = common::binary::kSpaces16;  // no declared value: two spaces
};

struct RuntimeTest : ::testing::Test {
    Runtime rt;
    std::string out = "   ";
    // Points into the buffer of out, so out must be declared first and must not be resized while a
    // test runs.
    Arg out_arg{out.data(), out.size()};
    void SetUp() override {
        // A factory rather than an instance lets a cancelled program start again with fresh
        // members.
        rt.add("Counter", [] { return std::make_unique<Counter>(); });
        rt.add("ANSWER42", Handler{[](Runtime&, Args) { return 42; }});
        // The return type is spelled out because a body that just throws would otherwise be
        // deduced as void.
        rt.add("ENDS", Handler{[](Runtime&, Args) -> std::int32_t { throw RunEnded{7}; }});
    }
};

TEST_F(RuntimeTest, FirstCallSetsDeclaredValuesAndTwoSpacesElsewhere) {
    rt.call("COUNTER", {out_arg});
    // 8224 is 0x2020, two space characters, and reads the same in either byte order.
    EXPECT_EQ(common::binary::get16(out_arg), 8224);
    EXPECT_EQ(out[2], '1');
    rt.call("counter", {out_arg});  // names are found whatever their letter case
    EXPECT_EQ(out[2], '2');         // static data kept between calls
}

TEST_F(RuntimeTest, CancelMakesTheNextCallAFirstCall) {
    Counter::cancelled_count = 0;
    rt.call("Counter", {out_arg});
    rt.call("Counter", {out_arg});
    // The name differs in case and carries a trailing space, yet still finds the program.
    rt.cancel("COUNTER ");
    EXPECT_EQ(Counter::cancelled_count, 1);
    rt.call("Counter", {out_arg});
    EXPECT_EQ(out[2], '1');
    rt.cancel("ANSWER42");  // a routine without static data: nothing to do
    rt.cancel("NEVERCALLED");
    EXPECT_EQ(Counter::cancelled_count, 1);
}

TEST_F(RuntimeTest, ReturnCodeIsThatOfTheLastCallByName) {
    std::string name = "ANSWER42";
    EXPECT_EQ(rt.call("Counter", {out_arg}), 0);  // no call since its first call
    EXPECT_EQ(rt.call("Counter", {out_arg, Arg{name.data(), name.size()}}), 42);
    EXPECT_EQ(rt.call("Counter", {out_arg}), 42);  // kept until the next call by name
    rt.cancel("Counter");
    // Cancel also drops the kept return code, so the 42 is back to 0.
    EXPECT_EQ(rt.call("Counter", {out_arg}), 0);
}

TEST_F(RuntimeTest, EndOfRunReachesTheOutermostEntryOnly) {
    std::string name = "ENDS";
    // RunEnded is thrown inside ENDS and passes through Counter and call untouched. In contrast,
    // run catches it and returns the 7 it carries.
    EXPECT_THROW(rt.call("Counter", {out_arg, Arg{name.data(), name.size()}}), RunEnded);
    EXPECT_EQ(rt.run("Counter", {out_arg, Arg{name.data(), name.size()}}), 7);
    EXPECT_EQ(rt.run("NOSUCHPROGRAM", {}), kProgramNotFound);
}

TEST_F(RuntimeTest, DoubleReplacesARoutineAndTheTraceRecordsCallsCancelsAndLoads) {
    std::vector<std::string> seen;
    // The double is registered in another letter case and still takes the place of ANSWER42 from
    // the fixture.
    rt.replace("answer42", [&](Runtime&, Args args) {
        seen.emplace_back(args[0].data(), args[0].size());
        args[0][0] = 'X';
        return 5;
    });
    rt.set_tracing(true);
    std::string arg = "abc";
    EXPECT_EQ(rt.call("Answer42", {Arg{arg.data(), arg.size()}}), 5);
    rt.cancel("Answer42");
    const auto token = rt.load_library("SYSLIB");
    EXPECT_NE(token, rt.load_library("SYSLIB"));
    // One call, one cancel and two loads make four entries. The assertion stops the test before
    // the indexing below could go past the end.
    ASSERT_EQ(rt.trace().size(), 4u);
    EXPECT_EQ(rt.trace()[0].kind, TraceEntry::Kind::Call);
    EXPECT_EQ(rt.trace()[0].args, std::vector<std::string>{"abc"});  // as it was at entry
    EXPECT_EQ(rt.trace()[1].kind, TraceEntry::Kind::Cancel);
    EXPECT_EQ(rt.trace()[2].kind, TraceEntry::Kind::Load);
    EXPECT_EQ(rt.trace()[2].name, "SYSLIB");
    // The handler wrote into the caller's own string, whereas the trace entry checked above holds
    // a copy from before that write.
    EXPECT_EQ(arg, "Xbc");
    EXPECT_EQ(seen, std::vector<std::string>{"abc"});
}

TEST_F(RuntimeTest, ParamEndsTheRunOnAMissingOrShortArgument) {
    struct Strict : Program {
        // Asks for the argument at index 1 with at least four bytes.
        void run(Runtime&, Args args) override { param(args, 1, 4, "STRICT"); }
    };
    rt.add("STRICT", [] { return std::make_unique<Strict>(); });
    std::string shorter = "abc";
    // The first run has no argument at index 1, and the second passes three bytes where four are
    // needed. Both end with the same code.
    EXPECT_EQ(rt.run("STRICT", {out_arg}), kBadArguments);
    EXPECT_EQ(rt.run("STRICT", {out_arg, Arg{shorter.data(), shorter.size()}}), kBadArguments);
}

TEST(Services, ToUpperTurnsTheFirstNCharactersIntoCapitalsOnly) {
    Runtime rt;
    add_services(rt);
    struct Case {
        std::string text;
        std::int16_t n;
        std::string expected;
    };
    // A count of 4 covers "c:\k", so the later letters stay small. A count of 99 stops at the end
    // of the text, and the byte 0xF1 passes through unchanged. That literal is split because the
    // hex escape would otherwise take in the following "a1".
    const Case cases[] = {{"fvdra01 ", 8, "FVDRA01 "},
                          {"c:\\kelu\\x.dat", 4, "C:\\Kelu\\x.dat"},
                          {"abc", 0, "abc"},
                          {"abc", 99, "ABC"},
                          {"\xf1"
                           "a1",
                           3,
                           "\xf1"
                           "A1"}};
    // Each case is copied because the service changes its text in place.
    for (auto c : cases) {
        std::int16_t n = c.n;
        rt.call("CBL_TOUPPER",
                {Arg{c.text.data(), c.text.size()}, Arg{reinterpret_cast<char*>(&n), 2}});
        EXPECT_EQ(c.text, c.expected);
    }
}

}  // namespace
}  // namespace coopmod::runtime
