#include "suite/reports.h"

#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <sstream>

#include "common/binary.h"
#include "common/context_area.h"
#include "suite/report_log.h"
#include "temp_root.h"

namespace coopmod::suite {
namespace {

struct ReportsTest : ::testing::Test {
    // Declared before the runtime, which takes its path; being destroyed last, the folder outlives
    // everything that may write into it.
    testing::TempRoot root;
    runtime::Runtime rt{runtime::PathMapper{root.path()}};
    common::ContextBuffer ctx;

    void SetUp() override {
        add_reports(rt);
        rt.set_clock(std::make_unique<common::FixedClock>("20261226", "10000000"));
    }
    std::string log() {
        // Reads the host path directly, past the path mapper. A log that was never made yields an
        // empty string.
        std::ifstream in(root.path() / "C" / "kelu" / "sistemas" / "log" / "report.log");
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

TEST_F(ReportsTest, Sconr31WritesProgramOperationAndStatusToTheLog) {
    std::string program = "FVDRA01 ";
    std::array<char, 2> operation{}, status{};
    common::binary::put16(operation, 3);
    common::binary::put16(status, 80);
    ::testing::internal::CaptureStderr();
    // A non-zero code: a run ended after this report must not read as a success.
    EXPECT_EQ(rt.call("SCONR31", {ctx.bytes(), common::Field{program}, common::Field{operation},
                                  common::Field{status}}),
              1);
    const std::string err = ::testing::internal::GetCapturedStderr();
    const std::string line =
        "20261226 10000000 SCONR31 FVDRA01: operation 3 failed with status 80\n";
    EXPECT_EQ(log(), line);
    EXPECT_EQ(err, line);

    // A report made while the run ends says so.
    ctx.area().abort_report()[0] = 'S';
    program = "SCONA02 ";
    common::binary::put16(operation, 5);
    common::binary::put16(status, 2);
    ::testing::internal::CaptureStderr();
    rt.call("SCONR31",
            {ctx.bytes(), common::Field{program}, common::Field{operation}, common::Field{status}});
    ::testing::internal::GetCapturedStderr();
    EXPECT_NE(log().find("SCONA02: operation 5 failed with status 2; the run ends\n"),
              std::string::npos);
    // Both are failures of the run, as its caller is told.
    const auto& troubles = reported_troubles(rt);
    ASSERT_EQ(troubles.size(), 2u);
    EXPECT_EQ(troubles[0].kind, RunTrouble::Kind::Failure);
    EXPECT_EQ(troubles[0].text, "SCONR31 FVDRA01: operation 3 failed with status 80");
    EXPECT_EQ(troubles[1].kind, RunTrouble::Kind::Failure);
}

TEST_F(ReportsTest, Sconr01ReportsTheMissingProgramAndFillsNothing) {
    common::move_text(ctx.area().running_program(), "MENU OPTION 12");
    std::string program = "FVDRA07 ", path(44, 'p'), result = "xx";
    std::array<char, 2> length{}, page{};
    common::binary::put16(length, 8224);
    common::binary::put16(page, 0);
    ::testing::internal::CaptureStderr();
    rt.call("SCONR01", {ctx.bytes(), common::Field{program}, common::Field{path},
                        common::Field{length}, common::Field{page}, common::Field{result}});
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(path, std::string(44, 'p'));
    EXPECT_EQ(common::binary::get16(common::Field{length}), 8224);
    EXPECT_EQ(common::binary::get16(common::Field{page}), 0);
    EXPECT_EQ(result, "xx");
    EXPECT_NE(log().find("SCONR01 FVDRA07: not in the file catalog (running MENU OPTION 12)"),
              std::string::npos);
    // The call goes on after it: no failure of the run.
    EXPECT_TRUE(reported_troubles(rt).empty());
}

}  // namespace
}  // namespace coopmod::suite
