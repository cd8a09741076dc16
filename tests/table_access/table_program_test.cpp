#include "table_access/table_program.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "common/binary.h"
#include "common/display.h"
#include "table_access/suite_libraries.h"
#include "table_doubles.h"

namespace coopmod::table_access::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using Ops = std::vector<std::int16_t>;
using Events = std::vector<std::string>;

std::string spaces(std::size_t n) {
    return std::string(n, ' ');
}

// Fits text to a fixed-width field: shorter text gets trailing spaces and longer text is cut at n.
std::string padded(std::string_view s, std::size_t n) {
    std::string out(s);
    out.resize(n, ' ');
    return out;
}

// Builds the expected bytes with the same put16 the programs' fields are read and written with, so
// the tests do not spell out a byte order.
std::string int16_bytes(std::int16_t v) {
    std::string s(2, ' ');
    common::binary::put16(common::Field{s.data(), 2}, v);
    return s;
}

// Member order matters: the doubles register themselves on the runtime while being constructed, so
// rt must be declared before d.
struct TableProgramTest : ::testing::Test {
    runtime::Runtime rt;
    Doubles d{rt};
    Caller fvdra01{row_of("FVDRA01")};

    void SetUp() override {
        // A fixed clock makes the times in the usage record predictable.
        rt.set_clock(std::make_unique<common::FixedClock>());
        d.replace_creation_routines();
        rt.set_tracing(true);
    }
    // Empties what the doubles and the trace recorded.
    void forget() {
        // Scripts, the open state of the tables and the lists not named here, such as exist_names,
        // creations and viewed_usage, carry on. Tests that check those lists after several calls
        // use the last entry or the running total.
        rt.clear_trace();
        d.btrv_calls.clear();
        d.reports.clear();
        d.catalog_calls.clear();
        d.logged_usage.clear();
    }
};

TEST_F(TableProgramTest, FirstInsertOnAMissingFileLooksUpCreatesOpensAndInserts) {
    // This EXIST result, in place of the default "00", sends the program through creation. The
    // same "35" is then passed on to FVDRR01 as its last argument.
    d.exist_result = "35";
    fvdra01.record = padded("0000000001resto", 135);
    fvdra01.with("00002", "0000", "000").call(rt);

    EXPECT_THAT(events(rt),
                ElementsAre("FVDRA01", "SCONA02", "Sconr995", "cancel sconr995", "EXIST", "FVDRR01",
                            "cancel FVDRR01", "_BTRV 0", "_BTRV 2", "Sconr974", "Smena04"));
    std::vector<std::string> expected_loads{std::string(kSystemLibrary)};
    for (std::string_view lib : kModuleLibraries)
        expected_loads.emplace_back(lib);
    EXPECT_EQ(loads(rt), expected_loads);

    const std::string file = padded("C:\\KELU\\DATOS\\TABLA.DAT", 44);
    EXPECT_THAT(d.exist_names, ElementsAre(file));
    ASSERT_EQ(d.creations.size(), 1u);
    // The two binary lengths come from the catalog's texts "0135" and "0512". The first argument
    // is accepted as it is.
    EXPECT_THAT(d.creations[0], ElementsAre(::testing::_, "FVDRA01 ", "FVDRA01 ", file,
                                            int16_bytes(135), int16_bytes(512), "35"));

    ASSERT_EQ(d.btrv_calls.size(), 2u);
    const BtrvCall& open = d.btrv_calls[0];
    EXPECT_EQ(open.data, "DUENO-UNO");
    EXPECT_EQ(open.key, file);
    EXPECT_EQ(open.key_number, 0);
    // The open sends the record length, 135, although its data buffer is the nine-character owner
    // name.
    EXPECT_EQ(open.data_length, 135);
    const BtrvCall& insert = d.btrv_calls[1];
    EXPECT_EQ(insert.data, fvdra01.record);
    // On key 0 the record serves as both data buffer and key buffer.
    EXPECT_EQ(insert.key, fvdra01.record);
    EXPECT_EQ(insert.key_number, 0);

    EXPECT_EQ(fvdra01.status, "0000000");
    EXPECT_EQ(fvdra01.operation, "00002");
    EXPECT_EQ(fvdra01.key_number, "0000");
    EXPECT_EQ(fvdra01.open_mode, "000");
}

