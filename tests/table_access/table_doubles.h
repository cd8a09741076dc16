#pragma once
// Test doubles for every routine a table access program calls, each recording what it was
// handed and answering from a script, and a caller holding the record-access call's fields.

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "common/context_area.h"
#include "runtime/runtime.h"
#include "table_access/instances.h"

namespace coopmod::table_access::testing {

// One _BTRV call as the record manager saw it at entry.
struct BtrvCall {
    std::int16_t operation;
    std::int16_t status;  // what the status field held at entry
    std::string data;
    std::int16_t data_length;
    std::string key;
    std::int16_t key_number;
    std::size_t data_size;  // length of the data buffer handed over
};

// One SCONR31 report.
struct Report {
    std::string name;
    std::int16_t operation;
    std::int16_t status;
    char abort_report;  // CTX-ABORT-REPORT during the report
};

// One SCONA02 call as the catalog saw it at entry.
struct CatalogCall {
    std::string operation, key_number, open_mode, key;
    std::string saved_operation;  // CTX-SAVED-OPERATION
    std::string save_operation, save_key_number, save_open_mode;
};

class Doubles {
  public:
    // Registers the module's programs, the runtime's services and every double on `rt`.
    explicit Doubles(runtime::Runtime& rt);

    // Puts doubles in place of FVDRR01 and FQMZR01, answering `creation_results` in turn.
    void replace_creation_routines();

    // _BTRV: answers per operation number, in turn; 0 once a list is used up. A create (14)
    // also keeps its create specification.
    std::map<std::int16_t, std::deque<std::int16_t>> btrv_script;
    std::vector<BtrvCall> btrv_calls;
    // The byte a get equal (5) fills its data buffer with; nothing when 0.
    char get_equal_fill = 0;
    // Run at every _BTRV call, after it was recorded.
    std::function<void(const BtrvCall&)> btrv_hook = [](const BtrvCall&) {};
    // Operations of the calls, in order.
    std::vector<std::int16_t> btrv_operations() const;

    // SCONA02: statuses in turn (0 once used up); a 0 fills the catalog record's paths and
    // numbers from these fields.
    std::deque<std::uint32_t> catalog_script;
    std::string catalog_path = "c:\\kelu\\datos\\tabla.dat";
    std::string catalog_second_path = "c:\\kelu\\datos\\otra.dat";
    std::string catalog_record_length = "0135";
    std::string catalog_page_size = "0512";
    std::vector<CatalogCall> catalog_calls;

    // SCONR01: CTX-REPORT-TEXT at entry; what it puts into the path.
    std::vector<std::string> missing_program_texts;
    std::string missing_program_path;

    // Sconr995: the two paths it received.
    std::vector<std::pair<std::string, std::string>> settled_paths;

    // EXIST: the names asked for and the result given.
    std::vector<std::string> exist_names;
    std::string exist_result = "00";

    // Creation routine doubles: the arguments at entry and the results in turn ("00" once
    // used up).
    std::vector<std::vector<std::string>> creations;
    std::deque<std::string> creation_results;

    // SCONR31.
    std::vector<Report> reports;
    std::int32_t report_return_code = 0;

    // Sconr974 and Smena04: the usage records they received; Smena04's other arguments.
    std::vector<std::string> viewed_usage;
    std::vector<std::string> logged_usage;
    std::vector<std::vector<std::string>> log_calls;

    // QUITA: the buffers at entry, and what it does to the buffer.
    std::vector<std::string> quita_buffers;
    std::vector<std::int32_t> quita_lengths;
    std::function<void(common::Field)> quita = [](common::Field) {};

    // REMOVE: the names handed over.
    std::vector<std::string> removed;

  private:
    runtime::Runtime& rt_;
};

// The fields of a record-access call, over a common area of the caller's.
struct Caller {
    explicit Caller(const TableInstance& row);

    // Calls the row's program as a program of the suite would.
    std::int32_t call(runtime::Runtime& rt);
    // Sets the operation, key number and open mode for the next call.
    Caller& with(std::string_view op, std::string_view key_number = "0000",
                 std::string_view open_mode = "000");

    const TableInstance& row;
    common::ContextBuffer context;
    std::string operation = "00005";
    std::string record;
    std::string key_area;
    std::string status = "       ";
    std::string key_number = "0000";
    std::string open_mode = "000";

    common::ContextArea ctx() { return context.area(); }
};

// The events of the trace other than CBL_TOUPPER and library loads: "_BTRV 2" for a record
// manager call with its operation, "cancel NAME" for a cancel, the name for any other call.
std::vector<std::string> events(const runtime::Runtime& rt);
// The library loads of the trace, in order.
std::vector<std::string> loads(const runtime::Runtime& rt);

// The row of a program.
const TableInstance& row_of(std::string_view program);

}  // namespace coopmod::table_access::testing
