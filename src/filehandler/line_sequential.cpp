#include "filehandler/line_sequential.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>

#include "filehandler/file_status.h"

namespace coopmod::filehandler {

namespace {

constexpr char kEscape = '\0';
// Flipping this bit turns an escaped byte into a printable letter and back.
constexpr char kEscapeFlip = 0x40;
constexpr char kCtrlZ = 0x1A;
constexpr std::string_view kLineEnd = "\r\n";
// Bytes read from the host at a time.
constexpr std::size_t kReadAhead = 64 * 1024;

bool needs_escape(char c) {
    return c == kEscape || c == '\n' || c == '\r' || c == kCtrlZ;
}

std::string_view open_failure(int error, bool reading) {
    if (reading && error == ENOENT)
        return file_status::kFileMissing;
    if (error == EACCES || error == EPERM)
        return file_status::kModeNotAllowed;
    return file_status::kIoError;
}

// A temporary name: kTemporaryStart, the file's name, kOwnerStart, the writer's process id,
// kNumberStart, a number of that process, kTemporaryEnd.
constexpr char kTemporaryStart = '.';
constexpr char kOwnerStart = '.';
constexpr char kNumberStart = '-';
constexpr std::string_view kTemporaryEnd = ".tmp";
// Names tried before a create of a temporary gives up (each one taken by a file that exists).
constexpr int kTemporaryAttempts = 1000;
// The permission bits a replacement takes over from the file it replaces.
constexpr mode_t kPermissionBits = 07777;
// Permissions of a file made new, before the process's mask.
constexpr mode_t kNewFileMode = 0666;

std::filesystem::path temporary_name(const std::filesystem::path& name, pid_t owner,
                                     unsigned number) {
    std::string file(1, kTemporaryStart);
    file += name.filename().string();
    file += kOwnerStart;
    file += std::to_string(owner);
    file += kNumberStart;
    file += std::to_string(number);
    file += kTemporaryEnd;
    return name.parent_path() / file;
}

bool all_digits(std::string_view s) {
    return !s.empty() && s.find_first_not_of("0123456789") == std::string_view::npos;
}

// The writer's process id written in `owner_part`, the part of a temporary name between
// kOwnerStart and kTemporaryEnd ("pid-n"), else 0.
pid_t owner_in(std::string_view owner_part) {
    const std::size_t dash = owner_part.find(kNumberStart);
    if (dash == std::string_view::npos || !all_digits(owner_part.substr(0, dash)) ||
        !all_digits(owner_part.substr(dash + 1)))
        return 0;
    pid_t owner = 0;
    const auto [end, error] = std::from_chars(owner_part.data(), owner_part.data() + dash, owner);
    return error == std::errc{} ? owner : 0;
}

// What a temporary name holds: the name of the file written and its writer's process id; an
// owner of 0 when `entry` is no temporary name.
struct TemporaryParts {
    std::string_view file;
    pid_t owner = 0;
};

TemporaryParts temporary_parts(std::string_view entry) {
    if (entry.size() < 1 + kTemporaryEnd.size() || entry.front() != kTemporaryStart ||
        !entry.ends_with(kTemporaryEnd))
        return {};
    entry.remove_prefix(1);
    entry.remove_suffix(kTemporaryEnd.size());
    // The owner's part holds no kOwnerStart, so the last one starts it.
    const std::size_t owner_start = entry.rfind(kOwnerStart);
    if (owner_start == std::string_view::npos || owner_start == 0)
        return {};
    return {entry.substr(0, owner_start), owner_in(entry.substr(owner_start + 1))};
}

// The writer's process id when `entry` is a temporary name of the file `file` (its name
// compared without regard to letter case, as the installation's names are), else 0.
pid_t temporary_owner(std::string_view entry, std::string_view file) {
    const TemporaryParts parts = temporary_parts(entry);
    return parts.owner > 0 && common::equal_ignoring_case(parts.file, file) ? parts.owner : 0;
}

bool process_exists(pid_t pid) {
    return ::kill(pid, 0) == 0 || errno == EPERM;
}

// Removes a temporary whose writer is gone: its process has ended (or is this one, which writes
// no file it does not hold) and nobody holds its lock. A live writer's file is never touched.
void remove_if_abandoned(const std::filesystem::path& temporary, pid_t owner) {
    if (owner != ::getpid() && process_exists(owner))
        return;
    const int fd = ::open(temporary.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0)
        return;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
        ::unlink(temporary.c_str());
    ::close(fd);
}

void remove_abandoned_temporaries(const std::filesystem::path& name) {
    const std::string file = name.filename().string();
    std::error_code ec;
    for (std::filesystem::directory_iterator it(name.parent_path(), ec), end; !ec && it != end;
         it.increment(ec)) {
        const pid_t owner = temporary_owner(it->path().filename().string(), file);
        if (owner > 0)
            remove_if_abandoned(it->path(), owner);
    }
}

// True while the open file `fd` is still the one named `path`.
bool still_named(int fd, const std::filesystem::path& path) {
    struct stat open_file, named;
    return ::fstat(fd, &open_file) == 0 && ::stat(path.c_str(), &named) == 0 &&
           open_file.st_dev == named.st_dev && open_file.st_ino == named.st_ino;
}

// Creates a new temporary of `name`, locked for as long as it is open; its descriptor, or -1
// with errno set.
int create_temporary(const std::filesystem::path& name, std::filesystem::path& temporary) {
    // Numbers go on across the files of the process, so that two files being written under one
    // name in one process never share a temporary.
    static unsigned next_number = 0;
    for (int attempt = 0; attempt < kTemporaryAttempts; ++attempt) {
        temporary = temporary_name(name, ::getpid(), ++next_number);
        const int fd =
            ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kNewFileMode);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return -1;
        }
        // Another run may have taken the new file for an abandoned one before the lock was
        // held, and removed it: then take another name.
        const bool taken = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
        if (!taken && still_named(fd, temporary))
            return fd;
        ::close(fd);
    }
    errno = EEXIST;
    return -1;
}

}  // namespace

