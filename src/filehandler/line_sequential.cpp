/*
 * Writes records as escaped text lines and reads them back through a stdio stream. Writing encodes
 * into line_ and hands that to the stream; reading collects one line from the read-ahead buffer,
 * refilled as needed, and decodes it into the caller's record. A read or write error is remembered
 * in failed_ and makes the close answer "30" as well. After close the object can no longer read or
 * write.
 */
#include "filehandler/line_sequential.h"

#include <cerrno>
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
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) {
        status = open_failure(errno, false);
        return nullptr;
    }
    status = file_status::kDone;
    return std::unique_ptr<LineSequentialFile>(new LineSequentialFile(f));
}

LineSequentialFile::~LineSequentialFile() {
    if (file_ != nullptr)
        std::fclose(file_);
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
    const bool closed = std::fclose(file_) == 0;
    // The stream is gone even if fclose failed; null keeps the destructor from closing it again.
    file_ = nullptr;
    return closed && !failed_ ? file_status::kDone : file_status::kIoError;
}

}  // namespace coopmod::filehandler
