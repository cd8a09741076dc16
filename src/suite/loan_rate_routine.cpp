/*
 * Copies the annual rate of a credit product record into the rate field of that same record, as a
 * program callable by name; the loan record is not read.
 */
#include "suite/loan_rate_routine.h"

#include <algorithm>

#include "common/context_area.h"
#include "suite/layouts/credit_product_record.h"
#include "suite/layouts/loan_record.h"

namespace coopmod::suite {

namespace {

namespace product = layouts::credit_product_record;

class LoanRateRoutine : public runtime::Program {
  public:
    void run(runtime::Runtime&, runtime::Args args) override {
        // The results for arguments 0 and 2 are dropped: those calls serve to check the widths.
        param(args, 0, common::ContextArea::kSize, kName);
        const common::Field record = param(args, 1, product::kLength, kName);
        param(args, 2, layouts::loan_record::kLength, kName);
        const common::ConstField annual = product::kAnnualRate.in(common::ConstField{record});
        // The bytes are copied without decoding, so both fields need the same encoding, and the
        // rate field must be at least as wide as the annual one.
        std::copy(annual.begin(), annual.end(), product::kRate.in(record).begin());
        set_return_code(0);
    }

  private:
    static constexpr std::string_view kName = "Ocrer646";
};

}  // namespace

void add_loan_rate_routine(runtime::Runtime& rt) {
    rt.add("Ocrer646",
           runtime::Runtime::Factory{[] { return std::make_unique<LoanRateRoutine>(); }});
}

}  // namespace coopmod::suite
