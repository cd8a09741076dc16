/*
 * Calls the EXIST and REMOVE file routines by name through a runtime rooted in a temporary folder,
 * and checks both the two-character code they return and the files really on disk. The name and
 * result buffers belong to the fixture and last through a test, so a name set once serves the
 * calls that follow until the next set_name.
 */
#include "suite/file_services.h"

#include <gtest/gtest.h>

#include <fstream>

#include "common/text.h"
#include "temp_root.h"

namespace coopmod::suite {
namespace {

namespace fs = std::filesystem;

struct FileServicesTest : ::testing::Test {
    testing::TempRoot root;
    runtime::Runtime rt{runtime::PathMapper{root.path()}};
    std::string name = std::string(44, ' ');
    std::string result = "  ";

    void SetUp() override { add_file_services(rt); }
    void set_name(std::string_view windows) { common::move_text(common::Field{name}, windows); }
    void touch(const fs::path& p) {
        fs::create_directories(p.parent_path());
        std::ofstream(p) << "x";
    }
    std::string call(const char* routine) {
        rt.call(routine, {common::Field{name}, common::Field{result}});
        return result;
    }
};

TEST_F(FileServicesTest, ExistAnswersOnTheMappedPath) {
    set_name("C:\\KELU\\DATOS\\FVDRA01.DAT");
    EXPECT_EQ(call("EXIST"), "35");
    // Drive C: maps to the folder C under the root, and the upper-case KELU\DATOS of the name must
    // still find kelu/datos.
    touch(root.path() / "C" / "kelu" / "datos" / "FVDRA01.DAT");
    EXPECT_EQ(call("EXIST"), "00");  // letter case does not tell files apart
    set_name("C:\\kelu\\datos");     // a folder is not a file
    EXPECT_EQ(call("EXIST"), "35");
    set_name("");
    EXPECT_EQ(call("EXIST"), "31");
}

TEST_F(FileServicesTest, RemoveDeletesTheFileAndItsJournals) {
    const fs::path file = root.path() / "D" / "kelu" / "sistemas" / "temp" / "ABC     10203040.Dat";
    touch(file);
    // SQLite gives these suffixes to a database's write-ahead log and shared-memory files.
    touch(fs::path(file.string() + "-wal"));
    touch(fs::path(file.string() + "-shm"));
    set_name("D:\\kelu\\sistemas\\temp\\ABC     10203040.Dat");
    EXPECT_EQ(call("Remove"), "00");
    EXPECT_FALSE(fs::exists(file));
    EXPECT_FALSE(fs::exists(file.string() + "-wal"));
    EXPECT_FALSE(fs::exists(file.string() + "-shm"));
    EXPECT_EQ(call("REMOVE"), "35");  // gone already: not noticed by the callers
    set_name("");
    EXPECT_EQ(call("REMOVE"), "31");
}

TEST_F(FileServicesTest, ANameCannotLeaveTheInstallation) {
    const fs::path outside = root.path() / "victim.txt";
    touch(outside);
    // C: is root/C, so taking the .. literally would reach victim.txt in the root itself.
    set_name("C:\\..\\victim.txt");
    EXPECT_EQ(call("EXIST"), "35");
    call("REMOVE");
    EXPECT_TRUE(fs::exists(outside));
}

}  // namespace
}  // namespace coopmod::suite
