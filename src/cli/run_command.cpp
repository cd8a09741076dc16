#include "cli/run_command.h"

#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "abi/system.h"
#include "cli/context_options.h"
#include "cli/credit_base_arguments.h"
#include "cli/export_progress.h"
#include "cli/run_outcome.h"
#include "cli/written_files.h"
#include "common/context_area.h"
#include "exports/export_names.h"
#include "runtime/runtime.h"
#include "suite/report_log.h"

namespace coopmod::cli {

namespace {

struct RunOptions {
    std::string program;
    std::string root = default_root().string();
    ContextOptions context;
    // The credit base export's dates, YYYYMMDD; empty: those of the process date.
    std::string period_start;
    std::string report_date;
    std::string due_date;
};

// The credit base export's arguments after the common area, from the options and the process
// date. Throws std::invalid_argument naming a date option that holds no date.
CreditBaseArguments credit_base_arguments(const RunOptions& o, std::string_view process_date) {
    const CreditBaseArguments defaults(process_date);
    CreditBaseArguments a(o.period_start.empty() ? defaults.period_start : o.period_start,
                          o.report_date.empty() ? defaults.report_date : o.report_date,
                          o.due_date.empty() ? defaults.due_date : o.due_date);
    check_date("period-start", a.period_start);
    check_date("report-date", a.report_date);
    check_date("due-date", a.due_date);
    return a;
}

int run_program(const RunOptions& o) {
    try {
        auto rt = make_runtime(o.root);
        if (!rt->has(o.program)) {
            std::cerr << "coopmod run: no program " << o.program << "\n";
            return kNotRun;
        }
        common::ContextBuffer buffer;
        fill_context(o.context, rt->clock().now().date, buffer.area());
        const bool credit_base = o.program == kCreditBaseExport;
        CreditBaseArguments credit_base_args =
            credit_base_arguments(o, common::view(buffer.area().process_date()));
        const auto folder = rt->paths().map(exports::export_name(o.context.drive[0], ""));
        // The programs do not test the opens of their files: without the export folder the run
        // would write nothing and still return.
        std::error_code ec;
        if (!folder || !std::filesystem::is_directory(*folder, ec)) {
            std::cerr << "coopmod run: the installation has no export folder "
                      << folder.value_or(std::filesystem::path{}).string() << " for drive "
                      << o.context.drive[0] << " (coopmod init makes drive C's)\n";
            return kNotRun;
        }
        const WrittenFiles written(folder.value_or(std::filesystem::path{}));
        std::vector<runtime::Arg> args{buffer.bytes()};
        if (credit_base)
            credit_base_args.append_to(args);
        // A program that returns has done its steps, whatever its return code (that of its last
        // call by name); what the suite's routines reported on the way says whether it stopped
        // or failed.
        const ProgramEnd end =
            call_with_progress(*rt, o.program, args, folder.value_or(std::filesystem::path{}));
        written.print(std::cout);
        if (credit_base)
            credit_base_args.print_names(std::cout);
        if (!end.ended)
            std::cout << o.program << " returned with return code " << end.return_code << "\n";
        return run_outcome(std::cerr, "coopmod run: " + o.program + ": ",
                           suite::reported_troubles(*rt), end.ended);
    } catch (const std::exception& e) {
        std::cerr << "coopmod run: " << o.program << ": " << e.what() << "\n";
        return kNotRun;
    }
}

}  // namespace

void add_run_command(CLI::App& app, int& exit_code) {
    CLI::App* run = app.add_subcommand(
        "run", "run one program (FQMZT12A, FQMZT13A, ...) with the common area built from options");
    auto options = std::make_shared<RunOptions>();
    run->add_option("program", options->program, "the program's name")->required();
    run->add_option("--root", options->root,
                    "installation folder (default: COOPMOD_ROOT or ./coopmod-root)");
    add_context_options(*run, options->context);
    run->add_option("--period-start", options->period_start,
                    "FQMZT10A: period start YYYYMMDD (default the first day of the process "
                    "date's month)");
    run->add_option("--report-date", options->report_date,
                    "FQMZT10A: report date YYYYMMDD (default the process date)");
    run->add_option("--due-date", options->due_date,
                    "FQMZT10A: date the instalments' due dates are compared with YYYYMMDD "
                    "(default the process date)");
    run->callback([options, &exit_code] { exit_code = run_program(*options); });
}

}  // namespace coopmod::cli
