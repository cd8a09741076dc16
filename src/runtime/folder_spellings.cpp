#include "runtime/folder_spellings.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

#include "common/text.h"

namespace coopmod::runtime {

namespace {

// How much older than the moment of reading a folder's last change must be for the listing to
// be kept. A change time with a part below a millisecond comes from a filesystem that stamps
// changes from the kernel's clock tick (10 ms at most); any other may keep whole seconds or, as
// FAT does, even seconds.
constexpr std::int64_t kFineStepMargin = 50'000'000;
constexpr std::int64_t kCoarseStepMargin = 3'000'000'000;
constexpr std::int64_t kNanosPerMilli = 1'000'000;
constexpr std::int64_t kNanosPerSecond = 1'000'000'000;

// Filesystem types (statfs) whose times come from a server or from other machines sharing the
// disk: NFS, SMB, CIFS, SMB2, FUSE, 9P, Ceph, AFS (two kinds), Coda, GPFS, Lustre, OCFS2, GFS2,
// VirtualBox shared folders.
constexpr std::array<unsigned long, 15> kNetworkFilesystems{
    0x6969,     0x517B,     0xFF534D42, 0xFE534D42, 0x65735546, 0x01021997, 0x00C36400, 0x5346414F,
    0x6B414653, 0x73757245, 0x47504653, 0x0BD00BD0, 0x7461636F, 0x01161970, 0x786F4256};

std::int64_t nanos(const timespec& t) {
    return static_cast<std::int64_t>(t.tv_sec) * kNanosPerSecond + t.tv_nsec;
}

std::int64_t real_time_now() {
    timespec t{};
    ::clock_gettime(CLOCK_REALTIME, &t);
    return nanos(t);
}

std::string capitals(std::string_view name) {
    std::string s(name);
    for (char& c : s)
        c = common::upper(c);
    return s;
}

bool on_network_filesystem(int fd) {
    struct statfs fs {};
    if (::fstatfs(fd, &fs) != 0)
        return true;
    const auto type = static_cast<unsigned long>(fs.f_type) & 0xFFFFFFFFUL;
    return std::find(kNetworkFilesystems.begin(), kNetworkFilesystems.end(), type) !=
           kNetworkFilesystems.end();
}

}  // namespace

FolderSpellings::FolderSpellings(Clock clock)
    : clock_(clock ? std::move(clock) : Clock{real_time_now}) {}

std::string FolderSpellings::spelling(const std::string& folder, const std::string& name) {
    const std::string dir = folder.empty() ? std::string(".") : folder;
    struct stat st {};
    if (::stat((dir + "/" + name).c_str(), &st) == 0)
        return name;
    // The folder's status tells only whether its kept names still hold.
    const bool have_status = folders_.count(dir) != 0 && ::stat(dir.c_str(), &st) == 0;
    return listed_spelling(dir, name, have_status ? &st : nullptr);
}

std::string FolderSpellings::spelling_of_missing(const std::string& folder, const std::string& name,
                                                 const struct stat& folder_status) {
    return listed_spelling(folder.empty() ? std::string(".") : folder, name, &folder_status);
}

std::string FolderSpellings::listed_spelling(const std::string& dir, const std::string& name,
                                             const struct stat* folder_status) {
    struct stat st {};
    const auto stamp_of = [](const struct stat& s) {
        return Stamp{static_cast<std::uint64_t>(s.st_dev),
                     static_cast<std::uint64_t>(s.st_ino),
                     nanos(s.st_mtim),
                     nanos(s.st_ctim),
                     static_cast<std::int64_t>(s.st_size),
                     static_cast<std::uint64_t>(s.st_nlink)};
    };
    const auto answer = [key = capitals(name), &name](const Listing& listing) {
        const auto found = listing.by_capitals.find(key);
        return found == listing.by_capitals.end() ? name : found->second;
    };
    const auto kept = folders_.find(dir);
    if (kept != folders_.end() && folder_status != nullptr &&
        stamp_of(*folder_status) == kept->second.stamp)
        return answer(kept->second);
    if (kept != folders_.end())
        folders_.erase(kept);

    // The clock is read before the folder, so a change after the read is stamped later than it.
    const std::int64_t now = clock_();
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return name;
    Listing listing;
    bool keep = ::fstat(fd, &st) == 0 && !on_network_filesystem(fd);
    listing.stamp = stamp_of(st);
    DIR* d = ::fdopendir(fd);
    if (d == nullptr) {
        ::close(fd);
        return name;
    }
    for (;;) {
        errno = 0;
        const dirent* e = ::readdir(d);
        if (e == nullptr) {
            keep = keep && errno == 0;
            break;
        }
        if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0)
            continue;
        // The first of several names that differ only in letter case is the one answered.
        listing.by_capitals.try_emplace(capitals(e->d_name), e->d_name);
    }
    ::closedir(d);

    const std::int64_t last_change = std::max(listing.stamp.modified, listing.stamp.changed);
    const std::int64_t margin =
        listing.stamp.changed % kNanosPerMilli != 0 ? kFineStepMargin : kCoarseStepMargin;
    std::string found = answer(listing);
    if (keep && last_change < now - margin) {
        if (folders_.size() >= kMaxFolders)
            folders_.clear();
        folders_.emplace(dir, std::move(listing));
    }
    return found;
}

}  // namespace coopmod::runtime
