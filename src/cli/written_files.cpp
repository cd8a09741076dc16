#include "cli/written_files.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <ostream>

#include "filehandler/line_sequential.h"

namespace coopmod::cli {

WrittenFiles::WrittenFiles(std::filesystem::path folder) : folder_(std::move(folder)) {
    before_ = look();
}

std::map<std::filesystem::path, WrittenFiles::Stamp> WrittenFiles::look() const {
    std::map<std::filesystem::path, Stamp> files;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder_, ec), end; !ec && it != end;
         it.increment(ec)) {
        std::error_code e;
        // A file being written under a temporary name is another run's, not yet written.
        if (it->is_regular_file(e) &&
            !filehandler::is_temporary_name(it->path().filename().string()))
            files.emplace(it->path(), Stamp{it->last_write_time(e), it->file_size(e)});
    }
    return files;
}

std::vector<std::filesystem::path> WrittenFiles::since() const {
    std::vector<std::filesystem::path> written;
    for (const auto& [path, stamp] : look()) {
        const auto it = before_.find(path);
        if (it == before_.end() || !(it->second == stamp))
            written.push_back(path);
    }
    return written;
}

std::vector<WrittenFiles::Growing> WrittenFiles::growing() const {
    std::map<std::filesystem::path, std::filesystem::path> files;
    for (const auto& f : since())
        files.emplace(f, f);
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder_, ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::string entry = it->path().filename().string();
        const std::string_view target = filehandler::own_temporary_target(entry);
        if (!target.empty())
            files[folder_ / target] = it->path();
    }
    std::vector<Growing> growing;
    for (auto& [name, bytes] : files)
        growing.push_back(Growing{name, bytes});
    return growing;
}

void WrittenFiles::print(std::ostream& out) const {
    for (const auto& f : since()) {
        std::ifstream in(f, std::ios::binary);
        // Counts newline characters, so a last line without one is not included.
        const auto lines =
            std::count(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>(), '\n');
        out << "wrote " << f.string() << " (" << lines << " lines)\n";
    }
}

}  // namespace coopmod::cli
