#include "cli/run_outcome.h"

#include <algorithm>

namespace coopmod::cli {

int run_outcome(std::ostream& err, std::string_view prefix,
                std::span<const suite::RunTrouble> troubles, std::optional<std::int32_t> ended) {
    int code = kNormalEnd;
    for (const suite::RunTrouble& t : troubles) {
        if (t.kind == suite::RunTrouble::Kind::Message) {
            err << prefix << "the run stopped: " << t.text << "\n";
            code = std::max(code, kStopped);
        } else {
            err << prefix << "a failure was reported: " << t.text << "\n";
            code = std::max(code, kFailed);
        }
    }
    if (ended) {
        err << prefix << "the run ended with code " << *ended << "\n";
        code = kEnded;
    }
    return code;
}

}  // namespace coopmod::cli
