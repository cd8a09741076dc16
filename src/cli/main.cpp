// coopmod: runs the module's programs on an installation of its own.

#include <CLI/CLI.hpp>
#include <iostream>

#include "abi/system.h"
#include "cli/demo_command.h"
#include "cli/init_command.h"
#include "cli/load_command.h"
#include "cli/run_command.h"

int main(int argc, char** argv) {
    CLI::App app{"coopmod: the reporting module of the cooperative back-office suite"};
    app.require_subcommand(0, 1);
    // The subcommand callbacks keep a reference to this variable and set it during parsing;
    // without a subcommand it stays 0.
    int exit_code = 0;
    coopmod::cli::add_init_command(app, exit_code);
    coopmod::cli::add_load_command(app, exit_code);
    coopmod::cli::add_run_command(app, exit_code);
    coopmod::cli::add_demo_command(app, exit_code);
    // On a parse error or a help request this macro returns from main itself, so the lines below
    // see only an accepted command line.
    CLI11_PARSE(app, argc, argv);
    if (app.get_subcommands().empty()) {
        std::cout << app.help();
    }
    return exit_code;
}
