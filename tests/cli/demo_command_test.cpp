#include <gtest/gtest.h>

#include "command_fixture.h"

namespace coopmod::cli::testing {
namespace {

using DemoCommand = CommandFixture;

constexpr const char* kFiles[] = {"Detalle_Depositos_por_Socios.txt",
                                  "Padron_Socios_con_Aportaciones.txt"};

TEST_F(DemoCommand, TheSameSeedGivesTheSameBytes) {
    const fs::path a = dir / "a", b = dir / "b", c = dir / "c";
    ASSERT_EQ(run("demo --members 150 --seed 7 --root " + a.string()), 0) << err();
    EXPECT_NE(out().find("Detalle_Depositos_por_Socios.txt"), std::string::npos) << out();
    EXPECT_NE(out().find("Padron_Socios_con_Aportaciones.txt"), std::string::npos) << out();
    ASSERT_EQ(run("demo --members 150 --seed 7 --root " + b.string()), 0) << err();
    ASSERT_EQ(run("demo --members 150 --seed 8 --root " + c.string()), 0) << err();
    for (const char* f : kFiles) {
        const std::string first = read(exports_of(a) / f);
        EXPECT_GT(first.size(), 1000u) << f;
        EXPECT_EQ(read(exports_of(b) / f), first) << f;
        EXPECT_NE(read(exports_of(c) / f), first) << f;
    }
    // Every export file, the credit base's too.
    std::size_t files = 0;
    for (const fs::directory_entry& e : fs::directory_iterator(exports_of(a))) {
        const fs::path name = e.path().filename();
        EXPECT_EQ(read(exports_of(b) / name), read(e.path())) << name;
        ++files;
    }
    EXPECT_EQ(files, 13u);
}

TEST_F(DemoCommand, MakesItsFolderAgainButLeavesAnyOtherFolderAlone) {
    const fs::path demo = dir / "demo";
    ASSERT_EQ(run("demo --members 20 --root " + demo.string()), 0) << err();
    ASSERT_EQ(run("demo --members 30 --root " + demo.string()), 0) << err();
    // The count comes from the second run, with 30 members, so the folder of the first run did not
    // block it.
    EXPECT_NE(out().find("OCLIA01: 35 records"), std::string::npos) << out();

    const fs::path other = dir / "other";
    fs::create_directories(other);
    // This file must survive the refused run with its text unchanged.
    write("other/keep.txt", "mine");
    EXPECT_EQ(run("demo --members 20 --root " + other.string()), 1);
    EXPECT_NE(err().find("no demo made"), std::string::npos) << err();
    EXPECT_EQ(read(other / "keep.txt"), "mine");
}

}  // namespace
}  // namespace coopmod::cli::testing