TEST_F(TableProgramTest, OpenTableIsUsedByTheNextCallsWithoutALookup) {
    fvdra01.with("00005").call(rt);
    EXPECT_THAT(d.exist_names.size(), 1u);
    EXPECT_TRUE(d.creations.empty());  // EXIST found the file
    forget();
    // With the table open the program goes straight to the operation: no lookup, no EXIST, no open
    // and no library loads.
    fvdra01.with("00006").call(rt);
    EXPECT_THAT(events(rt), ElementsAre("FVDRA01", "_BTRV 6", "Sconr974", "Smena04"));
    EXPECT_TRUE(loads(rt).empty());
}

TEST_F(TableProgramTest, CatalogLookupHandsTheCatalogFixedFieldsAndGivesTheCallersBack) {
    // Two answers of 84 make the lookup repeat, so three catalog calls are expected. Each must see
    // the same fixed fields, which shows that a retry does not disturb them.
    d.catalog_script = {84, 84, 0};
    fvdra01.with("00003", "0002", "000").call(rt);

    ASSERT_EQ(d.catalog_calls.size(), 3u);
    for (const CatalogCall& c : d.catalog_calls) {
        EXPECT_EQ(c.operation, "00005");
        EXPECT_EQ(c.key_number, "0000");
        // The last character carries digit and sign: "00r" is minus 2, as "00q" is minus 1 and
        // "00p" minus 0.
        EXPECT_EQ(c.open_mode, "00r");
        EXPECT_EQ(c.key, "FVDRA01 ");
        // The saved operation has six digits here, while the field it came from has five.
        EXPECT_EQ(c.saved_operation, "000003");
        EXPECT_EQ(c.save_operation, "00003");
        EXPECT_EQ(c.save_key_number, "0002");
        EXPECT_EQ(c.save_open_mode, "000");
    }
    // The path is settled once, after the lookup that succeeded, not once per attempt.
    EXPECT_EQ(d.settled_paths.size(), 1u);
    EXPECT_EQ(fvdra01.operation, "00003");
    EXPECT_EQ(fvdra01.key_number, "0002");
    EXPECT_EQ(fvdra01.open_mode, "000");
    EXPECT_THAT(d.btrv_operations(), ElementsAre(0, 3));
}

TEST_F(TableProgramTest, CatalogPathIsCapitalisedExceptItsLastTwoCharacters) {
    // Fourteen characters of directory and thirty letters fill the 44-character path exactly.
    // Capitals reach the first 42, so the last two letters stay small; a shorter path would have
    // only padding there.
    d.catalog_path = "c:\\kelu\\datos\\" + std::string(30, 'a');
    d.exist_result = "00";
    fvdra01.call(rt);
    const std::string expected = "C:\\KELU\\DATOS\\" + std::string(28, 'A') + "aa";
    EXPECT_EQ(d.exist_names.at(0), expected);
    EXPECT_EQ(d.btrv_calls.at(0).key, expected);
    EXPECT_EQ(d.settled_paths.at(0).first, expected);  // Sconr995 sees the capitalised path
}

TEST_F(TableProgramTest, LockedRecordIsRetriedAtOnceUntilTheRecordManagerStopsAnswering84) {
    // Three locked answers and one success make four inserts after the open. The caller sees just
    // the final status, and no report is made for the 84s.
    d.btrv_script[2] = {84, 84, 84, 0};
    fvdra01.with("00002").call(rt);
    EXPECT_THAT(d.btrv_operations(), ElementsAre(0, 2, 2, 2, 2));
    EXPECT_EQ(fvdra01.status, "0000000");
    EXPECT_TRUE(d.reports.empty());

    forget();
    // The table is still open from the insert, so both recorded operations are reads. The final 4
    // is returned without a report.
    d.btrv_script[5] = {84, 4};
    fvdra01.with("00005", "0001").call(rt);  // the key-1 path retries the same way
    EXPECT_THAT(d.btrv_operations(), ElementsAre(5, 5));
    EXPECT_EQ(fvdra01.status, "0000004");
    EXPECT_TRUE(d.reports.empty());
}

