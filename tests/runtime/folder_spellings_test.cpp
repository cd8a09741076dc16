#include "runtime/folder_spellings.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "common/text.h"
#include "recman/child_process.h"

namespace coopmod::runtime {
namespace {

namespace fs = std::filesystem;

// The spelling found by reading the folder afresh, as every open did before names were kept.
std::string read_afresh(const fs::path& folder, const std::string& name) {
    std::error_code ec;
    if (fs::exists(folder / name, ec))
        return name;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string listed = it->path().filename().string();
        if (common::equal_ignoring_case(listed, name))
            return listed;
    }
    return name;
}

std::int64_t real_now() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// A clock a minute ahead: every folder's last change looks long past, so every listing is kept.
std::int64_t minute_ahead() {
    return real_now() + 60'000'000'000;
}

// Asks for a name the folder does not hold until the folder's names are kept, as they are once
// its last change is older than the filesystem's timestamp step; false if that never comes.
bool settle(FolderSpellings& spellings, const std::string& folder) {
    for (int i = 0; i < 500; ++i) {
        spellings.spelling(folder, "NO-SUCH.NAME");
        if (spellings.kept_folders() > 0)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

struct FolderSpellingsTest : ::testing::Test {
    fs::path root = fs::temp_directory_path() / ("coopmod_spellings_" + std::to_string(::getpid()));
    fs::path folder = root / "datos";
    void SetUp() override { fs::create_directories(folder); }
    void TearDown() override { fs::remove_all(root); }
    void make(const fs::path& file) { std::ofstream(file) << "x"; }
};

TEST_F(FolderSpellingsTest, AnswersAsAFreshReadOfTheFolder) {
    make(folder / "Fvdra01.Dat");
    make(folder / "ABC.txt");
    make(folder / "abc.TXT");
    fs::create_directory(folder / "Temp");
    fs::create_symlink(folder / "nowhere", folder / "Gone.Lnk");
    make(root / "plain.file");
    struct Case {
        fs::path folder;
        std::string name;
    };
    const Case cases[] = {
        {folder, "Fvdra01.Dat"}, {folder, "FVDRA01.DAT"},    {folder, "fvdra01.dat"},
        {folder, "ABC.TXT"},     {folder, "abc.txt"},        {folder, "TEMP"},
        {folder, "gone.lnk"},    {folder, "Gone.Lnk"},       {folder, "NEW.DAT"},
        {folder, "Fvdra01.Da"},  {folder, "%2E%2E"},         {root / "missing", "A.DAT"},
        {root, "DATOS"},         {root / "plain.file", "X"},
    };
    for (auto clock : {FolderSpellings::Clock{}, FolderSpellings::Clock{minute_ahead}}) {
        FolderSpellings spellings(clock);
        // Twice: once from the folder, once from what was kept of it.
        for (int round = 0; round < 2; ++round)
            for (const auto& c : cases)
                EXPECT_EQ(spellings.spelling(c.folder.string(), c.name),
                          read_afresh(c.folder, c.name))
                    << c.folder << " " << c.name << " round " << round;
    }
}

TEST_F(FolderSpellingsTest, SeesEveryChangeOfAKeptFolder) {
    FolderSpellings spellings;
    const std::string dir = folder.string();
    EXPECT_EQ(spellings.spelling(dir, "NEW.DAT"), "NEW.DAT");

    struct Step {
        const char* what;
        std::function<void()> change;
        const char* asked;
        const char* expected;
    };
    const fs::path other = root / "other";
    const Step steps[] = {
        {"made in another case", [&] { make(folder / "New.Dat"); }, "NEW.DAT", "New.Dat"},
        {"renamed to a third case", [&] { fs::rename(folder / "New.Dat", folder / "nEW.dat"); },
         "NEW.DAT", "nEW.dat"},
        {"removed", [&] { fs::remove(folder / "nEW.dat"); }, "NEW.DAT", "NEW.DAT"},
        {"folder replaced by another",
         [&] {
             fs::create_directory(other);
             make(other / "Other.Dat");
             fs::remove_all(folder);
             fs::rename(other, folder);
         },
         "OTHER.DAT", "Other.Dat"},
        {"folder removed", [&] { fs::remove_all(folder); }, "OTHER.DAT", "OTHER.DAT"},
    };
    for (const auto& s : steps) {
        // Each change made to a folder whose names are kept.
        ASSERT_TRUE(settle(spellings, dir)) << s.what;
        s.change();
        EXPECT_EQ(spellings.spelling(dir, s.asked), s.expected) << s.what;
    }
}

TEST_F(FolderSpellingsTest, SeesWhatAnotherProcessChanges) {
    // The changes, made by a second process one at a time on the parent's word.
    struct Step {
        const char* what;
        std::function<int()> change;  // 0 when done
        const char* asked;
        const char* expected;
    };
    const std::string dir = folder.string();
    const auto at = [dir](const char* name) { return dir + "/" + name; };
    const Step steps[] = {
        {"made in another case",
         [&] {
             const int fd = ::open(at("New.Dat").c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
             return fd < 0 ? 1 : ::close(fd);
         },
         "NEW.DAT", "New.Dat"},
        {"renamed to a third case",
         [&] { return ::rename(at("New.Dat").c_str(), at("nEW.dat").c_str()); }, "NEW.DAT",
         "nEW.dat"},
        {"removed", [&] { return ::unlink(at("nEW.dat").c_str()); }, "NEW.DAT", "NEW.DAT"},
        {"folder made", [&] { return ::mkdir(at("Temp").c_str(), 0755); }, "TEMP", "Temp"},
        {"folder removed", [&] { return ::rmdir(at("Temp").c_str()); }, "TEMP", "TEMP"},
    };
    constexpr char kDone = 'k';
    recman::testing::Child child([&](const recman::testing::Child::Channel& parent) {
        for (char step; (step = parent.receive()) != 0;) {
            if (steps[static_cast<unsigned char>(step) - 1].change() != 0)
                return 1;
            parent.send(kDone);
        }
        return 0;
    });
    ASSERT_TRUE(child.started());

    FolderSpellings spellings;
    // Rounds in which each change comes right after the answer before it, within the same
    // timestamp step as the folder's last change, and one in which each comes to a folder whose
    // names are kept.
    for (int round = 0; round < 6; ++round) {
        const bool kept_first = round == 0;
        for (std::size_t i = 0; i < std::size(steps); ++i) {
            const Step& s = steps[i];
            if (kept_first) {
                ASSERT_TRUE(settle(spellings, dir)) << s.what;
            }
            child.send(static_cast<char>(i + 1));
            ASSERT_EQ(child.receive(), kDone) << s.what;
            EXPECT_EQ(spellings.spelling(dir, s.asked), s.expected) << s.what << " round " << round;
        }
    }
    child.send(0);
    EXPECT_EQ(child.wait(), 0);
}

TEST_F(FolderSpellingsTest, AFolderChangedJustNowIsReadAgainEveryTime) {
    FolderSpellings spellings;
    const std::string dir = folder.string();
    // Each name made right after a miss: within the same timestamp step as the folder's last
    // change, so only a fresh read can find it.
    for (const char* name : {"A1.DAT", "B2.DAT", "C3.DAT"}) {
        EXPECT_EQ(spellings.spelling(dir, name), name);
        std::string lower = name;
        for (char& ch : lower)
            ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        make(folder / lower);
        EXPECT_EQ(spellings.spelling(dir, name), lower);
    }
    EXPECT_EQ(spellings.kept_folders(), 0U);
}

TEST_F(FolderSpellingsTest, KeepsABoundedNumberOfFolders) {
    FolderSpellings spellings(minute_ahead);
    for (std::size_t i = 0; i < FolderSpellings::kMaxFolders + 44; ++i) {
        const fs::path sub = folder / ("F" + std::to_string(i));
        fs::create_directory(sub);
        make(sub / "Name.Dat");
        EXPECT_EQ(spellings.spelling(sub.string(), "NAME.DAT"), "Name.Dat") << sub;
    }
    EXPECT_GT(spellings.kept_folders(), 0U);
    EXPECT_LE(spellings.kept_folders(), FolderSpellings::kMaxFolders);
}

}  // namespace
}  // namespace coopmod::runtime
