/*
 * Calls the two catalog routines by name and checks that each returns 0 and leaves the path and
 * record fields as they were.
 */
#include "suite/catalog_paths.h"

#include <gtest/gtest.h>

#include "common/context_area.h"

namespace coopmod::suite {
namespace {

TEST(CatalogPaths, LeaveThePathsAsTheCatalogGivesThem) {
    runtime::Runtime rt;
    add_catalog_paths(rt);
    common::ContextBuffer ctx;
    std::string name = "FVDRA01 ", first = std::string(44, 'a'), second = std::string(44, 'b');
    // Each checked field repeats one letter, so a different byte written anywhere in it would
    // show.
    std::string record(174, 'r');
    EXPECT_EQ(rt.call("sconr995", {ctx.bytes(), common::Field{name}, common::Field{first},
                                   common::Field{second}}),
              0);
    EXPECT_EQ(rt.call("SCONR991", {ctx.bytes(), common::Field{record}}), 0);
    EXPECT_EQ(first, std::string(44, 'a'));
    EXPECT_EQ(second, std::string(44, 'b'));
    EXPECT_EQ(record, std::string(174, 'r'));
}

}  // namespace
}  // namespace coopmod::suite