TEST_F(TableProgramTest, ConflictOnTheKey0PathRereadsIntoItsOwnBufferAndSendsTheUpdateAgain) {
    // Each 80 is followed by a get equal and another update: update, reread, update, reread,
    // update. The third update gets 0 and ends the loop.
    d.btrv_script[3] = {80, 80, 0};
    // Had the reread gone into the caller's record, these bytes would replace the new data and the
    // later comparisons with the sent record would fail.
    d.get_equal_fill = 'R';
    fvdra01.record = padded("0000000007datos nuevos", 135);
    const std::string sent = fvdra01.record;
    fvdra01.with("00003", "0000", "000").call(rt);

    EXPECT_THAT(d.btrv_operations(), ElementsAre(0, 3, 5, 3, 5, 3));
    const BtrvCall& reread = d.btrv_calls[2];
    // The buffer handed over is 4096 bytes long, while the length field still says 135.
    EXPECT_EQ(reread.data_size, 4096u);
    EXPECT_EQ(reread.key, sent);
    EXPECT_EQ(reread.key_number, 0);
    EXPECT_EQ(reread.data_length, 135);
    EXPECT_EQ(d.btrv_calls[3].data, sent);  // the caller's record, not what was read
    EXPECT_EQ(d.btrv_calls[5].data, sent);
    EXPECT_EQ(fvdra01.record, sent);
    EXPECT_EQ(fvdra01.status, "0000000");
    EXPECT_TRUE(d.reports.empty());
}

TEST_F(TableProgramTest, ConflictOnlyRetriesAnUpdate) {
    // A delete that gets the same 80 is sent once, then reported and returned like another
    // failure.
    d.btrv_script[4] = {80};
    fvdra01.with("00004").call(rt);
    EXPECT_THAT(d.btrv_operations(), ElementsAre(0, 4));
    ASSERT_EQ(d.reports.size(), 1u);
    EXPECT_EQ(d.reports[0].operation, 4);
    EXPECT_EQ(d.reports[0].status, 80);
    EXPECT_EQ(fvdra01.status, "0000080");
}

// On the key-1 path of the first family a conflict is a failure like any other.
class FirstFamilyKey1Conflict : public TableProgramTest,
                                public ::testing::WithParamInterface<const char*> {};

TEST_P(FirstFamilyKey1Conflict, IsReportedAndReturnedWithoutAReread) {
    Caller caller{row_of(GetParam())};
    d.btrv_script[3] = {80};
    // A filler different from the record's spaces tells the two possible key buffers apart.
    caller.key_area = std::string(caller.row.key_area_length, 'K');
    caller.with("00003", "0001").call(rt);

    EXPECT_THAT(d.btrv_operations(), ElementsAre(0, 3));
    EXPECT_EQ(d.btrv_calls[1].key, caller.key_area);
    EXPECT_EQ(d.btrv_calls[1].key_number, 1);
    ASSERT_EQ(d.reports.size(), 1u);
    EXPECT_EQ(d.reports[0].name, caller.row.table_name);
    EXPECT_EQ(d.reports[0].operation, 3);
    EXPECT_EQ(d.reports[0].status, 80);
    EXPECT_EQ(caller.status, "0000080");
    // Only the tail of the trace is compared: the lookup and open come first, and what matters
    // here is that the report comes before the usage calls.
    const Events e = events(rt);
    EXPECT_THAT(Events(e.end() - 4, e.end()),
                ElementsAre("SCONR31", "cancel SCONR31", "Sconr974", "Smena04"));
}

INSTANTIATE_TEST_SUITE_P(KeyedTables, FirstFamilyKey1Conflict,
                         ::testing::Values("FVDRA01", "FVDRA04", "FVDRA06", "FVDRA10"));

