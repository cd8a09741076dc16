#pragma once
// Progress of an export run on standard error while it is a terminal: the lines written so far
// to the export file that grew last, and to all of them, taken from the export folder a few
// times a second by a thread of its own, which only reads the files the program writes.

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "cli/progress_meter.h"
#include "cli/written_files.h"
#include "runtime/runtime.h"

namespace coopmod::cli {

class ExportProgress {
  public:
    // Starts watching the export folder when standard error is a terminal.
    explicit ExportProgress(std::filesystem::path folder);
    // Shows the lines as they stand at the end, then takes the progress line away.
    ~ExportProgress();
    ExportProgress(const ExportProgress&) = delete;
    ExportProgress& operator=(const ExportProgress&) = delete;

  private:
    // One file's lines counted so far, up to `counted` bytes.
    struct Counted {
        std::uintmax_t counted = 0;
        std::uintmax_t lines = 0;
    };

    void watch();
    // Counts the lines added since the last look; the text to show, empty when none is written.
    std::string look();

    ProgressMeter meter_;
    WrittenFiles before_;
    std::map<std::filesystem::path, Counted> files_;
    // The file that grew last.
    std::filesystem::path last_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stop_ = false;
    std::thread thread_;
};

// How a call of a program ended: its return code when it returned, or the code the run was
// ended with.
struct ProgramEnd {
    std::int32_t return_code = 0;
    std::optional<std::int32_t> ended;
};

// Calls `program` with `args`, showing meanwhile the progress of the files it writes in the
// export folder `folder`.
ProgramEnd call_with_progress(runtime::Runtime& rt, std::string_view program, runtime::Args args,
                              const std::filesystem::path& folder);

}  // namespace coopmod::cli
