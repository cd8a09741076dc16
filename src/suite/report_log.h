#pragma once
// The installation's report log: what the suite's report and message routines show the user
// goes to standard error and is appended, one line each, to a file of the installation.

#include <string>
#include <string_view>
#include <vector>

#include "runtime/runtime.h"

namespace coopmod::suite {

// The report log's Windows name, on the installation's default drive.
inline constexpr std::string_view kReportLogFile = "\\kelu\\sistemas\\log\\report.log";

// Shows one line: the current date and time, then the text, on standard error and at the end
// of the report log (its folder is made when missing). A log that cannot be written is said
// on standard error; the caller goes on.
void write_report(runtime::Runtime& rt, std::string_view text);

// A report that the run was stopped or that something in it failed: what the caller of a
// program is told besides its return code. A notice written with write_report alone is none.
struct RunTrouble {
    enum class Kind {
        Message,  // a stop with a message number, shown through SCONR53
        Failure,  // a failure shown through SCONR31, or a file a suite routine cannot use
    };
    Kind kind;
    std::string text;
};

// Shows the report as write_report does and keeps it among the runtime's troubles.
void report_trouble(runtime::Runtime& rt, RunTrouble::Kind kind, std::string_view text);

// The troubles reported in this runtime so far, oldest first.
const std::vector<RunTrouble>& reported_troubles(runtime::Runtime& rt);

}  // namespace coopmod::suite
