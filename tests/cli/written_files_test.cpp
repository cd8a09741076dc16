// The files a run lists as written: those of the export folder that are new or changed, files
// being written under a temporary name (another run's, still going on) left out.

#include "cli/written_files.h"

#include <gtest/gtest.h>

#include <sstream>

#include "command_fixture.h"
#include "filehandler/file_status.h"
#include "filehandler/line_sequential.h"

namespace coopmod::cli::testing {
namespace {

class WrittenFilesTest : public CommandFixture {
  protected:
    void write(const std::string& name, const std::string& bytes) {
        std::ofstream(dir / name, std::ios::binary) << bytes;
    }
};

TEST_F(WrittenFilesTest, ListsTheFilesNewOrChangedButNoneBeingWritten) {
    write("Unchanged.txt", "a|\r\n");
    write("Changed.txt", "a|\r\n");
    const WrittenFiles written(dir);
    write("Changed.txt", "a|\r\nb|\r\n");
    write("New.txt", "c|\r\n");
    // Another run writing these two files, under the names they have until it closes them.
    write(".Padron_Socios_con_Aportaciones.txt.4321-1.tmp", "d|\r\n");
    write(".New.txt.4321-2.tmp", "e|\r\n");

    EXPECT_EQ(written.since(), (std::vector<fs::path>{dir / "Changed.txt", dir / "New.txt"}));
    std::ostringstream out;
    written.print(out);
    EXPECT_EQ(out.str(), "wrote " + (dir / "Changed.txt").string() + " (2 lines)\nwrote " +
                             (dir / "New.txt").string() + " (1 lines)\n");
}

// What the progress of a run counts: the files it wrote since, and those it is writing under a
// temporary name, each under the name it will take; another run's temporary is not counted.
TEST_F(WrittenFilesTest, GrowingFilesAreThoseWrittenAndThoseThisProcessIsWriting) {
    write("Done.txt", "a|\r\n");
    const WrittenFiles written(dir);
    write("Done.txt", "a|\r\nb|\r\n");
    write(".Other.txt.4321-1.tmp", "d|\r\n");
    std::string_view status;
    auto open = filehandler::LineSequentialFile::open_output(dir / "Open.txt", status);
    ASSERT_NE(open, nullptr);
    ASSERT_EQ(open->write(common::ConstField{"c|", 2}), filehandler::file_status::kDone);

    const std::vector<WrittenFiles::Growing> growing = written.growing();
    ASSERT_EQ(growing.size(), 2u);
    EXPECT_EQ(growing[0].name, dir / "Done.txt");
    EXPECT_EQ(growing[0].bytes, dir / "Done.txt");
    EXPECT_EQ(growing[1].name, dir / "Open.txt");
    EXPECT_TRUE(filehandler::is_temporary_name(growing[1].bytes.filename().string()))
        << growing[1].bytes;

    ASSERT_EQ(open->close(), filehandler::file_status::kDone);
    const std::vector<WrittenFiles::Growing> closed = written.growing();
    ASSERT_EQ(closed.size(), 2u);
    EXPECT_EQ(closed[1].name, dir / "Open.txt");
    EXPECT_EQ(closed[1].bytes, dir / "Open.txt");
}

}  // namespace
}  // namespace coopmod::cli::testing
