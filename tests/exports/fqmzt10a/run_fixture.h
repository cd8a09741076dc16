#pragma once
// Whole runs of FQMZT10A on an installation of the export fixture: the eleven arguments of a
// run, with the name fields the run fills in.

#include <string>
#include <vector>

#include "exports/export_fixture.h"
#include "exports/fqmzt10a/program.h"

namespace coopmod::exports::testing {

class Fqmzt10aRunFixture : public ExportFixture {
  protected:
    void SetUp() override {
        ExportFixture::SetUp();
        for (std::size_t w : {34, 35, 35, 34, 34, 35, 35})
            names_.emplace_back(w, '*');
    }

    // Runs FQMZT10A with the dates of the fixture; traces its calls.
    std::int32_t run10() {
        rt_->set_tracing(true);
        rt_->clear_trace();
        std::vector<runtime::Arg> args{ctx_.bytes(), runtime::Arg{period_start_},
                                       runtime::Arg{report_date_}, runtime::Arg{due_date_}};
        for (std::string& n : names_)
            args.emplace_back(n);
        return rt_->run(kFqmzt10a, args);
    }

    std::string period_start_ = "20250101";
    std::string report_date_ = "20250331";
    std::string due_date_ = "20250331";
    std::vector<std::string> names_;
};

}  // namespace coopmod::exports::testing
