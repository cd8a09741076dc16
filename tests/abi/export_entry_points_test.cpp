#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "abi_installation.h"
#include "loader/loader.h"
#include "recman/damaged_index.h"
#include "recman/status.h"

namespace coopmod::abi_testing {
namespace {

const std::filesystem::path kExamples = std::filesystem::path(COOPMOD_SOURCE_DIR) / "examples";

// Binary mode keeps line endings as they are, so the comparison is byte for byte.
std::string read(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class ExportEntryPoints : public AbiInstallation {
  protected:
    void SetUp() override {
        AbiInstallation::SetUp();
        auto rt = make_runtime(root_);
        const loader::LoadResult r = loader::load_file(*rt, kExamples / "cooperative.json");
        ASSERT_TRUE(r.ok) << r.error;
    }
};

TEST_F(ExportEntryPoints, EachProgramWritesItsFileFromTheCommonAreaAlone) {
    EXPECT_EQ(FQMZT12A(ctx()), 0);
    EXPECT_EQ(FQMZT13A(ctx()), 0);
    for (const char* name :
         {"Detalle_Depositos_por_Socios.txt", "Padron_Socios_con_Aportaciones.txt"})
        EXPECT_EQ(read(on_c("kelu/exportar/" + std::string(name))),
                  read(kExamples / "expected" / name))
            << name;
    // FQMZT13A ran last, so its name is there: 8 letters plus 27 spaces fill the 35-byte field.
    EXPECT_EQ(common::view(area().running_program()), "Fqmzt13a" + std::string(27, ' '));
}

TEST_F(ExportEntryPoints, ANullCommonAreaIsRefused) {
    EXPECT_EQ(FQMZT12A(nullptr), -1);
    EXPECT_EQ(FQMZT13A(nullptr), -1);
    char date[] = "20250331";
    char name[36] = {};
    // The common area is valid here; one null among the other arguments is enough for -1.
    EXPECT_EQ(FQMZT10A(ctx(), date, date, nullptr, name, name, name, name, name, name, name), -1);
    EXPECT_EQ(FQMZT10A(ctx(), date, date, date, name, name, name, name, name, name, nullptr), -1);
}

// The savings accounts' file with a damaged index page: the deposits export ends, with the lines
// written before the damaged record, instead of writing one line until the disk is full.
TEST_F(ExportEntryPoints, AnExportOverADamagedIndexEnds) {
    coopmod_set_root((root_ / "released").c_str());  // no connection holds the file
    ASSERT_TRUE(recman::testing::damage_index(on_c("kelu/datos/suite/OAHOA02.DAT"),
                                              "000100110100100000066",
                                              recman::testing::IndexDamage::kMisplacedEntry));
    ASSERT_EQ(coopmod_set_root(root_.c_str()), 0);
    // The savings routine's status of the damaged read is the run's return code.
    EXPECT_EQ(FQMZT12A(ctx()), recman::kNotRecordManagerFile);
    const std::string written = read(on_c("kelu/exportar/Detalle_Depositos_por_Socios.txt"));
    const std::string expected = read(kExamples / "expected" / "Detalle_Depositos_por_Socios.txt");
    EXPECT_LT(written.size(), expected.size());
    EXPECT_EQ(expected.substr(0, written.size()), written);
}

}  // namespace
}  // namespace coopmod::abi_testing
