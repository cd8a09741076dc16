#pragma once
// Export runs in processes of their own on one demo installation, as staff members start them
// on one machine: each child builds its own runtime over the installation, and a pause in front
// of a record routine holds it part-way through its run until the test lets it go on (or kills
// it). The installation is made once per test suite; each test starts with empty export and
// work-file folders.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "abi/system.h"
#include "common/clock.h"
#include "common/context_area.h"
#include "demo/demo_generator.h"
#include "recman/child_process.h"
#include "runtime/runtime.h"
#include "suite/installation.h"
#include "suite/record_routine.h"
#include "suite/routine_table.h"
#include "suite/temp_root.h"

namespace coopmod::exports::testing {

namespace fs = std::filesystem;
using recman::testing::Child;

// Members of the demo cooperative: enough that every export's files outgrow the file handler's
// buffers, few enough that a run takes a fraction of a second.
inline constexpr std::size_t kDemoMembers = 300;
// The call of the paused routine at which a child stops, part-way through its run.
inline constexpr int kPauseAtCall = 40;
// What a paused child sends, and what lets it go on.
inline constexpr char kPaused = 'p';
inline constexpr char kGoOn = 'g';

// One run of an export program: its name, common area and, for the credit base export, its
// dates and the seven name fields it fills.
struct ExportRun {
    std::string program;
    std::string process_date = std::string(demo::kDemoDate);
    std::string user = "CAJERO01";
    std::string period_start = "20251101";
    std::string report_date = std::string(demo::kDemoDate);
    std::string due_date = std::string(demo::kDemoDate);
    // The routine a paused run stops in front of.
    std::string paused_routine;
};

// The widths of the credit base export's seven name fields.
inline const std::vector<std::size_t> kNameFieldWidths{34, 35, 35, 34, 34, 35, 35};

// Runs `run` on `rt`; the seven name fields of a credit base run come back in `names`.
inline std::int32_t run_export(runtime::Runtime& rt, const ExportRun& run,
                               std::vector<std::string>* names = nullptr) {
    common::ContextBuffer ctx;
    const common::ContextArea a = ctx.area();
    common::move_text(a.cooperative(), demo::kDemoCooperative);
    common::move_text(a.drive(), "C");
    common::move_text(a.error_flag(), "0");
    common::move_text(a.message_number(), "000000000");
    common::move_text(a.process_date(), run.process_date);
    common::move_text(a.second_date(), run.process_date);
    common::move_text(a.user_code(), run.user);
    common::move_text(a.currency_name(), "SOLES");
    std::string period_start = run.period_start, report_date = run.report_date,
                due_date = run.due_date;
    std::vector<std::string> fields;
    for (std::size_t w : kNameFieldWidths)
        fields.emplace_back(w, ' ');
    std::vector<runtime::Arg> args{ctx.bytes()};
    if (run.program == "FQMZT10A") {
        args.insert(args.end(), {runtime::Arg{period_start}, runtime::Arg{report_date},
                                 runtime::Arg{due_date}});
        for (std::string& f : fields)
            args.emplace_back(f);
    }
    const std::int32_t rc = rt.run(run.program, args);
    if (names != nullptr)
        *names = fields;
    return rc;
}

// Puts a pause in front of a record routine: at its `at`-th call the process tells the parent
// and waits for the word to go on; every call goes on to the real routine.
inline void pause_at(runtime::Runtime& rt, const std::string& routine, int at,
                     const Child::Channel& channel) {
    suite::RoutineConfig real = *suite::find_routine_config(routine);
    real.name = "REAL" + routine;
    suite::add_record_routine(rt, real);
    auto calls = std::make_shared<int>(0);
    rt.replace(routine, [=](runtime::Runtime& r, runtime::Args args) {
        if (++*calls == at) {
            channel.send(kPaused);
            channel.receive();
        }
        return r.call(real.name, args);
    });
}

// The files of a folder by name, with their bytes.
using Files = std::map<std::string, std::string>;

// The names of the files that are not the same in `a` and `b` (missing from one of them, or
// with other bytes): what a failed comparison shows, rather than the files' bytes.
inline std::vector<std::string> differing(const Files& a, const Files& b) {
    std::vector<std::string> out;
    for (const auto& [name, bytes] : a)
        if (!b.contains(name) || b.at(name) != bytes)
            out.push_back(name);
    for (const auto& [name, bytes] : b)
        if (!a.contains(name))
            out.push_back(name);
    return out;
}

class ExportProcesses : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        installation_ = new suite::testing::TempRoot;
        auto rt = make_runtime(root());
        suite::init_installation(*rt);
        demo::write_demo_data(rt->paths(), demo::DemoOptions{kDemoMembers, 1});
    }
    static void TearDownTestSuite() {
        single_runs_.clear();
        delete installation_;
        installation_ = nullptr;
    }
    // Empty export and work-file folders. No runtime of the test process stays open across a
    // fork (the record manager's files must not be open in a parent that forks).
    void SetUp() override {
        for (const fs::path& folder : {exports(), temp()}) {
            fs::remove_all(folder);
            fs::create_directories(folder);
        }
    }

    static const fs::path& root() { return installation_->path(); }
    static fs::path exports() { return root() / "C" / "kelu" / "exportar"; }
    static fs::path temp() { return root() / "C" / "kelu" / "sistemas" / "temp"; }

    // The files of a folder by name, with their bytes.
    static Files files_in(const fs::path& folder) {
        Files out;
        for (const auto& entry : fs::directory_iterator(folder)) {
            std::ifstream in(entry.path(), std::ios::binary);
            std::stringstream s;
            s << in.rdbuf();
            out[entry.path().filename().string()] = s.str();
        }
        return out;
    }
    // The export files standing, temporaries of files being written left out.
    static Files standing_exports() {
        Files out = files_in(exports());
        std::erase_if(out, [](const auto& f) { return is_temporary(f.first); });
        return out;
    }
    // The temporaries in the export folder: names of files being written.
    static std::vector<std::string> temporaries() {
        std::vector<std::string> out;
        for (const auto& [name, bytes] : files_in(exports()))
            if (is_temporary(name))
                out.push_back(name);
        return out;
    }
    static bool is_temporary(const std::string& name) {
        return name.front() == '.' && name.ends_with(".tmp");
    }
    // True when every line of the file is whole: it is empty or ends in CR LF.
    static bool whole_lines(const std::string& bytes) {
        return bytes.empty() || bytes.ends_with("\r\n");
    }

    // The export files one complete run writes, run in this process on an empty export folder
    // (once per test suite for each run; the installation stays the same across its tests).
    Files single_run(const ExportRun& run, std::vector<std::string>* names = nullptr) {
        const std::string key = run.program + run.process_date + run.user + run.period_start +
                                run.report_date + run.due_date;
        auto done = single_runs_.find(key);
        if (done == single_runs_.end()) {
            SingleRun result;
            {
                auto rt = make_runtime(root());
                run_export(*rt, run, &result.names);
            }
            result.files = standing_exports();
            SetUp();
            done = single_runs_.emplace(key, std::move(result)).first;
        }
        if (names != nullptr)
            *names = done->second.names;
        return done->second.files;
    }

    // A child process that runs `run` and pauses at kPauseAtCall of its paused routine, its
    // clock standing still when `still_clock`. Its exit code is 0 when the run returned and the
    // name fields (for the credit base) are `names`.
    static std::unique_ptr<Child> start(const ExportRun& run, bool still_clock = false,
                                        const std::vector<std::string>* names = nullptr) {
        return std::make_unique<Child>([run, still_clock, names](const Child::Channel& ch) {
            auto rt = make_runtime(root());
            if (still_clock)
                rt->set_clock(standing_clock());
            pause_at(*rt, run.paused_routine, kPauseAtCall, ch);
            std::vector<std::string> filled;
            run_export(*rt, run, &filled);
            return names == nullptr || filled == *names ? 0 : 3;
        });
    }

    // A clock that stands still at one time of day, as two runs started in the same hundredth
    // of a second read it.
    static std::unique_ptr<common::Clock> standing_clock() {
        auto clock = std::make_unique<common::FixedClock>(std::string(demo::kDemoDate), "10300000");
        clock->set_advance(false);
        return clock;
    }

  private:
    // What a single run wrote: its export files and the name fields it filled.
    struct SingleRun {
        Files files;
        std::vector<std::string> names;
    };

    static inline suite::testing::TempRoot* installation_ = nullptr;
    static inline std::map<std::string, SingleRun> single_runs_;
};

}  // namespace coopmod::exports::testing
