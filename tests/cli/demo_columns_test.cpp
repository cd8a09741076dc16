// The default demo shows what each export column can hold: every column of every file it
// writes takes two or more values, except the columns the programs' rules keep constant.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "command_fixture.h"

namespace coopmod::cli::testing {
namespace {

using DemoColumns = CommandFixture;

// A column that keeps one value on every line of a default demo, and why.
struct ConstantColumn {
    std::string_view title;
    std::string_view reason;
};

// An export file of the demo: the start of its name, whether its first line is a title line,
// and its constant columns (by title; by 0-based position for files without titles).
struct ExportFile {
    std::string_view name;
    bool titled;
    std::vector<ConstantColumn> constant;
};

const std::vector<ExportFile>& export_files() {
    static const std::vector<ExportFile> files{
        {"BDC01(ED01)",
         true,
         {{"DAKR",
           "the instalment computation hands on no second date, and a pending row "
           "counts no days from a zero date"},
          {"DAPR",
           "the instalments' comparison date defaults to the report date, so no "
           "instalment falls between the two"},
          {"KRF", "always zero"},
          {"CCRF", "always spaces"},
          {"KCO", "always zero"},
          {"CCCO", "always spaces"},
          {"FCC", "always 0"},
          {"SID", "always zero"},
          {"CCSID", "always spaces"},
          {"RFA", "always 0"},
          {"PESP", "always 0.0000"},
          {"LFIN", "always \"Recursos Propios\""},
          {"DIEMP", "always spaces"},
          {"UEMP", "always spaces"},
          {"NRPRG", "always 0"}}},
        {"BDC02-A(ED02-A)",
         true,
         {{"SIC", "the instalment computation hands on the instalment's capital amount alone"},
          {"SCOM", "the instalment computation hands on the instalment's capital amount alone"},
          {"SIM", "the instalment computation hands on the instalment's capital amount alone"},
          {"FCAN", "the instalment computation hands on no settlement date"}}},
        {"BDC02-B(ED02-B)", true, {}},
        {"BDC04(ED04)",
         true,
         {{"DAAC_C", "never set: always its reset value"},
          {"DAK_C", "never set: always its reset value"}}},
        {"CC01BC", true, {{"Observaciones", "always spaces"}}},
        {"CC01MC", true, {{"Observaciones", "always spaces"}}},
        {"CIIU", false, {}},
        {"OFICINAS", false, {}},
        {"SECTORISTAS", false, {}},
        {"Detalle_Depositos_por_Socios", true, {}},
        {"Evaluacion_Exigencias_Provisiones_Creditos", true, {}},
        {"Padron_Socios_con_Aportaciones", true, {}},
    };
    return files;
}

// The guarantees file holds its title line only, whatever the data.
constexpr std::string_view kTitleOnly = "BDC03(ED03)";

// A line's columns, each of which ends in "|".
std::vector<std::string> columns_of(std::string_view line) {
    std::vector<std::string> columns;
    while (!line.empty()) {
        const std::size_t bar = line.find('|');
        if (bar == std::string_view::npos) {
            ADD_FAILURE() << "a column without its \"|\": " << line;
            break;
        }
        columns.emplace_back(line.substr(0, bar));
        line.remove_prefix(bar + 1);
    }
    return columns;
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = text.find("\r\n", at);
        EXPECT_NE(end, std::string::npos) << "a line without its end";
        if (end == std::string::npos)
            break;
        lines.push_back(text.substr(at, end - at));
        at = end + 2;
    }
    return lines;
}

TEST_F(DemoColumns, EveryColumnTheDataCanVaryTakesTwoOrMoreValues) {
    const fs::path root = dir / "demo";
    ASSERT_EQ(run("demo --root " + root.string()), 0) << err();
    std::set<std::string_view> seen;
    for (const fs::directory_entry& entry : fs::directory_iterator(exports_of(root))) {
        const std::string name = entry.path().filename().string();
        SCOPED_TRACE(name);
        if (name.starts_with(kTitleOnly)) {
            EXPECT_EQ(lines_of(read(entry.path())).size(), 1u);
            seen.insert(kTitleOnly);
            continue;
        }
        const ExportFile* file = nullptr;
        for (const ExportFile& f : export_files())
            if (name.starts_with(f.name) && (file == nullptr || f.name.size() > file->name.size()))
                file = &f;
        ASSERT_NE(file, nullptr) << "an export file the test does not know";
        seen.insert(file->name);

        std::vector<std::string> lines = lines_of(read(entry.path()));
        std::vector<std::string> titles;
        if (file->titled) {
            ASSERT_FALSE(lines.empty());
            titles = columns_of(lines.front());
            lines.erase(lines.begin());
            for (std::string& t : titles)
                t.erase(t.find_last_not_of(' ') + 1);
        }
        ASSERT_GE(lines.size(), 2u);
        std::vector<std::set<std::string>> values;
        for (const std::string& line : lines) {
            const std::vector<std::string> columns = columns_of(line);
            if (values.empty())
                values.resize(columns.size());
            ASSERT_EQ(columns.size(), values.size()) << line;
            for (std::size_t c = 0; c < columns.size(); ++c)
                values[c].insert(columns[c]);
        }
        if (file->titled) {
            ASSERT_EQ(titles.size(), values.size());
        } else {
            for (std::size_t c = 0; c < values.size(); ++c)
                titles.push_back(std::to_string(c));
        }
        std::set<std::string_view> constant;
        for (const ConstantColumn& c : file->constant) {
            EXPECT_NE(std::find(titles.begin(), titles.end(), c.title), titles.end())
                << "no column " << c.title;
            constant.insert(c.title);
        }
        for (std::size_t c = 0; c < values.size(); ++c) {
            if (constant.contains(titles[c]))
                continue;
            EXPECT_GE(values[c].size(), 2u)
                << "column " << titles[c] << " is " << *values[c].begin() << " on every line";
        }
    }
    EXPECT_EQ(seen.size(), export_files().size() + 1) << "an export file was not written";
}

}  // namespace
}  // namespace coopmod::cli::testing
