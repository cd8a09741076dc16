#include "runtime/paths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "common/text.h"
#include "runtime/runtime.h"
#include "runtime/services.h"

namespace coopmod::runtime {
namespace {

namespace fs = std::filesystem;

// The path a walk of every folder gives, each part as a fresh read of its folder finds it: the
// part itself when it exists as written or nothing differs from it only in letter case, else
// the first such name the folder lists. `windows` is "X:\\part\\part..." with plain parts.
fs::path walked(const fs::path& root, std::string_view windows) {
    fs::path out = root / std::string(1, windows[0]);
    std::stringstream rest{std::string(windows.substr(3))};
    for (std::string part; std::getline(rest, part, '\\');) {
        std::error_code ec;
        std::string found = part;
        if (!fs::exists(out / part, ec)) {
            for (fs::directory_iterator it(out, ec), end; !ec && it != end; it.increment(ec)) {
                const std::string listed = it->path().filename().string();
                if (common::equal_ignoring_case(listed, part)) {
                    found = listed;
                    break;
                }
            }
        }
        out /= found;
    }
    return out;
}

struct PathsTest : ::testing::Test {
    // The process id keeps two test processes apart. This member must stay above mapper, which is
    // built from it.
    fs::path root = fs::temp_directory_path() / ("coopmod_paths_" + std::to_string(::getpid()));
    PathMapper mapper{root, 'C'};
    void SetUp() override { fs::create_directories(root); }
    void TearDown() override { fs::remove_all(root); }
};

TEST_F(PathsTest, MapsDriveLettersBackslashesAndPadding) {
    struct Case {
        std::string windows;
        fs::path expected;
    };
    // Trailing padding goes but inner spaces stay, and a name without a drive letter falls under
    // C, the drive given to the fixture's mapper.
    const Case cases[] = {
        {"D:\\kelu\\exportar\\ED01.TXT      ", root / "D" / "kelu" / "exportar" / "ED01.TXT"},
        {"d:\\kelu\\x.dat", root / "D" / "kelu" / "x.dat"},
        {"\\kelu\\sistemas\\temp\\A.Dat", root / "C" / "kelu" / "sistemas" / "temp" / "A.Dat"},
        {"kelu/datos/F.DAT", root / "C" / "kelu" / "datos" / "F.DAT"},
        {"D:\\kelu\\sistemas\\temp\\ABC     10300000.Dat",
         root / "D" / "kelu" / "sistemas" / "temp" / "ABC     10300000.Dat"},
    };
    for (const auto& c : cases) {
        const auto p = mapper.map(c.windows);
        ASSERT_TRUE(p) << c.windows;
        EXPECT_EQ(*p, c.expected) << c.windows;
    }
    // Blanks or a bare drive leave nothing to name a file, so the mapper gives no path.
    EXPECT_FALSE(mapper.map("        "));
    EXPECT_FALSE(mapper.map("C:\\"));
}

TEST_F(PathsTest, NoNamePartLeavesItsFolder) {
    const fs::path temp = root / "D" / "kelu" / "sistemas" / "temp";
    const char* hostile[] = {
        "D:\\kelu\\sistemas\\temp\\..\\..\\..\\..\\etc\\passwd",
        "D:\\kelu\\sistemas\\temp\\../../x.Dat",
        "D:\\kelu\\sistemas\\temp\\..",
        "D:\\kelu\\sistemas\\temp\\C:x.Dat",
    };
    for (const char* h : hostile) {
        const auto p = mapper.map(h);
        ASSERT_TRUE(p) << h;
        // Normalising first resolves any remaining ".." steps, so a path outside temp would come
        // out relative to it with ".." in front.
        const auto rel = p->lexically_normal().lexically_relative(temp);
        EXPECT_FALSE(rel.empty()) << h;
        EXPECT_NE(*rel.begin(), "..") << h << " -> " << *p;
    }
    EXPECT_EQ(mapper.map("C:\\a\\..\\b")->filename(), "b");
    // The dots are written as percent codes, which makes the step an ordinary folder name and
    // keeps b beneath a.
    EXPECT_EQ(*mapper.map("C:\\a\\..\\b"), root / "C" / "a" / "%2E%2E" / "b");
}

TEST_F(PathsTest, LetterCaseFollowsWhatTheFolderHolds) {
    fs::create_directories(root / "C" / "kelu" / "datos");
    std::ofstream(root / "C" / "kelu" / "datos" / "Fvdra01.Dat") << "x";
    EXPECT_EQ(*mapper.map("C:\\KELU\\DATOS\\FVDRA01.DAT"),
              root / "C" / "kelu" / "datos" / "Fvdra01.Dat");
    EXPECT_EQ(*mapper.map("C:\\KELU\\DATOS\\NEW.DAT"), root / "C" / "kelu" / "datos" / "NEW.DAT");
    // The same mapper, right after that miss: a file made since in another case is found.
    std::ofstream(root / "C" / "kelu" / "datos" / "New.dat") << "x";
    EXPECT_EQ(*mapper.map("C:\\KELU\\DATOS\\NEW.DAT"), root / "C" / "kelu" / "datos" / "New.dat");
}

TEST_F(PathsTest, EveryPathAsAWalkOfItsFolders) {
    const fs::path datos = root / "C" / "kelu" / "datos";
    fs::create_directories(datos);
    std::ofstream(datos / "Fvdra01.Dat") << "x";
    std::ofstream(datos / "ABC.txt") << "x";
    std::ofstream(datos / "abc.TXT") << "x";
    fs::create_symlink(datos / "nowhere", datos / "Gone.Lnk");
    fs::create_directory_symlink(datos, root / "C" / "kelu" / "Enlace");
    const char* cases[] = {
        "C:\\kelu\\datos\\Fvdra01.Dat",
        "C:\\kelu\\datos\\FVDRA01.DAT",
        "C:\\KELU\\DATOS\\FVDRA01.DAT",
        "C:\\KELU\\datos\\Fvdra01.Dat",
        "C:\\kelu\\DATOS\\new.dat",
        "C:\\kelu\\datos\\NEW.DAT",
        "C:\\kelu\\nada\\X.DAT",
        "C:\\kelu\\datos\\Fvdra01.Dat\\X",
        "C:\\kelu\\datos\\FVDRA01.DAT\\X",
        "C:\\kelu\\datos\\gone.lnk",
        "C:\\kelu\\datos\\Gone.Lnk",
        "C:\\kelu\\datos\\abc.txt",
        "C:\\kelu\\datos\\ABC.txt",
        "C:\\kelu\\enlace\\fvdra01.dat",
        "C:\\kelu\\Enlace\\Fvdra01.Dat",
        "C:\\kelu",
        "C:\\KELU",
        "C:\\X.DAT",
        "D:\\kelu\\x",
    };
    // Twice: the second time with what the mapper kept of each folder.
    for (int round = 0; round < 2; ++round)
        for (const char* c : cases)
            EXPECT_EQ(*mapper.map(c), walked(root, c)) << c << " round " << round;
}

TEST_F(PathsTest, DeleteFileRemovesTheMappedFileAndReportsFailure) {
    Runtime rt{mapper};
    add_services(rt);
    fs::create_directories(root / "D" / "kelu");
    std::ofstream(root / "D" / "kelu" / "w.tmp") << "x";
    std::string name = "D:\\kelu\\w.tmp   ";
    EXPECT_EQ(rt.call("CBL_DELETE_FILE", {Arg{name.data(), name.size()}}), 0);
    EXPECT_FALSE(fs::exists(root / "D" / "kelu" / "w.tmp"));
    // The file is already gone, so the same call now reports failure.
    EXPECT_EQ(rt.call("CBL_DELETE_FILE", {Arg{name.data(), name.size()}}), kDeleteFailed);
}

}  // namespace
}  // namespace coopmod::runtime
