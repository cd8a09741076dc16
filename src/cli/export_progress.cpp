#include "cli/export_progress.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <optional>

namespace coopmod::cli {

namespace {

// How often the folder is looked at; the meter shows at most a few updates a second.
constexpr std::chrono::milliseconds kLookInterval{250};
constexpr std::size_t kReadChunk = 1 << 16;

}  // namespace

ExportProgress::ExportProgress(std::filesystem::path folder) : before_(std::move(folder)) {
    if (meter_.shown())
        thread_ = std::thread([this] { watch(); });
}

ExportProgress::~ExportProgress() {
    if (!thread_.joinable())
        return;
    {
        const std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
    if (const std::string text = look(); !text.empty())
        meter_.show(text);
    meter_.clear();
}

void ExportProgress::watch() {
    std::unique_lock lock(mutex_);
    while (!wake_.wait_for(lock, kLookInterval, [this] { return stop_; })) {
        lock.unlock();
        if (const std::string text = look(); !text.empty())
            meter_.update(text);
        lock.lock();
    }
}

std::string ExportProgress::look() {
    std::uintmax_t all = 0;
    std::optional<std::filesystem::path> grown;
    for (const WrittenFiles::Growing& g : before_.growing()) {
        const std::filesystem::path& f = g.bytes;
        Counted& c = files_[g.name];
        std::error_code ec;
        const std::uintmax_t size = std::filesystem::file_size(f, ec);
        if (ec)
            continue;
        if (size < c.counted)
            c = Counted{};  // written anew
        if (size > c.counted) {
            std::ifstream in(f, std::ios::binary);
            in.seekg(static_cast<std::streamoff>(c.counted));
            std::string chunk(kReadChunk, '\0');
            std::uintmax_t left = size - c.counted;
            while (left > 0 && in) {
                const auto want =
                    static_cast<std::streamsize>(std::min<std::uintmax_t>(left, kReadChunk));
                in.read(chunk.data(), want);
                const std::streamsize got = in.gcount();
                if (got <= 0)
                    break;
                c.lines += static_cast<std::uintmax_t>(
                    std::count(chunk.begin(), chunk.begin() + got, '\n'));
                c.counted += static_cast<std::uintmax_t>(got);
                left -= static_cast<std::uintmax_t>(got);
            }
            grown = g.name;
        }
        all += c.lines;
    }
    if (files_.empty())
        return {};
    if (grown)
        last_ = *grown;
    std::string text;
    if (const auto it = files_.find(last_); it != files_.end())
        text = last_.filename().string() + ": " + std::to_string(it->second.lines) + " lines; ";
    return text + std::to_string(all) + " lines in " + std::to_string(files_.size()) + " files";
}

ProgramEnd call_with_progress(runtime::Runtime& rt, std::string_view program, runtime::Args args,
                              const std::filesystem::path& folder) {
    const ExportProgress progress(folder);
    ProgramEnd end;
    try {
        end.return_code = rt.call(program, args);
    } catch (const runtime::RunEnded& e) {
        end.ended = e.code;
    }
    return end;
}

}  // namespace coopmod::cli