// The key area is used when a keyed table is called with key number 1. Other key numbers, and
// tables without a key area, use the record as key buffer, but the number itself is still sent on.
TEST_F(TableProgramTest, KeyNumberPicksTheKeyBuffer) {
    struct Case {
        const char* program;
        const char* key_number;
        bool key_area_is_buffer;
        std::int16_t sent_key_number;
    };
    const Case cases[] =
        {
            {"FVDRA01", "0001", true, 1},  {"FVDRA01", "0002", false, 2},
            {"FVDRA01", "0000", false, 0}, {"FVDRA10", "0001", true, 1},
            {"FVDRA02", "0001", false, 1},  // a plain table has no key-1 path
            {"FVDRA09", "0003", false, 3},
        };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.program) + " " + c.key_number);
        Caller caller{row_of(c.program)};
        // Different fillers show which of the two buffers was sent as the key.
        caller.record = std::string(caller.row.record_length, 'r');
        caller.key_area = std::string(caller.row.key_area_length, 'k');
        forget();
        caller.with("00005", c.key_number).call(rt);
        // The last call is taken because a program's first case also opens its table, while the
        // later FVDRA01 cases find it open.
        const BtrvCall& read = d.btrv_calls.back();
        EXPECT_EQ(read.operation, 5);
        EXPECT_EQ(read.key, c.key_area_is_buffer ? caller.key_area : caller.record);
        EXPECT_EQ(read.key_number, c.sent_key_number);
        EXPECT_EQ(read.data_size, caller.row.record_length);
        EXPECT_EQ(caller.key_number, c.key_number);
    }
}

TEST_F(TableProgramTest, UnexpectedStatusIsReportedAndTheTableStaysOpen) {
    struct Case {
        std::int16_t status;
        bool reported;
    };
    // 3006 is an ordinary failure in the first family.
    const Case cases[] = {{0, false}, {3, false}, {4, false}, {5, false},  {9, false},
                          {2, true},  {12, true}, {22, true}, {3006, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        forget();
        d.btrv_script[9] = {c.status};
        fvdra01.with("00009").call(rt);
        // The status comes back as seven digits, so 3006 becomes "0003006".
        EXPECT_EQ(fvdra01.status,
                  common::display::unsigned_text(static_cast<std::uint64_t>(c.status), 7));
        ASSERT_EQ(d.reports.size(), c.reported ? 1u : 0u);
        if (c.reported) {
            EXPECT_EQ(d.reports[0].name, "FVDRA01 ");
            EXPECT_EQ(d.reports[0].operation, 9);
            EXPECT_EQ(d.reports[0].status, c.status);
        }
        // The address comparison is true for the first element alone. No lookup in later rounds
        // shows that even a reported failure leaves the table open.
        EXPECT_EQ(d.catalog_calls.size(), &c == cases ? 1u : 0u);  // opened by the first call only
    }
}

TEST_F(TableProgramTest, CloseOfATableThatIsNotOpenSendsNothingAndLeavesTheStatus) {
    // A value no answer produces here, so any write to the status field would be noticed.
    fvdra01.status = "1234567";
    fvdra01.with("00001").call(rt);
    EXPECT_THAT(events(rt), ElementsAre("FVDRA01", "Sconr974", "Smena04"));
    EXPECT_EQ(fvdra01.status, "1234567");
    ASSERT_EQ(d.logged_usage.size(), 1u);
    // The usage name starts at position 262 and is 20 characters wide. It is filled in even though
    // no operation was sent.
    EXPECT_EQ(d.logged_usage[0].substr(262, 20), padded("Fvdra01", 20));
}

TEST_F(TableProgramTest, CloseOfAnOpenTableClosesItAndTheNextCallOpensItAgain) {
    fvdra01.with("00005").call(rt);
    forget();
    fvdra01.status = "1234567";
    fvdra01.with("00001").call(rt);
    EXPECT_THAT(d.btrv_operations(), ElementsAre(1));
    // The close sends the same owner name and path as the open did, not the caller's record.
    EXPECT_EQ(d.btrv_calls[0].data, "DUENO-UNO");
    EXPECT_EQ(d.btrv_calls[0].key, padded("C:\\KELU\\DATOS\\TABLA.DAT", 44));
    EXPECT_EQ(fvdra01.status, "1234567");
    forget();
    fvdra01.with("00005").call(rt);
    // Closing also drops the result of the lookup: the next read asks the catalog again before it
    // opens.
    EXPECT_EQ(d.catalog_calls.size(), 1u);
    EXPECT_THAT(d.btrv_operations(), ElementsAre(0, 5));
}

TEST_F(TableProgramTest, FailedCloseIsReportedAndTheTableCountsAsClosed) {
    fvdra01.with("00005").call(rt);
    forget();
    // The close is answered with 22, yet the next read starts with an open, so the program does
    // not try the close again.
    d.btrv_script[1] = {22};
    fvdra01.with("00001").call(rt);
    ASSERT_EQ(d.reports.size(), 1u);
    EXPECT_EQ(d.reports[0].operation, 1);
    EXPECT_EQ(d.reports[0].status, 22);
    EXPECT_THAT(events(rt), ElementsAre("FVDRA01", "_BTRV 1", "SCONR31", "cancel SCONR31",
                                        "Sconr974", "Smena04"));
    forget();
    fvdra01.with("00005").call(rt);
    EXPECT_THAT(d.btrv_operations(), ElementsAre(0, 5));
}

TEST_F(TableProgramTest, ModeUnlockingReleasesTheLocksAtTheEndOfEveryCall) {
    struct Step {
        const char* operation;
        Ops expected;
    };
    // The steps depend on each other: the first finds the table closed, the second opens it, the
    // third uses it and the fourth closes it. Mode "00r" adds operation 27 to the end of each.
    const Step steps[] = {
        {"00001", {27}},        // close of a table that is not open
        {"00005", {0, 5, 27}},  // open and read
        {"00006", {6, 27}},
        {"00001", {1, 27}},  // close of the open table
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.operation);
        forget();
        fvdra01.with(s.operation, "0000", "00r").call(rt);
        EXPECT_EQ(d.btrv_operations(), s.expected);
        const BtrvCall& unlock = d.btrv_calls.back();
        EXPECT_EQ(unlock.data, fvdra01.record);
        EXPECT_EQ(unlock.key, fvdra01.record);
        // The unlock comes before the usage calls, so Smena04 remains the last event.
        EXPECT_EQ(events(rt).back(), "Smena04");
    }
    // A call that ends before its operation still unlocks.
    forget();
    d.catalog_script = {4};
    // The last step closed the table, so this read needs a lookup. Status 4 ends it before the
    // open, leaving the unlock as the sole record manager call.
    fvdra01.with("00005", "0000", "00r").call(rt);
    EXPECT_EQ(d.btrv_operations(), Ops{27});
}