void encode_line(std::string_view record, std::string& out) {
    const std::size_t last = record.find_last_not_of(' ');
    // A blank record has no last byte to find and becomes an empty line. The bytes 41 0A 20 become
    // 41 00 4A 0D 0A: the space is dropped and the LF escaped.
    const std::size_t n = last == std::string_view::npos ? 0 : last + 1;
    out.reserve(out.size() + n + kLineEnd.size());
    for (std::size_t i = 0; i < n; ++i) {
        const char c = record[i];
        if (needs_escape(c)) {
            out += kEscape;
            out += static_cast<char>(c ^ kEscapeFlip);
        } else {
            out += c;
        }
    }
    out += kLineEnd;
}

bool decode_line(std::string_view line, common::Field record) {
    std::size_t j = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        char c = line[i];
        // A NUL that escapes nothing (a file written elsewhere) is taken as it is.
        if (c == kEscape && i + 1 < line.size() &&
            needs_escape(static_cast<char>(line[i + 1] ^ kEscapeFlip))) {
            c = static_cast<char>(line[++i] ^ kEscapeFlip);
        }
        // Tested before storing, so a line that exactly fills the record passes and one byte more
        // fails: "ABCD" into three bytes leaves "ABC". An escape pair counts as one byte.
        if (j == record.size())
            return false;
        record[j++] = c;
    }
    common::fill(record.subspan(j), ' ');
    return true;
}

bool is_temporary_name(std::string_view file) {
    return temporary_parts(file).owner > 0;
}

std::string_view own_temporary_target(std::string_view entry) {
    const TemporaryParts parts = temporary_parts(entry);
    return parts.owner == ::getpid() ? parts.file : std::string_view{};
}

std::string_view create_new_file(const std::filesystem::path& path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kNewFileMode);
    if (fd < 0)
        return errno == EEXIST ? file_status::kNameInUse : open_failure(errno, false);
    ::close(fd);
    return file_status::kDone;
}

std::unique_ptr<LineSequentialFile> LineSequentialFile::open_input(
    const std::filesystem::path& path, std::string_view& status) {
    std::error_code ec;
    // On POSIX hosts opening a directory for reading can succeed, so it is caught here.
    if (std::filesystem::is_directory(path, ec)) {
        status = file_status::kIoError;
        return nullptr;
    }
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) {
        status = open_failure(errno, true);
        return nullptr;
    }
    status = file_status::kDone;
    return std::unique_ptr<LineSequentialFile>(new LineSequentialFile(f));
}

