#pragma once
// "coopmod demo [--root DIR] [--members N] [--seed S]": makes a complete installation with the
// suite data of a synthetic cooperative, runs every export program on it and shows the files
// they wrote.

#include <CLI/CLI.hpp>

namespace coopmod::cli {

// Adds the demo subcommand to the command; when it runs, `exit_code` receives its result
// (0 done, 1 failed, with what failed on standard error).
void add_demo_command(CLI::App& app, int& exit_code);

}  // namespace coopmod::cli
