#include "exports/fqmzt10a/snapshot.h"

#include <algorithm>

#include "common/record_access.h"
#include "common/text.h"

namespace coopmod::exports::fqmzt10a {

namespace {

namespace loan = suite::layouts::loan_record;
namespace exclusion = suite::layouts::loan_exclusion_record;
using common::ConstField;
using common::Field;

constexpr std::string_view kLoanRoutine = "OCREA38";
constexpr std::string_view kExclusionRoutine = "OCREA149";
constexpr std::string_view kActiveCredit = "00";

enum class Decision { kTaken, kSkipped, kEnd };

void call_loans(runtime::Runtime& rt, Fqmzt10aRun& run, SnapshotAreas& areas,
                std::string_view operation) {
    run.access.set(operation, common::kPrimaryKey);
    run.call_routine(
        rt, kLoanRoutine,
        run.access.arguments(run.ctx(), Field{run.snapshot}, areas.loan_key_areas.fields()));
}

// The period test, then the exclusion list for a loan that passed it.
Decision decide(runtime::Runtime& rt, Fqmzt10aRun& run, SnapshotAreas& areas) {
    const ConstField rec{run.snapshot.data(), run.snapshot.size()};
    const std::string_view status = common::view(loan::kCreditStatus.in(rec));
    // Dates compare as text: YYYYMMDD digits sort in date order, a blank date below all.
    if (status != kActiveCredit &&
        common::view(loan::kCancellationDate.in(rec)) < common::view(run.period_start))
        return Decision::kSkipped;
    if (common::view(loan::kDisbursementDate.in(rec)) > common::view(run.report_date))
        return Decision::kSkipped;

    const Field key = exclusion::kCreditKey.in(Field{areas.exclusion});
    const ConstField code = loan::kMemberCode.in(rec);
    const ConstField tail = loan::kCreditKeyTail.in(rec);
    std::copy(tail.begin(), tail.end(), std::copy(code.begin(), code.end(), key.begin()));
    run.access.set(common::kReadByKeyCode, common::kPrimaryKey);
    run.call_routine(rt, kExclusionRoutine,
                     run.access.arguments(run.ctx(), Field{areas.exclusion}));
    if (run.access.found())
        return Decision::kSkipped;
    return run.access.not_found() ? Decision::kTaken : Decision::kEnd;
}

}  // namespace

void extract_snapshot(runtime::Runtime& rt, Fqmzt10aRun& run, SnapshotAreas& areas) {
    const Field rec{run.snapshot};
    const common::ContextArea ctx = run.ctx();
    common::fill(loan::kLoanKey.in(rec), '0');
    common::move_text(loan::kCooperative.in(rec), common::view(ctx.cooperative()));
    call_loans(rt, run, areas, common::kStartNotLessCode);
    while (run.access.found() && common::view(loan::kCooperative.in(ConstField{rec})) ==
                                     common::view(ctx.cooperative())) {
        const Decision d = decide(rt, run, areas);
        if (d == Decision::kEnd)
            return;
        if (d == Decision::kTaken)
            run.track(run.files.ocrea38.write(rt, rec));
        call_loans(rt, run, areas, common::kReadNextCode);
    }
}

}  // namespace coopmod::exports::fqmzt10a
