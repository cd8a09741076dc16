/*
 * Makes an installation from the command line. Parsing fills a shared string with the root folder,
 * then the callback passes it to run_init, which builds a runtime there, sets the installation up
 * and lists what was created. A standard exception on the way becomes an error line and result 1.
 */
#include "cli/init_command.h"

#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

#include "abi/system.h"
#include "suite/installation.h"

namespace coopmod::cli {

namespace {

int run_init(const std::filesystem::path& root) {
    try {
        auto rt = make_runtime(root);
        const suite::InstallationReport report = suite::init_installation(*rt);
        std::cout << "installation at " << root.string() << "\n";
        for (const std::string& file : report.created_files)
            std::cout << "created " << file << "\n";
        std::cout << report.catalog_entries_added << " catalog entries added\n";
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "coopmod init: " << root.string() << ": " << e.what() << "\n";
        return 1;
    }
}

}  // namespace

void add_init_command(CLI::App& app, int& exit_code) {
    CLI::App* init =
        app.add_subcommand("init", "make a new installation: folders, file catalog, usage log");
    // CLI11 writes to this string during parsing, after this function has returned; the callback's
    // copy of the pointer keeps it alive.
    auto root = std::make_shared<std::string>(default_root().string());
    init->add_option("--root", *root,
                     "installation folder (default: COOPMOD_ROOT or ./coopmod-root)");
    init->callback([root, &exit_code] { exit_code = run_init(*root); });
}

}  // namespace coopmod::cli
