#include "suite/reports.h"

#include <string>

#include "common/binary.h"
#include "common/context_area.h"
#include "suite/report_log.h"

namespace coopmod::suite {

namespace {

using runtime::Args;

constexpr std::size_t kProgramNameWidth = 8;
constexpr std::size_t kPathWidth = 44;
constexpr std::size_t kResultWidth = 2;
constexpr std::size_t kIntegerWidth = 2;
// CTX-ABORT-REPORT while the run ends after the report.
constexpr char kRunEnds = 'S';
// SCONR31's return code: a failure was shown. A table program that ends the run after a failed
// catalog lookup hands this code on, so its caller does not read the run's end as success.
constexpr std::int32_t kFailureShown = 1;

// Takes the padding off the end of a fixed-width field, so that the colon follows the program name
// directly. A field of blanks gives an empty string, which SCONR01 relies on to leave out the
// running program.
std::string text_of(common::ConstField f) {
    return std::string(common::trim_right(common::view(f)));
}

class Sconr31 : public runtime::Program {
  public:
    void run(runtime::Runtime& rt, Args args) override {
        const common::ContextArea ctx{param(args, 0, common::ContextArea::kSize, "SCONR31")};
        const auto program = param(args, 1, kProgramNameWidth, "SCONR31");
        const auto operation = common::binary::get16(param(args, 2, kIntegerWidth, "SCONR31"));
        const auto status = common::binary::get16(param(args, 3, kIntegerWidth, "SCONR31"));
        std::string text = "SCONR31 " + text_of(program) + ": operation " +
                           std::to_string(operation) + " failed with status " +
                           std::to_string(status);
        if (ctx.abort_report()[0] == kRunEnds)
            text += "; the run ends";
        report_trouble(rt, RunTrouble::Kind::Failure, text);
        set_return_code(kFailureShown);
    }
};

class Sconr01 : public runtime::Program {
  public:
    void run(runtime::Runtime& rt, Args args) override {
        const common::ContextArea ctx{param(args, 0, common::ContextArea::kSize, "SCONR01")};
        const auto program = param(args, 1, kProgramNameWidth, "SCONR01");
        // The line uses none of these four, but param is still given the position and width of
        // each, so a change in the call's argument list has to be carried over here.
        param(args, 2, kPathWidth, "SCONR01");
        param(args, 3, kIntegerWidth, "SCONR01");
        param(args, 4, kIntegerWidth, "SCONR01");
        param(args, 5, kResultWidth, "SCONR01");
        std::string text = "SCONR01 " + text_of(program) + ": not in the file catalog";
        const std::string running = text_of(ctx.running_program());
        if (!running.empty())
            text += " (running " + running + ")";
        write_report(rt, text);
        set_return_code(0);
    }
};

}  // namespace

void add_reports(runtime::Runtime& rt) {
    rt.add("SCONR31", runtime::Runtime::Factory{[] { return std::make_unique<Sconr31>(); }});
    rt.add("SCONR01", runtime::Runtime::Factory{[] { return std::make_unique<Sconr01>(); }});
}

}  // namespace coopmod::suite
