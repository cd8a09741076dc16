/*
 * Passes both arguments through param and answers 0 without reading or storing the record, so
 * calling Sconr974 alone adds no entry to the log.
 */
#include "suite/usage_log.h"

#include "common/context_area.h"
#include "common/usage_record.h"

namespace coopmod::suite {

namespace {

class Sconr974 : public runtime::Program {
  public:
    void run(runtime::Runtime&, runtime::Args args) override {
        param(args, 0, common::ContextArea::kSize, "Sconr974");
        param(args, 1, common::UsageRecord::kSize, "Sconr974");
        set_return_code(0);
    }
};

}  // namespace

void add_usage_log(runtime::Runtime& rt) {
    rt.add("Sconr974", runtime::Runtime::Factory{[] { return std::make_unique<Sconr974>(); }});
}

}  // namespace coopmod::suite
