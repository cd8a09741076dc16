/*
 * Puts two message numbers in turn into the common area, calls SCONR53 after each, and checks that
 * the report log under the root holds the text of both.
 */
#include "suite/message_routine.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "common/context_area.h"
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

}  // namespace
}  // namespace coopmod::suite
