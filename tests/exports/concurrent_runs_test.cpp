// Two runs of one export program at the same time on one installation: each keeps its own work
// files, each writes its files whole, and the files that stand are whole files of one run.

#include "export_processes.h"

namespace coopmod::exports::testing {
namespace {

class ConcurrentRuns : public ExportProcesses {
  protected:
    // The work files in the work-file folder (the record manager's journals of an indexed one
    // left out).
    static std::vector<std::string> work_files() {
        std::vector<std::string> out;
        for (const auto& [name, bytes] : files_in(temp()))
            if (!name.ends_with("-wal") && !name.ends_with("-shm"))
                out.push_back(name);
        return out;
    }
};

// The evaluation on two process dates, so that the two runs select other loans and write other
// lines: a line of one run in the other's file shows. Both runs read one hundredth of a second
// from the clock, so that the time in their work files' names is the same.
const ExportRun kEvaluationNow{.program = "FQMZT11A", .paused_routine = "OCLIA01"};
const ExportRun kEvaluationEarlier{
    .program = "FQMZT11A", .process_date = "20250930", .paused_routine = "OCLIA01"};

TEST_F(ConcurrentRuns, TwoEvaluationsAtOnceEachWriteTheFileOfASingleRun) {
    const Files now = single_run(kEvaluationNow);
    const Files earlier = single_run(kEvaluationEarlier);
    ASSERT_EQ(now.size(), 1u);
    ASSERT_FALSE(differing(now, earlier).empty());

    // Both runs are held part-way through their loans, and then go on one after the other:
    // the second finishes while the first has its files open, the first while the second does.
    for (const bool first_finishes_first : {true, false}) {
        SetUp();
        auto first = start(kEvaluationNow, true);
        auto second = start(kEvaluationEarlier, true);
        ASSERT_EQ(first->receive(), kPaused);
        ASSERT_EQ(second->receive(), kPaused);
        // Each has a work file of its own and writes its export file under a name of its own,
        // while the export folder holds no file of either yet.
        EXPECT_EQ(work_files().size(), 2u);
        EXPECT_EQ(temporaries().size(), 2u);
        EXPECT_TRUE(standing_exports().empty());

        Child& a = first_finishes_first ? *first : *second;
        Child& b = first_finishes_first ? *second : *first;
        a.send(kGoOn);
        EXPECT_EQ(a.wait(), 0);
        EXPECT_EQ(differing(standing_exports(), first_finishes_first ? now : earlier),
                  std::vector<std::string>{});
        EXPECT_EQ(work_files().size(), 1u);
        b.send(kGoOn);
        EXPECT_EQ(b.wait(), 0);
        EXPECT_EQ(differing(standing_exports(), first_finishes_first ? earlier : now),
                  std::vector<std::string>{});
        EXPECT_TRUE(temporaries().empty());
        EXPECT_TRUE(work_files().empty());
    }
}

TEST_F(ConcurrentRuns, TwoEvaluationsGoingOnTogetherLeaveTheWholeFileOfOne) {
    const Files now = single_run(kEvaluationNow);
    const Files earlier = single_run(kEvaluationEarlier);
    auto first = start(kEvaluationNow, true);
    auto second = start(kEvaluationEarlier, true);
    ASSERT_EQ(first->receive(), kPaused);
    ASSERT_EQ(second->receive(), kPaused);
    EXPECT_EQ(work_files().size(), 2u);
    first->send(kGoOn);
    second->send(kGoOn);
    EXPECT_EQ(first->wait(), 0);
    EXPECT_EQ(second->wait(), 0);
    const Files standing = standing_exports();
    EXPECT_TRUE(differing(standing, now).empty() || differing(standing, earlier).empty());
    EXPECT_TRUE(temporaries().empty());
    EXPECT_TRUE(work_files().empty());
}

// The credit base export of one user twice, both runs reading the same hundredth of a second
// from the clock; the second over a longer period, so that it writes other lines.
const ExportRun kCreditBase{.program = "FQMZT10A", .paused_routine = "OCLIA01"};
const ExportRun kCreditBaseLongerPeriod{
    .program = "FQMZT10A", .period_start = "20250101", .paused_routine = "OCLIA01"};

TEST_F(ConcurrentRuns, TwoCreditBaseRunsOfOneUserInOneHundredthKeepTheirOwnWorkFiles) {
    std::vector<std::string> names, other_names;
    const Files base = single_run(kCreditBase, &names);
    const Files other = single_run(kCreditBaseLongerPeriod, &other_names);
    ASSERT_EQ(base.size(), 10u);
    ASSERT_EQ(names, other_names);
    ASSERT_FALSE(differing(base, other).empty());

    for (const bool first_finishes_first : {true, false}) {
        SetUp();
        auto first = start(kCreditBase, true, &names);
        auto second = start(kCreditBaseLongerPeriod, true, &names);
        ASSERT_EQ(first->receive(), kPaused);
        ASSERT_EQ(second->receive(), kPaused);
        // Six work files each, none shared; ten report files each being written.
        const std::vector<std::string> work = work_files();
        EXPECT_EQ(work.size(), 12u);
        EXPECT_EQ(temporaries().size(), 20u);

        Child& a = first_finishes_first ? *first : *second;
        Child& b = first_finishes_first ? *second : *first;
        a.send(kGoOn);
        EXPECT_EQ(a.wait(), 0);
        EXPECT_EQ(differing(standing_exports(), first_finishes_first ? base : other),
                  std::vector<std::string>{});
        EXPECT_EQ(work_files().size(), 6u);
        b.send(kGoOn);
        EXPECT_EQ(b.wait(), 0);
        EXPECT_EQ(differing(standing_exports(), first_finishes_first ? other : base),
                  std::vector<std::string>{});
        EXPECT_TRUE(temporaries().empty());
        EXPECT_TRUE(work_files().empty());
    }
}

TEST_F(ConcurrentRuns, TwoCreditBaseRunsGoingOnTogetherLeaveEachFileWhole) {
    std::vector<std::string> names;
    const Files base = single_run(kCreditBase, &names);
    const Files other = single_run(kCreditBaseLongerPeriod);
    auto first = start(kCreditBase, true, &names);
    auto second = start(kCreditBaseLongerPeriod, true, &names);
    ASSERT_EQ(first->receive(), kPaused);
    ASSERT_EQ(second->receive(), kPaused);
    first->send(kGoOn);
    second->send(kGoOn);
    EXPECT_EQ(first->wait(), 0);
    EXPECT_EQ(second->wait(), 0);
    // Each of the sixteen files is one run's: the ten report files as that run wrote them, the
    // six work files gone.
    const Files standing = standing_exports();
    ASSERT_EQ(standing.size(), base.size());
    for (const auto& [name, bytes] : standing)
        EXPECT_TRUE(bytes == base.at(name) || bytes == other.at(name)) << name;
    EXPECT_TRUE(temporaries().empty());
    EXPECT_TRUE(work_files().empty());
}

}  // namespace
}  // namespace coopmod::exports::testing