std::unique_ptr<LineSequentialFile> LineSequentialFile::open_output(
    const std::filesystem::path& path, std::string_view& status) {
    std::filesystem::path name = path;
    struct stat earlier;
    const bool replaces = ::stat(path.c_str(), &earlier) == 0;
    if (replaces) {
        if (S_ISDIR(earlier.st_mode)) {
            status = file_status::kIoError;
            return nullptr;
        }
        // A file the host would not let this run write stays as it is.
        if (::access(path.c_str(), W_OK) != 0) {
            status = open_failure(errno, false);
            return nullptr;
        }
        // A link is written through: the file it leads to is the one replaced.
        std::error_code ec;
        if (std::filesystem::is_symlink(path, ec))
            name = std::filesystem::canonical(path, ec);
        if (ec)
            name = path;
    }
    remove_abandoned_temporaries(name);
    std::filesystem::path temporary;
    const int fd = create_temporary(name, temporary);
    if (fd < 0) {
        status = open_failure(errno, false);
        return nullptr;
    }
    if (replaces)
        ::fchmod(fd, earlier.st_mode & kPermissionBits);
    std::FILE* f = ::fdopen(fd, "wb");
    if (f == nullptr) {
        status = open_failure(errno, false);
        ::unlink(temporary.c_str());
        ::close(fd);
        return nullptr;
    }
    status = file_status::kDone;
    std::unique_ptr<LineSequentialFile> file(new LineSequentialFile(f));
    file->name_ = std::move(name);
    file->temporary_ = std::move(temporary);
    return file;
}

LineSequentialFile::~LineSequentialFile() {
    if (file_ != nullptr)
        close();
}

std::string_view LineSequentialFile::write(common::ConstField record) {
    line_.clear();
    encode_line(common::view(record), line_);
    if (std::fwrite(line_.data(), 1, line_.size(), file_) != line_.size()) {
        failed_ = true;
        return file_status::kIoError;
    }
    return file_status::kDone;
}

bool LineSequentialFile::refill() {
    buffer_.resize(kReadAhead);
    const std::size_t n = std::fread(buffer_.data(), 1, buffer_.size(), file_);
    buffer_.resize(n);
    next_ = 0;
    if (n == 0 && std::ferror(file_))
        failed_ = true;
    return n != 0;
}

std::string_view LineSequentialFile::read_next(common::Field record) {
    if (ended_)
        return file_status::kNoNextRecord;
    line_.clear();
    bool ended_by_lf = false;
    while (!ended_by_lf) {
        if (next_ == buffer_.size() && !refill())
            break;
        const char* begin = buffer_.data() + next_;
        const std::size_t avail = buffer_.size() - next_;
        const void* lf = std::memchr(begin, '\n', avail);
        const std::size_t take = lf ? static_cast<const char*>(lf) - begin : avail;
        line_.append(begin, take);
        next_ += take;
        if (lf) {
            ++next_;
            ended_by_lf = true;
        }
    }
    // Comes before the end test, so a line cut off by a read error is not passed on as a last line
    // without LF.
    if (failed_)
        return file_status::kIoError;
    // An empty line that had its LF is a blank record, not the end. The first read at the end
    // answers "10", later ones "46".
    if (!ended_by_lf && line_.empty()) {
        ended_ = true;
        return file_status::kAtEnd;
    }
    // Data CRs are stored escaped, so in a file written by this class the line end's CR is all
    // this removes.
    if (!line_.empty() && line_.back() == '\r')
        line_.pop_back();
    // The whole line is already consumed, so after "04" the next read starts on the following
    // line.
    return decode_line(line_, record) ? file_status::kDone : file_status::kRecordTooLong;
}

std::string_view LineSequentialFile::close() {
    bool whole = !failed_;
    if (!temporary_.empty()) {
        // The lines reach the disk before the name does, so that even after a crash of the
        // machine the name holds the earlier file or the new one.
        whole = whole && std::fflush(file_) == 0 && ::fdatasync(::fileno(file_)) == 0 &&
                ::rename(temporary_.c_str(), name_.c_str()) == 0;
        if (!whole)
            ::unlink(temporary_.c_str());
    }
    // Closed only now: the lock held until the rename tells others the temporary is in use.
    whole = std::fclose(file_) == 0 && whole;
    file_ = nullptr;
    return whole ? file_status::kDone : file_status::kIoError;
}

}  // namespace coopmod::filehandler
