#include "suite/routine_table.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

#include "loader/json_document.h"
#include "loader/loader.h"
#include "recman/btrv_routine.h"
#include "temp_root.h"

namespace coopmod::suite {

using loader::JsonValue;
using loader::load_records;
using loader::LoadResult;
using loader::parse_json;
namespace {

const std::filesystem::path kEveryRecord =
    std::filesystem::path(COOPMOD_SOURCE_DIR) / "examples" / "every-record.json";
// The usage log: written by the logged calls only.
constexpr std::string_view kUsageLog = "Smena04";

TEST(RoutineTable, EveryRoutineButTheUsageLogKeepsARecordLayoutOfItsRecordLength) {
    for (const RoutineConfig& c : routine_table()) {
        SCOPED_TRACE(c.name);
        if (c.name == kUsageLog) {
            EXPECT_EQ(c.layout, nullptr);
            continue;
        }
        ASSERT_NE(c.layout, nullptr);
        EXPECT_EQ(c.layout->length, c.record_length);
        EXPECT_NO_THROW(check_config(c));
    }
}

TEST(RoutineTable, ARoutineWhoseLayoutHasAnotherLengthIsRefused) {
    RoutineConfig c = *find_routine_config("OCREA21");
    c.record_length -= 1;
    EXPECT_THROW(check_config(c), std::invalid_argument);
}

TEST(RoutineTable, TheExampleOfEveryRecordGivesEveryLoadableRoutineAndLoads) {
    std::ifstream in(kEveryRecord, std::ios::binary);
    ASSERT_TRUE(in) << kEveryRecord;
    std::stringstream text;
    text << in.rdbuf();
    JsonValue doc;
    std::string error;
    ASSERT_TRUE(parse_json(text.str(), doc, error)) << error;
    std::set<std::string> given;
    for (const auto& [routine, records] : doc.members) {
        EXPECT_FALSE(records.items.empty()) << routine;
        given.insert(routine);
    }
    for (const RoutineConfig& c : routine_table()) {
        if (c.layout == nullptr)
            continue;
        EXPECT_EQ(given.count(c.name), 1u) << c.name << " has no example record";
    }

    testing::TempRoot root;
    runtime::Runtime rt{runtime::PathMapper{root.path()}};
    recman::add_record_manager(rt);
    add_record_routines(rt);
    const LoadResult r = load_records(rt, text.str());
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.loaded.size(), given.size());
}

TEST(RoutineTable, TheUsageLogIsNotLoaded) {
    testing::TempRoot root;
    runtime::Runtime rt{runtime::PathMapper{root.path()}};
    recman::add_record_manager(rt);
    add_record_routines(rt);
    const LoadResult r = load_records(rt, R"({"Smena04": []})");
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("Smena04"), std::string::npos) << r.error;
    EXPECT_NE(r.error.find("written by the programs only"), std::string::npos) << r.error;
}

}  // namespace
}  // namespace coopmod::suite