TEST_F(TableProgramTest, TwoByteFieldsWithoutADeclaredValueHoldTwoSpacesAtTheFirstCall) {
    // The second round repeats the check after a cancel. The read at the end of each round puts
    // other values in the fields, so finding spaces again shows that the cancel reset them.
    for (int life = 0; life < 2; ++life) {
        forget();
        // Closing a table that is not open sends just the unlock, so the fields are seen before an
        // operation has set them.
        fvdra01.with("00001", "0000", "00r").call(rt);
        ASSERT_EQ(d.btrv_calls.size(), 1u);
        // Two spaces are the bytes 32 and 32, and 32 * 256 + 32 = 8224, whichever byte comes
        // first.
        EXPECT_EQ(d.btrv_calls[0].status, 8224);  // RM-STATUS
        EXPECT_EQ(d.btrv_calls[0].data_length, 8224);
        EXPECT_EQ(d.btrv_calls[0].key_number, 8224);
        fvdra01.with("00005", "0000", "00r").call(rt);
        rt.cancel("FVDRA01");
    }
}

TEST_F(TableProgramTest, CancelledProgramOpensItsTableAgainWithoutClosingTheEarlierOpen) {
    fvdra01.with("00005").call(rt);
    // A cancel makes the program forget that its table is open but sends no close. The following
    // call therefore starts with a lookup and an open, and no operation 1 appears.
    rt.cancel("FVDRA01");
    forget();
    fvdra01.with("00005").call(rt);
    EXPECT_EQ(d.catalog_calls.size(), 1u);
    EXPECT_THAT(d.btrv_operations(), ElementsAre(0, 5));
}

