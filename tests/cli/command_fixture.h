#pragma once
// Runs the coopmod command in a temporary folder, its output into files.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace coopmod::cli::testing {

namespace fs = std::filesystem;

class CommandFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "coopmod-cli-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    // Runs the command with `args`; returns its exit code.
    int run(const std::string& args) {
        const std::string command = std::string(COOPMOD_EXE) + " " + args + " >" +
                                    (dir / "out.txt").string() + " 2>" + (dir / "err.txt").string();
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // A file's bytes ("" when it is missing).
    static std::string read(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::string out() const { return read(dir / "out.txt"); }
    std::string err() const { return read(dir / "err.txt"); }
    // Writes a file of the test's folder.
    fs::path write(const std::string& name, const std::string& text) const {
        std::ofstream(dir / name, std::ios::binary) << text;
        return dir / name;
    }
    // The export folder of an installation.
    static fs::path exports_of(const fs::path& root) { return root / "C" / "kelu" / "exportar"; }

    static inline const fs::path kExamples = fs::path(COOPMOD_SOURCE_DIR) / "examples";
    fs::path dir;
};

}  // namespace coopmod::cli::testing
