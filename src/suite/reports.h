#pragma once
// The suite's report routines that the table access programs call: SCONR31 shows a failed
// record-manager operation, SCONR01 a program that the file catalog does not hold. Both write
// to the installation's report log (report_log.h). SCONR31 answers with return code 1 (a
// failure was shown), SCONR01 with 0.

#include "runtime/runtime.h"

namespace coopmod::suite {

// Registers SCONR31 (CONTEXT-AREA, program name 8, operation and status as 2-byte integers)
// and SCONR01 (CONTEXT-AREA, program name 8, path 44, record length, page size, result 2).
// SCONR01 fills nothing: path, lengths and result stay as the caller left them.
void add_reports(runtime::Runtime& rt);

}  // namespace coopmod::suite