TEST_F(TableProgramTest, CatalogWithoutTheProgramCallsSconr01AndEndsTheCallBeforeTheOpen) {
    d.catalog_script = {4};
    d.missing_program_path = "C:\\kelu\\datos\\inventado.dat";
    fvdra01.with("00005").call(rt);
    // The running program's name is in the report text, filled to 52 characters, while SCONR01
    // runs; the field is blank again when the call returns.
    EXPECT_THAT(d.missing_program_texts, ElementsAre(padded("OPCION DE PRUEBA", 52)));
    EXPECT_EQ(common::view(fvdra01.ctx().report_text()), spaces(52));
    EXPECT_THAT(events(rt), ElementsAre("FVDRA01", "SCONA02", "SCONR01", "Sconr974", "Smena04"));
    EXPECT_EQ(fvdra01.status, "0000004");
    EXPECT_EQ(fvdra01.operation, "00005");
    EXPECT_EQ(fvdra01.open_mode, "000");

    // Also when the program's last record-manager call succeeded: no open under the name that
    // SCONR01 made up.
    d.catalog_script = {0, 4};
    // The first call uses the 0 and opens, the second closes, and the third meets the 4. That way
    // an earlier success is on record when the failing lookup happens.
    fvdra01.with("00005").call(rt);
    fvdra01.with("00001").call(rt);
    forget();
    fvdra01.with("00005").call(rt);
    EXPECT_THAT(events(rt), ElementsAre("FVDRA01", "SCONA02", "SCONR01", "Sconr974", "Smena04"));
    EXPECT_EQ(fvdra01.status, "0000004");
}

TEST_F(TableProgramTest, BlankFirstPathUnderPathMode1EndsTheCallBeforeTheOpen) {
    // The catalog still supplies a second path, but it is not used in place of the blank first
    // one. The status stays at the 0 of the successful lookup.
    d.catalog_path = "";
    fvdra01.with("00005").call(rt);
    EXPECT_THAT(events(rt), ElementsAre("FVDRA01", "SCONA02", "Sconr995", "cancel sconr995",
                                        "Sconr974", "Smena04"));
    EXPECT_EQ(fvdra01.status, "0000000");
}

TEST_F(TableProgramTest, PathMode2UsesTheFirstPathAsMode1Does) {
    common::move_text(fvdra01.ctx().path_mode(), "2");
    fvdra01.with("00005").call(rt);
    EXPECT_EQ(d.btrv_calls.at(0).key, padded("C:\\KELU\\DATOS\\TABLA.DAT", 44));
}

TEST_F(TableProgramTest, FailedLookupReportsWithAbortReportSetAndEndsTheRunWithoutLogging) {
    d.catalog_script = {30};
    // The report's return code becomes the code of the exception that ends the run, so a value
    // other than 0 shows where it came from.
    d.report_return_code = 77;
    try {
        // The mode asks for an unlock, but the exception leaves the program before that step, and
        // the event list has no record manager call.
        fvdra01.with("00005", "0000", "00r").call(rt);
        FAIL() << "the run goes on";
    } catch (const runtime::RunEnded& end) {
        EXPECT_EQ(end.code, 77);
    }
    ASSERT_EQ(d.reports.size(), 1u);
    EXPECT_EQ(d.reports[0].name, "SCONA02 ");
    EXPECT_EQ(d.reports[0].operation, 5);
    EXPECT_EQ(d.reports[0].status, 30);
    EXPECT_EQ(d.reports[0].abort_report, 'S');
    // The flag is 'S' during the report and back to 'N' afterwards, even though the run ends.
    EXPECT_EQ(fvdra01.ctx().abort_report()[0], 'N');
    EXPECT_THAT(events(rt), ElementsAre("FVDRA01", "SCONA02", "SCONR31"));  // no cancel, no log
}

TEST_F(TableProgramTest, MissingFileUnderAModeOtherThan0IsNeitherTestedNorCreated) {
    for (const char* mode : {"00q", "00r"}) {
        SCOPED_TRACE(mode);
        forget();
        // The open fails with 12, yet under these modes the call goes on to its read. That read
        // answers 3, which is what the caller receives, and neither status is reported.
        d.btrv_script[0] = {12};
        d.btrv_script[5] = {3};
        fvdra01.with("00005", "0000", mode).call(rt);
        EXPECT_TRUE(d.exist_names.empty());
        EXPECT_TRUE(d.creations.empty());
        // The open mode travels in the key number field of the open.
        EXPECT_EQ(d.btrv_calls.at(0).key_number, mode == std::string("00q") ? -1 : -2);
        EXPECT_EQ(d.btrv_operations().at(1), 5);
        EXPECT_EQ(fvdra01.status, "0000003");
        EXPECT_TRUE(d.reports.empty());
        EXPECT_EQ(fvdra01.open_mode, mode);
    }
    EXPECT_EQ(d.catalog_calls.size(), 1u);  // the table stayed closed, so each call looks up
}

