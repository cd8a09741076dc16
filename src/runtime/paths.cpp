#include "runtime/paths.h"

#include <cctype>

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

// The name part as the folder already holds it when it differs only in letter case, since the
// suite writes one name in several cases and means one file; else the part as given.
std::string existing_spelling(const std::filesystem::path& folder, const std::string& part) {
    std::error_code ec;
    if (std::filesystem::exists(folder / part, ec))
        return part;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (common::equal_ignoring_case(name, part))
            return name;
    }
    return part;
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
    std::filesystem::path out = drive_folder(drive);
    bool any = false;
    std::size_t start = 0;
    while (start <= p.size()) {
        std::size_t end = p.find_first_of("\\/", start);
        if (end == std::string_view::npos)
            end = p.size();
        const std::string_view part = p.substr(start, end - start);
        if (!part.empty()) {
            out /= existing_spelling(out, safe_part(part));
            any = true;
        }
        start = end + 1;
    }
    if (!any)
        return std::nullopt;
    return out;
}

}  // namespace coopmod::runtime
