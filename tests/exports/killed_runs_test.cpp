// An export run killed part-way (SIGKILL) leaves its export files as they were before it, or
// absent when there were none, and never a half line; the next run writes them whole and clears
// what the killed one left being written.

#include <csignal>

#include "export_processes.h"

namespace coopmod::exports::testing {
namespace {

struct KilledRunCase {
    ExportRun run;
    // Whether files of an earlier run stand when the killed run starts.
    bool earlier;
};

class KilledRuns : public ExportProcesses, public ::testing::WithParamInterface<KilledRunCase> {};

// What an earlier run left under each of the export files' names: other bytes than the run's,
// so that a file the killed run touched shows.
Files earlier_files(const Files& names) {
    Files out;
    for (const auto& [name, bytes] : names)
        out[name] = "earlier run|\r\n";
    return out;
}

TEST_P(KilledRuns, LeaveTheExportFilesAsTheyWereAndTheNextRunWritesThemWhole) {
    const KilledRunCase& c = GetParam();
    const Files complete = single_run(c.run);
    ASSERT_FALSE(complete.empty());
    const Files before = c.earlier ? earlier_files(complete) : Files{};
    for (const auto& [name, bytes] : before)
        std::ofstream(exports() / name, std::ios::binary) << bytes;

    auto run = start(c.run);
    ASSERT_EQ(run->receive(), kPaused);
    // Part-way: the run is writing its files, the names still hold what stood before.
    EXPECT_EQ(temporaries().size(), complete.size());
    run->kill();
    ASSERT_EQ(run->wait(), 128 + SIGKILL);

    EXPECT_EQ(differing(standing_exports(), before), std::vector<std::string>{});
    for (const auto& [name, bytes] : files_in(exports()))
        EXPECT_TRUE(is_temporary(name) || whole_lines(bytes)) << name;

    // The next run replaces them with whole files and removes the killed run's leftovers.
    {
        auto rt = make_runtime(root());
        run_export(*rt, c.run);
    }
    EXPECT_EQ(differing(standing_exports(), complete), std::vector<std::string>{});
    EXPECT_TRUE(temporaries().empty());
}

INSTANTIATE_TEST_SUITE_P(
    EveryExportProgram, KilledRuns,
    ::testing::Values(KilledRunCase{{.program = "FQMZT10A", .paused_routine = "OCLIA01"}, true},
                      KilledRunCase{{.program = "FQMZT10A", .paused_routine = "OCLIA01"}, false},
                      KilledRunCase{{.program = "FQMZT11A", .paused_routine = "OCLIA01"}, true},
                      KilledRunCase{{.program = "FQMZT11A", .paused_routine = "OCLIA01"}, false},
                      KilledRunCase{{.program = "FQMZT12A", .paused_routine = "OAHOA02"}, true},
                      KilledRunCase{{.program = "FQMZT12A", .paused_routine = "OAHOA02"}, false},
                      KilledRunCase{{.program = "FQMZT13A", .paused_routine = "OCLIA01"}, true},
                      KilledRunCase{{.program = "FQMZT13A", .paused_routine = "OCLIA01"}, false}),
    [](const ::testing::TestParamInfo<KilledRunCase>& info) {
        return info.param.run.program + (info.param.earlier ? "_OverAnEarlierFile" : "_First");
    });

}  // namespace
}  // namespace coopmod::exports::testing
