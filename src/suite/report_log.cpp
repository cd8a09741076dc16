#include "suite/report_log.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

namespace coopmod::suite {

void write_report(runtime::Runtime& rt, std::string_view text) {
    const common::Timestamp now = rt.clock().now();
    const std::string line = now.date + " " + now.time + " " + std::string(text);
    std::cerr << line << "\n";
    const auto path = rt.paths().map(kReportLogFile);
    if (!path)
        return;
    // The folder error is dropped on purpose: without the folder the open fails, and the stream
    // check at the end reports it.
    std::error_code ec;
    std::filesystem::create_directories(path->parent_path(), ec);
    std::ofstream out(*path, std::ios::binary | std::ios::app);
    out << line << "\n";
    out.flush();
    if (!out)
        std::cerr << "coopmod: cannot write the report log " << path->string() << "\n";
}

namespace {

// The troubles a runtime's routines reported, kept with the runtime.
struct ReportedTroubles {
    std::vector<RunTrouble> list;
};

}  // namespace

void report_trouble(runtime::Runtime& rt, RunTrouble::Kind kind, std::string_view text) {
    write_report(rt, text);
    rt.shared<ReportedTroubles>().list.push_back({kind, std::string(text)});
}

const std::vector<RunTrouble>& reported_troubles(runtime::Runtime& rt) {
    return rt.shared<ReportedTroubles>().list;
}

}  // namespace coopmod::suite
