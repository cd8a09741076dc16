#include "suite/message_routine.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "common/context_area.h"
#include "suite/report_log.h"
#include "temp_root.h"

namespace coopmod::suite {
namespace {

TEST(MessageRoutine, ShowsTheMessageOfTheNumberInTheCommonAreaInTheReportLog) {
    suite::testing::TempRoot root;
    runtime::Runtime rt{runtime::PathMapper{root.path()}};
    add_message_routine(rt);
    common::ContextBuffer ctx;
    common::move_text(ctx.area().message_number(), "000000783");
    rt.call("SCONR53", {ctx.bytes()});
    // The log is read only after both calls, so the first message must still be there once the
    // second is written.
    common::move_text(ctx.area().message_number(), "000000042");
    rt.call("Sconr53", {ctx.bytes()});

    std::ifstream in(root.path() / "C" / "kelu" / "sistemas" / "log" / "report.log");
    std::stringstream log;
    log << in.rdbuf();
    EXPECT_NE(log.str().find(message_text("000000783")), std::string::npos) << log.str();
    EXPECT_NE(log.str().find(message_text("000000042")), std::string::npos) << log.str();
    EXPECT_NE(message_text("000000783").find("000000783"), std::string::npos);
}

TEST(MessageRoutine, EachMessageIsAStopOfTheRun) {
    suite::testing::TempRoot root;
    runtime::Runtime rt{runtime::PathMapper{root.path()}};
    add_message_routine(rt);
    common::ContextBuffer ctx;
    common::move_text(ctx.area().message_number(), "000111568");
    ::testing::internal::CaptureStderr();
    write_report(rt, "a notice, which stops nothing");
    rt.call("Sconr53", {ctx.bytes()});
    ::testing::internal::GetCapturedStderr();
    const auto& troubles = reported_troubles(rt);
    ASSERT_EQ(troubles.size(), 1u);
    EXPECT_EQ(troubles[0].kind, RunTrouble::Kind::Message);
    EXPECT_EQ(troubles[0].text, "SCONR53: message 000111568: member not found");
}

}  // namespace
}  // namespace coopmod::suite
