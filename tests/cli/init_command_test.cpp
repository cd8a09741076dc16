/*
 * Runs the init command through the shell in a temporary folder made for each test, then checks
 * its exit code, its messages and the folders and files it leaves. The output files lie beside the
 * installation folder, not inside it, so capturing them does not create any part of what init has
 * to make.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

struct InitCommand : ::testing::Test {
    fs::path root;

    void SetUp() override {
        // mkdtemp replaces the six X characters in place, so the pattern must be a writable
        // string; afterwards it holds the real path.
        std::string pattern = (fs::temp_directory_path() / "coopmod-cli-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root = pattern;
    }
    void TearDown() override {
        // With an error code, remove_all reports a failure without throwing, so cleanup cannot
        // fail the test.
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    // Runs the command with its output into files; returns its exit code.
    int run(const std::string& args) {
        const std::string command = std::string(COOPMOD_EXE) + " " + args + " >" +
                                    (root / "out.txt").string() + " 2>" +
                                    (root / "err.txt").string();
        const int status = std::system(command.c_str());
        // A command that did not exit normally, such as one ended by a signal, gives -1 and so
        // matches no expected exit code.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string read(const char* name) {
        std::ifstream in(root / name);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

TEST_F(InitCommand, MakesTheInstallationAndCompletesItWhenRunAgain) {
    const fs::path installation = root / "inst";
    ASSERT_EQ(run("init --root " + installation.string()), 0) << read("err.txt");
    EXPECT_TRUE(
        fs::is_regular_file(installation / "C" / "kelu" / "datos" / "suite" / "SCONA02.DAT"));
    EXPECT_TRUE(
        fs::is_regular_file(installation / "C" / "kelu" / "datos" / "suite" / "SMENA04.DAT"));
    EXPECT_TRUE(fs::is_directory(installation / "C" / "kelu" / "sistemas" / "temp"));
    EXPECT_TRUE(fs::is_directory(installation / "C" / "kelu" / "exportar"));
    EXPECT_NE(read("out.txt").find("14 catalog entries added"), std::string::npos);

    // The second run finds everything in place: it still succeeds, but adds 0 entries and reports
    // nothing as created.
    ASSERT_EQ(run("init --root " + installation.string()), 0) << read("err.txt");
    EXPECT_NE(read("out.txt").find("0 catalog entries added"), std::string::npos);
    EXPECT_EQ(read("out.txt").find("created"), std::string::npos);
}

TEST_F(InitCommand, AFailureNamesWhatFailedAndExitsNonZero) {
    // A file where the drive's folder should be.
    const fs::path installation = root / "inst";
    fs::create_directories(installation);
    std::ofstream(installation / "C") << "in the way";
    EXPECT_NE(run("init --root " + installation.string()), 0);
    const std::string err = read("err.txt");
    EXPECT_NE(err.find("coopmod init"), std::string::npos) << err;
    EXPECT_NE(err.find("cannot create the folder"), std::string::npos) << err;
}

}  // namespace
