// The example installation of examples/: both export files, byte for byte as expected.

#include <gtest/gtest.h>

#include <fstream>

#include "export_fixture.h"
#include "exports/fqmzt12a.h"
#include "exports/fqmzt13a.h"

namespace coopmod::exports::testing {
namespace {

// The build has to define the source directory macro for the example files to be found.
const std::filesystem::path kExamples = std::filesystem::path(COOPMOD_SOURCE_DIR) / "examples";

// Binary mode keeps CR LF as it stands. A file that can't be opened gives an empty string, not an
// error.
std::string read(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class ExampleInstallation : public ExportFixture {
  protected:
    void SetUp() override {
        ExportFixture::SetUp();
        const loader::LoadResult r = loader::load_file(*rt_, kExamples / "cooperative.json");
        ASSERT_TRUE(r.ok) << r.error;
    }
};

// The expected text is checked for content first, so an unreadable file is reported as such and
// not as a difference. An export that was not written reads as "(missing)" and fails the
// comparison.
TEST_F(ExampleInstallation, BothExportFilesMatchTheExpectedFiles) {
    run(kFqmzt12a);
    run(kFqmzt13a);
    for (const char* name :
         {"Detalle_Depositos_por_Socios.txt", "Padron_Socios_con_Aportaciones.txt"}) {
        const std::string expected = read(kExamples / "expected" / name);
        ASSERT_FALSE(expected.empty()) << name;
        EXPECT_EQ(file(name), expected) << name;
    }
}

}  // namespace
}  // namespace coopmod::exports::testing
