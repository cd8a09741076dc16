/*
 * Checks the building of drive, folder and file names in blank-padded fields, and the mapping of
 * one to a path.
 */
#include "exports/export_names.h"

#include <gtest/gtest.h>

#include "runtime/paths.h"

namespace coopmod::exports {
namespace {

// The first name has 51 characters and 29 blanks, 80 in all. The mapper ignores the blanks.
TEST(ExportNames, DriveFolderAndFileInABlankPaddedFieldThatTheRuntimeMaps) {
    const std::string name = export_name('D', "Padron_Socios_con_Aportaciones.txt");
    ASSERT_EQ(name.size(), kFixedNameWidth);
    EXPECT_EQ(name,
              "D:\\kelu\\exportar\\Padron_Socios_con_Aportaciones.txt" + std::string(29, ' '));
    EXPECT_EQ(temp_name('C', "Ocrea38.Dat", 40),
              "C:\\kelu\\sistemas\\temp\\Ocrea38.Dat" + std::string(7, ' '));
    const runtime::PathMapper paths{"/inst"};
    EXPECT_EQ(paths.map(name),
              std::filesystem::path("/inst/D/kelu/exportar/Padron_Socios_con_Aportaciones.txt"));
}

// The export folder takes 17 of the 20 characters, leaving three for the file name.
TEST(ExportNames, ANameLongerThanItsFieldIsCut) {
    EXPECT_EQ(export_name('C', "ABCDEFGHIJ", 20), "C:\\kelu\\exportar\\ABC");
    std::string field(24, 'x');
    put_name(common::Field{field.data(), field.size()}, 'E', kTempFolder, "W");
    EXPECT_EQ(field, "E:\\kelu\\sistemas\\temp\\W ");
}

}  // namespace
}  // namespace coopmod::exports
