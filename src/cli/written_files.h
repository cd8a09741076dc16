#pragma once
// The export files a run wrote: the files of the export folder that are new or changed since a
// look taken before the run, those still being written under a temporary name left out.

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <map>
#include <vector>

namespace coopmod::cli {

class WrittenFiles {
  public:
    // Looks at the folder's files as they stand before the run.
    explicit WrittenFiles(std::filesystem::path folder);

    // The files that appeared or changed since, by name.
    std::vector<std::filesystem::path> since() const;

    // A file of the run's: the name it has or takes at its close, and the file that holds its
    // bytes now (the same, or its temporary while this process still writes it).
    struct Growing {
        std::filesystem::path name;
        std::filesystem::path bytes;
    };
    // The files written since and those this process is writing, by name: what a run's
    // progress counts while its files are still open.
    std::vector<Growing> growing() const;

    // Prints one line per file written: its path and its number of lines.
    void print(std::ostream& out) const;

  private:
    struct Stamp {
        std::filesystem::file_time_type time;
        std::uintmax_t size;
        bool operator==(const Stamp&) const = default;
    };
    std::map<std::filesystem::path, Stamp> look() const;

    std::filesystem::path folder_;
    std::map<std::filesystem::path, Stamp> before_;
};

}  // namespace coopmod::cli
