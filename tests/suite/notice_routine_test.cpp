#include "suite/notice_routine.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "common/context_area.h"
#include "temp_root.h"

namespace coopmod::suite {
namespace {

TEST(NoticeRoutine, WritesTheProgramAndTextToTheLogAndStandardErrorAndAnswersZero) {
    testing::TempRoot root;
    runtime::Runtime rt{runtime::PathMapper{root.path()}};
    add_notice_routine(rt);
    rt.set_clock(std::make_unique<common::FixedClock>("20261226", "10000000"));
    common::ContextBuffer ctx;
    std::string program = "FQMZT10A";
    std::string text = "credit 0001: 3 rows left out";
    text.resize(kNoticeTextWidth, ' ');
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(rt.call("AVISO", {ctx.bytes(), common::Field{program}, common::Field{text}}), 0);
    const std::string err = ::testing::internal::GetCapturedStderr();
    const std::string line = "20261226 10000000 AVISO FQMZT10A: credit 0001: 3 rows left out\n";
    EXPECT_EQ(err, line);
    std::ifstream in(root.path() / "C" / "kelu" / "sistemas" / "log" / "report.log");
    std::stringstream log;
    log << in.rdbuf();
    EXPECT_EQ(log.str(), line);
}

}  // namespace
}  // namespace coopmod::suite
