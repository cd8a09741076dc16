#pragma once
// "coopmod init [--root DIR]": makes a new installation for the module's programs.

#include <CLI/CLI.hpp>

namespace coopmod::cli {

// Adds the init subcommand to the command; when it runs, `exit_code` receives its result
// (0 done, 1 failed, with what failed on standard error).
void add_init_command(CLI::App& app, int& exit_code);

}  // namespace coopmod::cli