TEST_F(TableProgramTest, MinusZeroOpenModeCountsAsMode0) {
    d.exist_result = "35";
    // Negative zero must compare equal to zero, or the missing file would not be created. The
    // caller gets the text back with its sign.
    fvdra01.with("00002", "0000", "00p").call(rt);
    EXPECT_EQ(d.creations.size(), 1u);
    EXPECT_EQ(fvdra01.open_mode, "00p");
}

TEST_F(TableProgramTest, FailedCreationEndsTheCallAndTheNextCallTriesAgain) {
    d.exist_result = "35";
    d.creation_results = {"09", "00"};
    fvdra01.with("00002").call(rt);
    EXPECT_THAT(events(rt), ElementsAre("FVDRA01", "SCONA02", "Sconr995", "cancel sconr995",
                                        "EXIST", "FVDRR01", "Sconr974", "Smena04"));
    EXPECT_EQ(fvdra01.status, "0000003");  // the table is not open
    forget();
    fvdra01.with("00002").call(rt);
    EXPECT_THAT(events(rt),
                ElementsAre("FVDRA01", "SCONA02", "Sconr995", "cancel sconr995", "EXIST", "FVDRR01",
                            "cancel FVDRR01", "_BTRV 0", "_BTRV 2", "Sconr974", "Smena04"));
    EXPECT_EQ(loads(rt).size(), 1 + kModuleLibraryCount);
}

TEST_F(TableProgramTest, FailedOpenIsReportedAsOperation0AndEndsTheCall) {
    d.btrv_script[0] = {46};
    fvdra01.with("00005").call(rt);
    ASSERT_EQ(d.reports.size(), 1u);
    EXPECT_EQ(d.reports[0].operation, 0);
    EXPECT_EQ(d.reports[0].status, 46);
    EXPECT_THAT(d.btrv_operations(), ElementsAre(0));
    EXPECT_EQ(fvdra01.status, "0000046");  // the open's status, not the lookup's
    forget();
    fvdra01.with("00005").call(rt);
    EXPECT_THAT(d.btrv_operations(), ElementsAre(0, 5));
}

