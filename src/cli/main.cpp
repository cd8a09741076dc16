// coopmod: runs the module's programs on an installation of its own.

#include <CLI/CLI.hpp>
#include <iostream>

#include "abi/system.h"

int main(int argc, char** argv) {
    CLI::App app{"coopmod: the reporting module of the cooperative back-office suite"};
    app.require_subcommand(0, 1);
    CLI11_PARSE(app, argc, argv);
    if (app.get_subcommands().empty()) {
        std::cout << app.help();
    }
    return 0;
}
