// The files a run lists as written: those of the export folder that are new or changed, files
// being written under a temporary name (another run's, still going on) left out.

#include "cli/written_files.h"

#include <gtest/gtest.h>

#include <sstream>

#include "command_fixture.h"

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

}  // namespace
}  // namespace coopmod::cli::testing