TEST_F(TableProgramTest, UsageRecordCountsTheAskedChangeAndNamesTheProgram) {
    struct Case {
        const char* operation;
        std::int16_t answer;
        const char* name;
        const char* inserts;
        const char* updates;
        const char* deletes;
    };
    // Counters follow the operation asked for, not its result: the insert answered 5 and the
    // delete answered 4 both count as one. The close comes last, so the table is open for the rows
    // before it.
    const Case cases[] = {
        {"00002", 5, "Fvdra01", "0000001", "0000000", "0000000"},  // failed insert counts
        {"00003", 0, "Fvdra01", "0000000", "0000001", "0000000"},
        {"00004", 4, "Fvdra01", "0000000", "0000000", "0000001"},
        {"00006", 0, "", "0000000", "0000000", "0000000"},  // read next: blank name
        {"00005", 0, "Fvdra01", "0000000", "0000000", "0000000"},
        {"00001", 0, "Fvdra01", "0000000", "0000000", "0000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.operation);
        forget();
        // The text is turned into the script's key, so "00003" sets the answer for operation 3.
        d.btrv_script[static_cast<std::int16_t>(std::stoi(c.operation))] = {c.answer};
        fvdra01.with(c.operation).call(rt);
        ASSERT_EQ(d.logged_usage.size(), 1u);
        const std::string& u = d.logged_usage[0];
        EXPECT_EQ(u.substr(262, 20), padded(c.name, 20));
        // Three seven-digit counters lie side by side: inserts at 303, updates at 310 and deletes
        // at 317.
        EXPECT_EQ(u.substr(303, 7), c.inserts);
        EXPECT_EQ(u.substr(310, 7), c.updates);
        EXPECT_EQ(u.substr(317, 7), c.deletes);
        // Both usage routines must receive the same record, so nothing may change it between the
        // two calls.
        EXPECT_EQ(d.viewed_usage.back(), u);
        EXPECT_THAT(d.log_calls.back(),
                    ElementsAre("00002", u, spaces(60), spaces(7), "0000", "000"));
    }
}

TEST_F(TableProgramTest, EndTimeIsTakenAfterTheUnlock) {
    // The clock is changed while the unlock is being answered. A time read before it shows the old
    // date, and one read after it shows the new date and time.
    d.btrv_hook = [this](const BtrvCall& c) {
        if (c.operation == 27)
            rt.set_clock(std::make_unique<common::FixedClock>("20270101", "23595900"));
    };
    fvdra01.with("00005", "0000", "00r").call(rt);
    const std::string& u = d.logged_usage.at(0);
    // The start date at position 26 must still be the original one. The sixteen characters at 42
    // are the end date and time together.
    EXPECT_EQ(u.substr(26, 8), "20261226");
    EXPECT_EQ(u.substr(42, 16), "2027010123595900");
}

// Per program: the name it looks itself up by and reports under, its usage name, its owner
// buffer and the lengths it hands the record manager.
TEST_F(TableProgramTest, EachProgramUsesTheValuesOfItsRow) {
    struct Case {
        const char* program;
        const char* catalog_key;
        const char* usage_name;
        const char* owner;
        std::size_t record;
        std::size_t key_area;
    };
    const Case cases[] = {
        {"FVDRA01", "FVDRA01 ", "Fvdra01", "DUENO-UNO", 135, 110},
        {"FVDRA02", "FVDRA02 ", "Fvdra02", "DUENO-UNO", 91, 0},
        {"FVDRA03", "FVDRA03 ", "Fvdra03", "DUENO-UNO", 42, 0},
        {"FVDRA04", "FVDRA04 ", "Fvdra04", "DUENO-UNO", 135, 110},
        {"FVDRA05", "FVDRA05 ", "Fvdra05", "DUENO-UNO", 96, 0},
        {"FVDRA06", "FVDRA06 ", "Fvdra06", "DUENO-UNO", 275, 244},
        {"FVDRA07", "FVDRA07 ", "Fvdra07", "DUENO-UNO", 103, 0},
        {"FVDRA08", "FVDRA08 ", "Fvdra08", "DUENO-UNO", 43, 0},
        {"FVDRA09", "FVDRA09 ", "Fvdra09", "DUENO-UNO", 1414, 0},
        {"FVDRA10", "FVDRA10 ", "Fvdra10", "DUENO-UNO", 135, 46},
        {"FVDRA99", "FVDRA99 ", "Fvdra99", "DUENO-UNO", 240, 0},
        {"FQMZA01", "FQMZA01 ", "FQMZA01", "DUENO-DOS", 204, 29},
        {"FQMZA02", "FQMZA02 ", "FQMZA02", "DUENO-DOS", 183, 158},
        {"FQMZA03", "FQMZA03 ", "FQMZA03", "DUENO-DOS", 72, 42},
    };
    // A row added to the instance table fails here until this list has a case for it.
    ASSERT_EQ(table_instances().size(), std::size(cases));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        forget();
        Caller caller{row_of(c.program)};
        EXPECT_EQ(caller.row.key_area_length, c.key_area);
        // Key number 1 brings the key area into play where there is one. Mode "00q" skips the file
        // test and sends no unlock, so the calls are open, then read.
        caller.with("00005", "0001", "00q").call(rt);
        ASSERT_EQ(d.catalog_calls.size(), 1u);
        EXPECT_EQ(d.catalog_calls[0].key, c.catalog_key);
        EXPECT_EQ(d.logged_usage.at(0).substr(262, 20), padded(c.usage_name, 20));
        ASSERT_GE(d.btrv_calls.size(), 2u);
        EXPECT_EQ(d.btrv_calls[0].data, c.owner);
        const BtrvCall& read = d.btrv_calls[1];
        EXPECT_EQ(read.data_size, c.record);
        // A key area length of 0 marks a table without one, whose key buffer is the whole record:
        // 91 bytes for FVDRA02, against 110 for FVDRA01.
        EXPECT_EQ(read.key.size(), c.key_area == 0 ? c.record : c.key_area);
    }
}

TEST_F(TableProgramTest, ProgramHandsBackTheReturnCodeOfItsLastCall) {
    // Smena04 is the last routine called, so its return value of 5 is what the caller must get.
    rt.replace("Smena04", [](runtime::Runtime&, runtime::Args) { return 5; });
    EXPECT_EQ(fvdra01.with("00005").call(rt), 5);
}

}  // namespace
}  // namespace coopmod::table_access::testing
