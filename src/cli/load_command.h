#pragma once
// "coopmod load FILE.json [--root DIR]": puts records given by field name into the keyed files
// of the suite's record routines of an installation.

#include <CLI/CLI.hpp>

namespace coopmod::cli {

// Adds the load subcommand to the command; when it runs, `exit_code` receives its result
// (0 loaded, 1 refused or failed, with the routine, record and field on standard error).
void add_load_command(CLI::App& app, int& exit_code);

}  // namespace coopmod::cli
