#include "runtime/paths.h"

#include <sys/stat.h>

#include <cctype>
#include <string>
#include <vector>

#include "common/text.h"

namespace coopmod::runtime {

namespace {

bool plain_name_byte(unsigned char c) {
    return c >= 0x20 && c < 0x7F && c != ':' && c != '%';
}

std::string safe_part(std::string_view part) {
    if (part == "." || part == "..") {
        std::string s;
        for (std::size_t i = 0; i < part.size(); ++i)
            s += "%2E";
        return s;
    }
    static const char* hex = "0123456789ABCDEF";
    std::string s;
    for (char ch : part) {
        const auto c = static_cast<unsigned char>(ch);
        if (plain_name_byte(c)) {
            s += ch;
        } else {
            s += '%';
            s += hex[c >> 4];
            s += hex[c & 0xF];
        }
    }
    return s;
}

using common::upper;

// `folder` and one name inside it, as a path appends a relative name.
std::string join(std::string folder, const std::string& name) {
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    return folder += name;
}

}  // namespace

PathMapper::PathMapper(std::filesystem::path root, char default_drive)
    : root_(std::move(root)), default_drive_(upper(default_drive)) {}

std::filesystem::path PathMapper::drive_folder(char letter) const {
    return root_ / std::string(1, upper(letter));
}

std::optional<std::filesystem::path> PathMapper::map(std::string_view windows_path) const {
    std::string_view p = common::trim_right(windows_path);
    // A fixed-width field may also end in NUL bytes when a C caller filled it.
    while (!p.empty() && p.back() == '\0')
        p.remove_suffix(1);
    p = common::trim_right(p);
    while (!p.empty() && p.front() == ' ')
        p.remove_prefix(1);
    char drive = default_drive_;
    if (p.size() >= 2 && p[1] == ':' && std::isalpha(static_cast<unsigned char>(p[0]))) {
        drive = upper(p[0]);
        p.remove_prefix(2);
    }
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= p.size()) {
        std::size_t end = p.find_first_of("\\/", start);
        if (end == std::string_view::npos)
            end = p.size();
        const std::string_view part = p.substr(start, end - start);
        if (!part.empty())
            parts.push_back(safe_part(part));
        start = end + 1;
    }
    if (parts.empty())
        return std::nullopt;

    // The name parts as the folders already hold them when they differ only in letter case,
    // since the suite writes one name in several cases and means one file. A path that exists
    // as written, or whose folder does, is the answer of the walk below with fewer lookups:
    // every folder on the way then holds its part exactly.
    const std::string drive_path = drive_folder(drive).string();
    std::string folder = drive_path;
    for (std::size_t i = 0; i + 1 < parts.size(); ++i)
        folder = join(std::move(folder), parts[i]);
    std::string exact = join(folder, parts.back());
    struct stat st {};
    if (::stat(exact.c_str(), &st) == 0)
        return std::filesystem::path(std::move(exact));
    if (::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
        return std::filesystem::path(
            join(folder, spellings_.spelling_of_missing(folder, parts.back(), st)));

    std::string out = drive_path;
    for (const std::string& part : parts)
        out = join(std::move(out), spellings_.spelling(out, part));
    return std::filesystem::path(std::move(out));
}

}  // namespace coopmod::runtime
