/*
 * Checks how a line layout places its columns, each closed by a "|", on one layout shared by the
 * tests.
 */
#include "exports/export_line.h"

#include <gtest/gtest.h>

namespace coopmod::exports {
namespace {

// Widths 6 + 8 + 3 plus three separators make 20, so the columns start at 0, 7 and 16.
const LineLayout kLayout{{"Codigo", 6}, {"Nombre largo", 8}, {"S", 3}};

TEST(ExportLine, ColumnsFollowEachOtherEachWithItsSeparator) {
    EXPECT_EQ(kLayout.length(), 20u);
    EXPECT_EQ(kLayout.offset(0), 0u);
    EXPECT_EQ(kLayout.offset(1), 7u);
    EXPECT_EQ(kLayout.offset(2), 16u);
}

TEST(ExportLine, TitlesAreLeftJustifiedAndCutToTheirColumns) {
    std::string line(20, 'x');
    kLayout.put_titles(common::Field{line.data(), line.size()});
    EXPECT_EQ(line, "Codigo|Nombre l|S  |");
}

// Writing the separators blanks the columns between them, and a line one byte short is refused.
TEST(ExportLine, ALineOfSeparatorsKeepsItsFullLengthAndItsColumnsAreFilledInPlace) {
    std::string line(20, 'x');
    const common::Field f{line.data(), line.size()};
    kLayout.put_separators(f);
    EXPECT_EQ(line, "      |        |   |");
    common::move_text(kLayout.column(f, 1), "ANA");
    EXPECT_EQ(line, "      |ANA     |   |");
    std::string short_line(19, ' ');
    EXPECT_THROW(kLayout.put_separators(common::Field{short_line.data(), short_line.size()}),
                 std::invalid_argument);
}

}  // namespace
}  // namespace coopmod::exports
