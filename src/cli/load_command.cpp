#include "cli/load_command.h"

#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

#include "abi/system.h"
#include "cli/progress_meter.h"
#include "loader/loader.h"

namespace coopmod::cli {

namespace {

struct LoadOptions {
    std::string file;
    std::string root = default_root().string();
};

int run_load(const LoadOptions& o) {
    try {
        auto rt = make_runtime(o.root);
        ProgressMeter meter;
        loader::LoadProgress progress;
        if (meter.shown())
            progress = [&meter](std::size_t records) {
                if (meter.due())
                    meter.update(std::to_string(records) + " records loaded");
            };
        const loader::LoadResult result = loader::load_file(*rt, o.file, progress);
        meter.clear();
        if (!result.ok) {
            std::cerr << "coopmod load: " << o.file << ": " << result.error << "\n";
            return 1;
        }
        for (const loader::LoadedRoutine& r : result.loaded) {
            std::cout << r.routine << ": " << r.records << " records loaded";
            if (r.already_present > 0)
                std::cout << " (" << r.already_present << " of them already in the installation)";
            std::cout << "\n";
        }
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "coopmod load: " << o.file << ": " << e.what() << "\n";
        return 1;
    }
}

}  // namespace

void add_load_command(CLI::App& app, int& exit_code) {
    CLI::App* load = app.add_subcommand(
        "load", "load records given by field name (JSON) into the suite's record files");
    auto options = std::make_shared<LoadOptions>();
    // The existence check belongs to parsing, so a path that names no file stops there and
    // run_load is not called.
    load->add_option("file", options->file, "JSON file of records by routine")
        ->required()
        ->check(CLI::ExistingFile);
    load->add_option("--root", options->root,
                     "installation folder (default: COOPMOD_ROOT or ./coopmod-root)");
    load->callback([options, &exit_code] { exit_code = run_load(*options); });
}

}  // namespace coopmod::cli
