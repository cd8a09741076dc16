#pragma once
// "coopmod run PROGRAM [--root DIR] [common-area options]": runs one program of the module by
// name on an installation, with the common area as its only argument.

#include <CLI/CLI.hpp>

namespace coopmod::cli {

// Adds the run subcommand to the command; when it runs, `exit_code` receives its result: 0 when
// the program returned (its return code is shown), the run's code when the run was ended
// instead, 1 when it could not be run.
void add_run_command(CLI::App& app, int& exit_code);

}  // namespace coopmod::cli
