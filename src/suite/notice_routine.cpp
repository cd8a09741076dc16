#include "suite/notice_routine.h"

#include <string>

#include "common/context_area.h"
#include "suite/report_log.h"

namespace coopmod::suite {

namespace {

class NoticeRoutine : public runtime::Program {
  public:
    void run(runtime::Runtime& rt, runtime::Args args) override {
        param(args, 0, common::ContextArea::kSize, kNoticeRoutine);
        const auto program = param(args, 1, kNoticeProgramWidth, kNoticeRoutine);
        const auto text = param(args, 2, kNoticeTextWidth, kNoticeRoutine);
        write_report(rt, std::string(kNoticeRoutine) + " " +
                             std::string(common::trim_right(common::view(program))) + ": " +
                             std::string(common::trim_right(common::view(text))));
        set_return_code(0);
    }
};

}  // namespace

void add_notice_routine(runtime::Runtime& rt) {
    rt.add(kNoticeRoutine,
           runtime::Runtime::Factory{[] { return std::make_unique<NoticeRoutine>(); }});
}

}  // namespace coopmod::suite
