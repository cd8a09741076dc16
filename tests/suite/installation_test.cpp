/*
 * Runs init_installation on an empty temporary root, on one already set up and on one it cannot
 * use, then reads the results back through the SCONA02 catalog routine and the Smena04 log
 * routine. Calls share the fixture's operation, status, key number and open mode buffers, so a
 * test sets the operation before a different kind of call, and a changed open mode stays for the
 * later ones.
 */
#include "suite/installation.h"

#include <gtest/gtest.h>

#include <fstream>

#include "common/context_area.h"
#include "common/display.h"
#include "common/usage_record.h"
#include "recman/btrv_routine.h"
#include "suite/layouts/catalog_record.h"
#include "suite/stand_ins.h"
#include "temp_root.h"

namespace coopmod::suite {
namespace {

using common::Field;
namespace catalog = layouts::catalog_record;
namespace fs = std::filesystem;

struct InstallationTest : ::testing::Test {
    testing::TempRoot root;
    runtime::Runtime rt{runtime::PathMapper{root.path()}};
    common::ContextBuffer ctx;
    std::string operation, status = "       ", key_number = "0000", open_mode = "00r";

    void SetUp() override {
        recman::add_record_manager(rt);
        add_stand_ins(rt);
    }
    std::string read_catalog(std::string& record) {
        // Operation 5 looks for the record whose key equals the one in the record area, so the
        // caller fills in the table name first; a hit overwrites the record area with the stored
        // entry.
        operation = "00005";
        rt.call("SCONA02", {ctx.bytes(), Field{operation}, Field{record}, Field{status},
                            Field{key_number}, Field{open_mode}});
        return status;
    }
};

TEST_F(InstallationTest, CatalogHoldsEveryTableWithItsLengthsAndFile) {
    const InstallationReport report = init_installation(rt);
    EXPECT_EQ(report.catalog_entries_added, 14u);
    EXPECT_EQ(report.created_files,
              (std::vector<std::string>{"C:\\kelu\\datos\\suite\\SCONA02.DAT",
                                        "C:\\kelu\\datos\\suite\\SMENA04.DAT"}));
    ASSERT_EQ(initial_catalog().size(), 14u);
    for (const CatalogEntry& e : initial_catalog()) {
        std::string record(catalog::kLength, ' ');
        common::move_text(catalog::kTableName.in(Field{record}), e.table_name);
        ASSERT_EQ(read_catalog(record), "0000000") << e.table_name;
        const common::ConstField r{record};
        // The key field is one character wider than the table names, hence the added blank.
        EXPECT_EQ(common::view(catalog::kTableName.in(r)), std::string(e.table_name) + " ");
        EXPECT_EQ(common::trim_right(common::view(catalog::kFirstPath.in(r))), e.file_name);
        EXPECT_TRUE(common::is_blank(catalog::kSecondPath.in(r)));
        EXPECT_EQ(common::display::read_unsigned(catalog::kRecordLength.in(r)), e.record_length);
        EXPECT_EQ(common::display::read_unsigned(catalog::kPageSize.in(r)), 4096u);
        EXPECT_EQ(e.file_name.substr(0, 14), "C:\\kelu\\datos\\");
    }
    std::string record(catalog::kLength, ' ');
    common::move_text(catalog::kTableName.in(Field{record}), "FVDRA11");
    EXPECT_EQ(read_catalog(record), "0000004");

    for (const char* folder : {"datos", "exportar", "sistemas/temp"})
        EXPECT_TRUE(fs::is_directory(root.path() / "C" / "kelu" / folder)) << folder;
}

TEST_F(InstallationTest, RunOnAnExistingInstallationKeepsWhatItFinds) {
    init_installation(rt);
    // A catalog entry changed by the installation's administrator stays as it is.
    std::string record(catalog::kLength, ' ');
    common::move_text(catalog::kTableName.in(Field{record}), "FVDRA01");
    ASSERT_EQ(read_catalog(record), "0000000");
    common::move_text(catalog::kFirstPath.in(Field{record}), "C:\\kelu\\otros\\FVDRA01.DAT");
    // Operation 3 updates the record that the read above made current, so the read must come
    // first.
    operation = "00003";
    rt.call("SCONA02", {ctx.bytes(), Field{operation}, Field{record}, Field{status},
                        Field{key_number}, Field{open_mode}});
    ASSERT_EQ(status, "0000000");
    // Operation 1 closes the file, so the second run does not start with this use of it still
    // open.
    operation = "00001";
    rt.call("SCONA02", {ctx.bytes(), Field{operation}, Field{record}, Field{status},
                        Field{key_number}, Field{open_mode}});

    const InstallationReport again = init_installation(rt);
    EXPECT_EQ(again.catalog_entries_added, 0u);
    EXPECT_TRUE(again.created_files.empty());
    // The record area still holds the table name as key, and the read replaces its path with the
    // stored one, so the next check sees the file and not the old buffer.
    ASSERT_EQ(read_catalog(record), "0000000");
    EXPECT_EQ(common::trim_right(common::view(catalog::kFirstPath.in(Field{record}))),
              "C:\\kelu\\otros\\FVDRA01.DAT");
}

TEST_F(InstallationTest, UsageLogKeepsRecordsInCallOrder) {
    init_installation(rt);
    std::string log_key(60, ' ');
    std::vector<std::string> records;
    // Start times out of order: the log keeps the order of the calls, not of the times.
    for (const char* time : {"10000000", "09000000", "11000000"}) {
        common::UsageRecord usage;
        common::FixedClock clock("20261226", time);
        usage.start(ctx.area(), clock, "Fvdra01", "00002");
        usage.finish(clock);
        // Keeps the bytes, as usage itself ends with the iteration; the call gets a separate copy
        // so that the expected value cannot change under it.
        records.emplace_back(usage.bytes().data(), usage.bytes().size());
        std::string record = records.back();
        operation = "00002";
        open_mode = "000";
        rt.call("Smena04", {ctx.bytes(), Field{operation}, Field{record}, Field{log_key},
                            Field{status}, Field{key_number}, Field{open_mode}});
        ASSERT_EQ(status, "0000000");
    }
    std::vector<std::string> read;
    std::string record(common::UsageRecord::kSize, ' ');
    operation = "00012";  // first record by key 0
    for (;;) {
        rt.call("Smena04", {ctx.bytes(), Field{operation}, Field{record}, Field{log_key},
                            Field{status}, Field{key_number}, Field{open_mode}});
        // Any status but zero ends the walk, so the check after the loop is what proves it stopped
        // at the end of the file (9) and not at an error.
        if (status != "0000000")
            break;
        read.push_back(record);
        operation = "00006";
    }
    EXPECT_EQ(status, "0000009");
    EXPECT_EQ(read, records);
}

TEST_F(InstallationTest, FailuresNameWhatFailed) {
    fs::create_directories(root.path());
    // A plain file named C stands where the folder for drive C: must go, so the folders below it
    // cannot be created.
    std::ofstream(root.path() / "C") << "in the way";
    try {
        init_installation(rt);
        FAIL() << "no error";
    } catch (const InstallationError& e) {
        EXPECT_NE(std::string(e.what()).find("cannot create the folder"), std::string::npos)
            << e.what();
    }
}

}  // namespace
}  // namespace coopmod::suite
