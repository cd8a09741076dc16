#include "cli/run_command.h"

#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

#include "abi/system.h"
#include "cli/context_options.h"
#include "cli/written_files.h"
#include "common/context_area.h"
#include "exports/export_names.h"
#include "runtime/runtime.h"

namespace coopmod::cli {

namespace {

struct RunOptions {
    std::string program;
    std::string root = default_root().string();
    ContextOptions context;
};

// The exit code of a run that was ended rather than returned from: its code where the shell
// can carry it.
int exit_code_of(std::int32_t code) {
    return (code > 0 && code < 256) ? code : 1;
}

int run_program(const RunOptions& o) {
    try {
        auto rt = make_runtime(o.root);
        if (!rt->has(o.program)) {
            std::cerr << "coopmod run: no program " << o.program << "\n";
            return 1;
        }
        common::ContextBuffer buffer;
        fill_context(o.context, rt->clock().now().date, buffer.area());
        const auto folder = rt->paths().map(exports::export_name(o.context.drive[0], ""));
        // The programs do not test the opens of their files: without the export folder the run
        // would write nothing and still return.
        std::error_code ec;
        if (!folder || !std::filesystem::is_directory(*folder, ec)) {
            std::cerr << "coopmod run: the installation has no export folder "
                      << folder.value_or(std::filesystem::path{}).string() << " for drive "
                      << o.context.drive[0] << " (coopmod init makes drive C's)\n";
            return 1;
        }
        const WrittenFiles written(folder.value_or(std::filesystem::path{}));
        const runtime::Arg args[] = {buffer.bytes()};
        // A program that returns has done its steps, whatever its return code (that of its last
        // call by name); a run that was ended instead failed.
        try {
            const std::int32_t rc = rt->call(o.program, args);
            written.print(std::cout);
            std::cout << o.program << " returned with return code " << rc << "\n";
            return 0;
        } catch (const runtime::RunEnded& end) {
            written.print(std::cout);
            std::cerr << "coopmod run: " << o.program << ": the run ended with code " << end.code
                      << "\n";
            return exit_code_of(end.code);
        }
    } catch (const std::exception& e) {
        std::cerr << "coopmod run: " << o.program << ": " << e.what() << "\n";
        return 1;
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
    run->callback([options, &exit_code] { exit_code = run_program(*options); });
}

}  // namespace coopmod::cli
