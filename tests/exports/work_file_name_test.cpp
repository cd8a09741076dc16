// A work file's name of its own: the time of day in the name moves on one hundredth while a
// file has the name, and the name taken is held by an empty file.

#include "exports/work_file_name.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "export_fixture.h"
#include "exports/export_names.h"

namespace coopmod::exports::testing {
namespace {

struct NextHundredthCase {
    std::string time;
    std::string next;
};

class NextHundredth : public ::testing::TestWithParam<NextHundredthCase> {};

TEST_P(NextHundredth, CarriesIntoSecondsMinutesHoursAndTheNextDay) {
    EXPECT_EQ(next_hundredth(GetParam().time), GetParam().next);
}

INSTANTIATE_TEST_SUITE_P(Times, NextHundredth,
                         ::testing::Values(NextHundredthCase{"10300000", "10300001"},
                                           NextHundredthCase{"10300099", "10300100"},
                                           NextHundredthCase{"10305999", "10310000"},
                                           NextHundredthCase{"10595999", "11000000"},
                                           NextHundredthCase{"09595999", "10000000"},
                                           NextHundredthCase{"23595999", "00000000"}));

class ReserveWorkName : public ExportFixture {
  protected:
    // The name of a work file of user "CAJERO01" at `time`, as the credit base export has it.
    static std::string name_at(std::string_view time) {
        return temp_name('C', "CAJERO01" + std::string(time) + "CC01BCI.dat", 49);
    }
    std::filesystem::path temp_folder() const {
        return root_.path() / "C" / "kelu" / "sistemas" / "temp";
    }
    // The files of the work-file folder by name.
    std::vector<std::string> work_files() const {
        std::vector<std::string> out;
        for (const auto& entry : std::filesystem::directory_iterator(temp_folder()))
            out.push_back(entry.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }
};

TEST_F(ReserveWorkName, RunsInOneHundredthTakeTheNamesOfTheHundredthsAfterIt) {
    // A work file left at 10:30:00.01 by a run that did not end is not taken either.
    { std::ofstream(temp_folder() / "CAJERO0110300001CC01BCI.dat") << "left"; }
    std::vector<std::string> names;
    for (int run = 0; run < 3; ++run) {
        filehandler::IndexedFile file(20, 0, 4);
        names.push_back(reserve_work_name(*rt_, file, "10300000", name_at));
        EXPECT_FALSE(file.is_open());
    }
    EXPECT_EQ(names, (std::vector<std::string>{name_at("10300000"), name_at("10300002"),
                                               name_at("10300003")}));
    EXPECT_EQ(work_files(), (std::vector<std::string>{
                                "CAJERO0110300000CC01BCI.dat", "CAJERO0110300001CC01BCI.dat",
                                "CAJERO0110300002CC01BCI.dat", "CAJERO0110300003CC01BCI.dat"}));
    // The names taken are held by empty files; the file left stays as it was.
    EXPECT_EQ(std::filesystem::file_size(temp_folder() / "CAJERO0110300000CC01BCI.dat"), 0u);
    EXPECT_EQ(std::filesystem::file_size(temp_folder() / "CAJERO0110300001CC01BCI.dat"), 4u);
}

TEST_F(ReserveWorkName, ANameTakenThenServesTheRunsOwnFile) {
    filehandler::IndexedFile file(20, 0, 4);
    const std::string name = reserve_work_name(*rt_, file, "23595999", name_at);
    EXPECT_EQ(file.create(*rt_), "00");
    const std::string record = "KEY1 record";
    EXPECT_EQ(file.write(*rt_, common::ConstField{record.data(), record.size()}), "00");
    EXPECT_EQ(file.read_key(*rt_, "KEY1"), "00");
    EXPECT_EQ(file.close(*rt_), "00");
    EXPECT_EQ(file.remove(*rt_), "00");
    EXPECT_TRUE(work_files().empty());
    EXPECT_EQ(name, name_at("23595999"));
}

TEST_F(ReserveWorkName, AFolderThatIsNotThereLeavesTheFailureToTheOpen) {
    std::filesystem::remove_all(temp_folder());
    filehandler::LineFile file(20);
    EXPECT_EQ(reserve_work_name(*rt_, file, "10300000", name_at), name_at("10300000"));
    EXPECT_NE(file.open_output(*rt_), "00");
}

}  // namespace
}  // namespace coopmod::exports::testing
