#pragma once
// The installation's report log: what the suite's report and message routines show the user
// goes to standard error and is appended, one line each, to a file of the installation.

#include <string_view>

#include "runtime/runtime.h"

namespace coopmod::suite {

// The report log's Windows name, on the installation's default drive.
inline constexpr std::string_view kReportLogFile = "\\kelu\\sistemas\\log\\report.log";

// Shows one line: the current date and time, then the text, on standard error and at the end
// of the report log (its folder is made when missing). A log that cannot be written is said
// on standard error; the caller goes on.
void write_report(runtime::Runtime& rt, std::string_view text);

}  // namespace coopmod::suite
