#pragma once
// The names each folder holds, by their letters in capitals, so that an open of a name written
// in another letter case finds the file without reading the folder again. A folder's names are
// kept only while the folder is unchanged: same device and inode, same modification and change
// times, same size and link count. A listing is trusted only when the folder's last change was
// already older than the filesystem's timestamp step when it was read; a change made within the
// same step as the last one could otherwise leave the times as they were. Folders on network and
// cluster filesystems, whose times come from other machines' clocks, are read every time.

#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>

namespace coopmod::runtime {

class FolderSpellings {
  public:
    // Nanoseconds since the epoch on the clock the filesystem stamps its changes with.
    using Clock = std::function<std::int64_t()>;

    // More folders than a run of the module opens files in; past it the kept names start afresh.
    static constexpr std::size_t kMaxFolders = 256;

    // Spellings checked against `clock` (the system's real-time clock by default).
    explicit FolderSpellings(Clock clock = {});

    // `name` as `folder` holds it: the name itself when a file of exactly that name exists or
    // none differs from it only in letter case, else the first such name the folder lists.
    std::string spelling(const std::string& folder, const std::string& name);

    // The same for a `name` that `folder` does not hold exactly, with `folder_status` the status
    // of `folder` read just before (as stat gives it), so that it is not read again.
    std::string spelling_of_missing(const std::string& folder, const std::string& name,
                                    const struct stat& folder_status);

    // How many folders' names are kept now.
    std::size_t kept_folders() const { return folders_.size(); }

  private:
    struct Stamp {
        std::uint64_t device = 0, inode = 0;
        std::int64_t modified = 0, changed = 0;
        // Some filesystems also count a folder's names in its size, or its subfolders in its
        // links: a change within one timestamp step then still shows.
        std::int64_t size = 0;
        std::uint64_t links = 0;
        bool operator==(const Stamp&) const = default;
    };
    struct Listing {
        Stamp stamp;
        std::unordered_map<std::string, std::string> by_capitals;
    };
    // The answer from the folder's kept names when its status says it is unchanged, else from a
    // fresh read; `folder_status` nothing when the folder's status could not be read.
    std::string listed_spelling(const std::string& dir, const std::string& name,
                                const struct stat* folder_status);

    Clock clock_;
    std::unordered_map<std::string, Listing> folders_;
};

}  // namespace coopmod::runtime
