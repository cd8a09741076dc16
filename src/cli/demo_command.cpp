#include "cli/demo_command.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "abi/system.h"
#include "cli/context_options.h"
#include "cli/credit_base_arguments.h"
#include "cli/export_progress.h"
#include "cli/progress_meter.h"
#include "cli/run_outcome.h"
#include "cli/written_files.h"
#include "common/context_area.h"
#include "demo/demo_generator.h"
#include "exports/export_names.h"
#include "suite/installation.h"
#include "suite/report_log.h"

namespace coopmod::cli {

namespace {

namespace fs = std::filesystem;

// Left in the folders the demo makes, so that a later demo may make them again; a folder
// without it is never emptied.
constexpr std::string_view kDemoMark = ".coopmod-demo";

// The export programs in the order the demo runs them; those not built into this module are
// passed over. All but the credit base export take the common area as their only argument.
constexpr std::array<std::string_view, 4> kExportPrograms{"FQMZT10A", "FQMZT11A", "FQMZT12A",
                                                          "FQMZT13A"};

struct DemoCommandOptions {
    std::string root = default_root().string();
    std::size_t members = demo::DemoOptions{}.members;
    std::uint64_t seed = demo::DemoOptions{}.seed;
};

// Carries a reason without the folder name, which run_demo adds when printing. It does not derive
// from std::exception, so it needs its own catch clause.
struct DemoError {
    std::string text;
};

// Makes `root` an empty folder: new, or made by an earlier demo.
void clear_root(const fs::path& root) {
    // The error_code overloads keep file system failures from throwing; the existence test at the
    // end is what reports a folder that could not be made or written.
    std::error_code ec;
    if (fs::exists(root, ec)) {
        if (!fs::is_directory(root, ec))
            throw DemoError{"it is not a folder"};
        // An existing empty folder is accepted without the mark; one with contents must carry it,
        // or nothing in it is touched.
        const bool empty = fs::is_empty(root, ec);
        if (!empty && !fs::exists(root / kDemoMark, ec))
            throw DemoError{"it holds files that no demo made; give an empty or new --root"};
        // This removes the old mark along with the rest, which is why it is written again below.
        for (fs::directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec))
            fs::remove_all(it->path(), ec);
    }
    fs::create_directories(root, ec);
    std::ofstream(root / kDemoMark) << "made by coopmod demo\n";
    if (!fs::exists(root / kDemoMark, ec))
        throw DemoError{"the folder cannot be written"};
}

int run_demo(const DemoCommandOptions& o) {
    const fs::path root = o.root;
    try {
        clear_root(root);
        auto rt = make_runtime(root);
        suite::init_installation(*rt);
        demo::DemoReport data;
        {
            ProgressMeter meter;
            demo::DemoProgress progress;
            if (meter.shown())
                progress = [&meter, &o](std::size_t records) {
                    if (meter.due())
                        meter.update("the data of " + std::to_string(o.members) +
                                     " members: " + std::to_string(records) + " records made");
                };
            data =
                demo::write_demo_data(rt->paths(), demo::DemoOptions{o.members, o.seed}, progress);
        }
        std::cout << "installation at " << root.string() << "\n";
        for (const auto& [routine, count] : data.written)
            std::cout << routine << ": " << count << " records\n";

        ContextOptions context;
        context.cooperative = std::string(demo::kDemoCooperative);
        context.process_date = std::string(demo::kDemoDate);
        const auto folder = rt->paths().map(exports::export_name(context.drive[0], ""));
        const WrittenFiles written(folder.value_or(std::filesystem::path{}));
        int outcome = kNormalEnd;
        for (std::string_view program : kExportPrograms) {
            if (!rt->has(program))
                continue;
            common::ContextBuffer buffer;
            fill_context(context, context.process_date, buffer.area());
            std::vector<runtime::Arg> args{buffer.bytes()};
            CreditBaseArguments credit_base(context.process_date);
            if (program == kCreditBaseExport)
                credit_base.append_to(args);
            const std::size_t reported = suite::reported_troubles(*rt).size();
            const ProgramEnd end =
                call_with_progress(*rt, program, args, folder.value_or(std::filesystem::path{}));
            const auto troubles =
                std::span<const suite::RunTrouble>(suite::reported_troubles(*rt)).subspan(reported);
            outcome = std::max(
                outcome, run_outcome(std::cerr, "coopmod demo: " + std::string(program) + ": ",
                                     troubles, end.ended));
        }
        written.print(std::cout);
        return outcome;
    } catch (const DemoError& e) {
        std::cerr << "coopmod demo: " << root.string() << ": " << e.text << "\n";
    } catch (const std::exception& e) {
        std::cerr << "coopmod demo: " << root.string() << ": " << e.what() << "\n";
    }
    return kNotRun;
}

}  // namespace

void add_demo_command(CLI::App& app, int& exit_code) {
    CLI::App* demo = app.add_subcommand(
        "demo", "make an installation with a synthetic cooperative and run the exports on it");
    // Shared ownership keeps the options alive after this function returns, since parsing fills
    // them and the callback reads them later. The exit code is captured by reference, so the
    // caller's variable must still exist then.
    auto options = std::make_shared<DemoCommandOptions>();
    demo->add_option("--root", options->root,
                     "installation folder, new or made by an earlier demo (default: COOPMOD_ROOT "
                     "or ./coopmod-root)");
    demo->add_option("--members", options->members, "number of members (default 300)")
        ->check(CLI::Range(std::size_t{1}, std::size_t{99999999}));
    demo->add_option("--seed", options->seed, "seed of the synthetic data (default 1)");
    demo->callback([options, &exit_code] { exit_code = run_demo(*options); });
}

}  // namespace coopmod::cli
