/*
 * Answers two file requests made by program name: each maps the given Windows name to a path, acts
 * on it and writes a two-character status into the caller's result field. The return code is 0
 * whichever status is given, so a caller must read the result to learn what happened.
 */
#include "suite/file_services.h"

#include <filesystem>

#include "filehandler/file_status.h"

namespace coopmod::suite {

namespace {

using runtime::Args;
namespace status = filehandler::file_status;

constexpr std::size_t kFileNameWidth = 44;
// Remove also takes shorter name fields (the loan-provision export's 42-character work-file name);
// the name is whatever the field holds, without its blank padding.
constexpr std::size_t kShortestRemoveName = 1;
constexpr std::size_t kResultWidth = 2;

// Files the record manager keeps beside a keyed file while it is in use.
constexpr const char* kJournalSuffixes[] = {"-wal", "-shm", "-journal"};

class Exist : public runtime::Program {
  public:
    void run(runtime::Runtime& rt, Args args) override {
        const auto name = param(args, 0, kFileNameWidth, "EXIST");
        const auto result = param(args, 1, kResultWidth, "EXIST");
        const auto path = rt.paths().map(common::view(name));
        // Taking an error code keeps file system errors from throwing. A folder, or a path that
        // cannot be examined, is answered like a missing file.
        std::error_code ec;
        if (!path)
            common::move_text(result, status::kInvalidName);
        else if (std::filesystem::is_regular_file(*path, ec))
            common::move_text(result, status::kDone);
        else
            common::move_text(result, status::kFileMissing);
        set_return_code(0);
    }
};

class Remove : public runtime::Program {
  public:
    void run(runtime::Runtime& rt, Args args) override {
        // Called for its check alone; the name used is the whole of args[0], at whatever length
        // the caller passed.
        param(args, 0, kShortestRemoveName, "REMOVE");
        const runtime::Arg name = args[0];
        const auto result = param(args, 1, kResultWidth, "REMOVE");
        set_return_code(0);
        const auto path = rt.paths().map(common::view(name));
        if (!path) {
            common::move_text(result, status::kInvalidName);
            return;
        }
        std::error_code ec;
        // Kept apart because the loop below reuses ec, and the journals' outcome must not alter
        // the answer.
        const bool removed = std::filesystem::remove(*path, ec);
        for (const char* suffix : kJournalSuffixes) {
            std::filesystem::path journal = *path;
            // += appends without a separator: "X.DAT" becomes "X.DAT-wal". Journals are removed
            // even when the main file was already gone.
            journal += suffix;
            std::filesystem::remove(journal, ec);
        }
        common::move_text(result, removed ? status::kDone : status::kFileMissing);
    }
};

}  // namespace

void add_file_services(runtime::Runtime& rt) {
    rt.add("EXIST", runtime::Runtime::Factory{[] { return std::make_unique<Exist>(); }});
    rt.add("REMOVE", runtime::Runtime::Factory{[] { return std::make_unique<Remove>(); }});
}

}  // namespace coopmod::suite
