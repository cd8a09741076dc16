#include "filehandler/line_sequential.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>

#include "common/packed.h"
#include "filehandler/files.h"
#include "fixture.h"
#include "recman/child_process.h"

namespace coopmod::filehandler {
namespace {

using testing::Installation;

std::string encoded(std::string_view record) {
    std::string out;
    encode_line(record, out);
    return out;
}

struct EncodingCase {
    std::string record;
    std::string line;  // on disk, line end included
};

TEST(LineEncoding, WritesUpToTheLastNonSpaceAndEscapesOnlyLineBytes) {
    using namespace std::string_literals;
    // An escape is a NUL followed by the byte plus 0x40: 0x0A becomes J, 0x0D becomes M, 0x1A
    // becomes Z and NUL becomes @. Literals with a NUL inside need the s suffix, or they would end
    // at the first one.
    const EncodingCase cases[] = {
        {"ABC   ", "ABC\r\n"},
        {"      ", "\r\n"},
        {"  A B |", "  A B |\r\n"},
        {"tab\there \xD1\xE9\xFF|", "tab\there \xD1\xE9\xFF|\r\n"},  // plain text as it is
        {"a\nb\rc"s, "a\0Jb\0Mc\r\n"s},
        {"\0\x1A  "s, "\0@\0Z\r\n"s},
        {"x\0"s, "x\0@\r\n"s},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(encoded(c.record), c.line) << c.record;
        // Filled with question marks so that a byte decode_line fails to set, padding included,
        // shows in the comparison.
        std::string back(c.record.size(), '?');
        std::string_view content = c.line;
        // decode_line takes the content of a line without its CR LF.
        content.remove_suffix(2);
        EXPECT_TRUE(decode_line(content, back));
        EXPECT_EQ(back, c.record);
    }
}

TEST(LineEncoding, ANulThatEscapesNothingIsData) {
    using namespace std::string_literals;
    std::string record(4, '?');
    // A is not the second byte of an escape and the last NUL has nothing after it, so both NULs
    // stay as data; the fourth byte is padding.
    EXPECT_TRUE(decode_line("\0A\0"s, record));
    EXPECT_EQ(record, "\0A\0 "s);
}

TEST(LineEncoding, ALineLongerThanTheRecordKeepsItsFirstBytes) {
    std::string record(3, '?');
    // False reports that bytes were lost: two of the five do not fit.
    EXPECT_FALSE(decode_line("ABCDE", record));
    EXPECT_EQ(record, "ABC");
}

using LineFileTest = Installation;

TEST_F(LineFileTest, EveryByteValueRoundTrips) {
    // Records like the snapshot's: text, then packed amounts, then trailing spaces; together
    // they hold every byte value, in every place of a record.
    constexpr std::size_t kLength = 358;
    std::vector<std::string> records;
    // Each record starts with all 256 values, turned by 64 places from the one before.
    for (int shift = 0; shift < 4; ++shift) {
        std::string r(kLength, ' ');
        for (int i = 0; i < 256; ++i)
            r[static_cast<std::size_t>(i)] = static_cast<char>((i + shift * 64) % 256);
        // Fifteen digits and the sign fill the 8 bytes of a packed field completely.
        common::packed::write(common::sub(common::Field{r}, 280, 8), -123456789012345);
        common::packed::write(common::sub(common::Field{r}, 288, 8), 1000000000000 + shift);
        // A negative amount ending in 0 as the last field: the record's last byte is 0x0D.
        if (shift % 2 == 1)
            common::packed::write(common::sub(common::Field{r}, 350, 8), -10);
        records.push_back(r);
    }
    // A record of spaces becomes an empty line and must come back at its full length.
    records.push_back(std::string(kLength, ' '));
    using namespace std::string_literals;
    std::string line_bytes(kLength, ' ');
    line_bytes.replace(0, 6, "\r\n\r\x1A\0\0"s);
    // With a line feed as its last byte the record has no trailing spaces to drop, and its end
    // must not be taken for the end of the line.
    line_bytes.back() = '\n';
    records.push_back(line_bytes);

    LineFile out(kLength);
    out.assign("C:\\kelu\\sistemas\\temp\\USER0001A38.txt");
    ASSERT_TRUE(out.open_output(*rt).ok());
    for (const auto& r : records)
        ASSERT_TRUE(out.write(*rt, r).ok());
    ASSERT_TRUE(out.close(*rt).ok());

    LineFile in(kLength);
    in.assign("C:\\kelu\\sistemas\\temp\\USER0001A38.txt");
    ASSERT_TRUE(in.open_input(*rt).ok());
    for (const auto& r : records) {
        ASSERT_TRUE(in.read_next(*rt).ok());
        EXPECT_EQ(common::view(in.record()), r);
    }
    // The end is reported once; a further read gets a different status.
    EXPECT_EQ(in.read_next(*rt), file_status::kAtEnd);
    EXPECT_EQ(in.read_next(*rt), file_status::kNoNextRecord);
    EXPECT_TRUE(in.close(*rt).ok());
}

TEST_F(LineFileTest, ExportLinesKeepTheirFullLengthAndPlainTextIsWrittenUnchanged) {
    // A line of empty columns still ends in its last separator.
    std::string empty_columns(40, ' ');
    // Byte 39 is the last of the 40, so the separator there keeps the spaces before it from being
    // dropped.
    empty_columns[9] = '|';
    empty_columns[39] = '|';
    const std::string text = "00000001|Oficina Principal \xD1u\xF1oa     |";

    LineFile f(40);
    // The spaces after the extension are padding and are dropped, while those before it belong to
    // the name. Drive and folder match in either case.
    f.assign("c:\\KELU\\exportar\\OFICINAS_032024_   .txt    ");
    ASSERT_TRUE(f.open_output(*rt).ok());
    EXPECT_TRUE(f.write(*rt, empty_columns).ok());
    EXPECT_TRUE(f.write(*rt, text).ok());
    // write without a text sends the record area as it stands, here all spaces, which gives the
    // empty last line.
    common::fill(f.record(), ' ');
    EXPECT_TRUE(f.write(*rt).ok());
    ASSERT_TRUE(f.close(*rt).ok());

    EXPECT_EQ(bytes_of(exported("OFICINAS_032024_   .txt")),
              empty_columns + "\r\n" + text + "\r\n" + "\r\n");
}

TEST_F(LineFileTest, OpenOutputReplacesAnEarlierFile) {
    write_bytes(exported("X.txt"), "old line\r\nanother\r\n");
    LineFile f(10);
    f.assign("C:\\kelu\\exportar\\X.txt");
    ASSERT_TRUE(f.open_output(*rt).ok());
    ASSERT_TRUE(f.close(*rt).ok());
    EXPECT_EQ(bytes_of(exported("X.txt")), "");
}

TEST_F(LineFileTest, ReadsShortLinesLfEndsAndALastLineWithoutEnd) {
    // Five lines: a short one, an empty one, one ended by LF alone, one of 10 bytes for a 6-byte
    // record, and one that the end of the file closes.
    write_bytes(exported("in.txt"), "ab\r\n\r\nxyz\nlong line!\r\nend");
    LineFile f(6);
    f.assign("C:\\kelu\\exportar\\in.txt");
    ASSERT_TRUE(f.open_input(*rt).ok());
    const std::pair<std::string_view, std::string> expected[] = {
        {file_status::kDone, "ab    "}, {file_status::kDone, "      "},
        {file_status::kDone, "xyz   "}, {file_status::kRecordTooLong, "long l"},
        {file_status::kDone, "end   "},
    };
    // After the long line the next read gives "end": the four bytes that did not fit are skipped
    // and do not become a record.
    for (const auto& [status, record] : expected) {
        EXPECT_EQ(f.read_next(*rt), status);
        EXPECT_EQ(common::view(f.record()), record);
    }
    EXPECT_EQ(f.read_next(*rt), file_status::kAtEnd);
}

TEST_F(LineFileTest, AnEmptyFileIsAtItsEndAtOnce) {
    write_bytes(work("empty.txt"), "");
    LineFile f(8);
    f.assign("C:\\kelu\\sistemas\\temp\\empty.txt");
    ASSERT_TRUE(f.open_input(*rt).ok());
    // A file of no bytes has no lines, so the first read must not deliver a blank record.
    EXPECT_EQ(f.read_next(*rt), file_status::kAtEnd);
}

TEST_F(LineFileTest, OpenInputOfAMissingFileAnswers35AndTheFileStaysClosed) {
    LineFile f(8);
    f.assign("C:\\kelu\\sistemas\\temp\\nothing.txt");
    EXPECT_EQ(f.open_input(*rt), file_status::kFileMissing);
    EXPECT_FALSE(f.is_open());
    // The failed open must leave the block closed, or this read would go to a file that was never
    // opened.
    EXPECT_EQ(f.read_next(*rt), file_status::kNotOpenForReading);
    EXPECT_EQ(f.close(*rt), file_status::kNotOpen);
}

TEST_F(LineFileTest, AFileThatCannotBeCreatedAnswers30AndItsWritesAreRefused) {
    LineFile f(8);
    // The folder does not exist and opening for output does not create it.
    f.assign("C:\\no\\such\\folder\\x.txt");
    EXPECT_EQ(f.open_output(*rt), file_status::kIoError);
    EXPECT_EQ(f.write(*rt, "line"), file_status::kNotOpenForWriting);
    EXPECT_EQ(f.close(*rt), file_status::kNotOpen);
}

TEST_F(LineFileTest, DeleteRemovesTheClosedFile) {
    LineFile f(8);
    f.assign("C:\\kelu\\sistemas\\temp\\Ocrea38.Dat");
    ASSERT_TRUE(f.open_output(*rt).ok());
    // Removing an open file is refused; the same call succeeds after the close.
    EXPECT_EQ(f.remove(*rt), file_status::kAlreadyOpen);
    ASSERT_TRUE(f.close(*rt).ok());
    EXPECT_TRUE(f.remove(*rt).ok());
    EXPECT_FALSE(std::filesystem::exists(work("Ocrea38.Dat")));
    EXPECT_EQ(f.remove(*rt), file_status::kFileMissing);
}

// Names of the export folder's files being written: "." + name + "." + pid + "-" + n + ".tmp".
std::vector<std::string> temporaries_in(const std::filesystem::path& folder) {
    std::vector<std::string> out;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.front() == '.' && name.ends_with(".tmp"))
            out.push_back(name);
    }
    std::sort(out.begin(), out.end());
    return out;
}

// The name of a temporary of `file` as the writer `pid` would give it.
std::string temporary_of(const std::string& file, pid_t pid, int n = 1) {
    return "." + file + "." + std::to_string(pid) + "-" + std::to_string(n) + ".tmp";
}

// A process id that no process has any longer: that of a child that has ended.
pid_t ended_process() {
    const pid_t pid = ::fork();
    if (pid == 0)
        ::_exit(0);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return pid;
}

constexpr const char* kName = "C:\\kelu\\exportar\\X.txt";

TEST_F(LineFileTest, TheNameHoldsTheEarlierFileUntilTheCloseGivesItTheNewOne) {
    write_bytes(exported("X.txt"), "old|\r\n");
    LineFile f(10);
    f.assign(kName);
    ASSERT_TRUE(f.open_output(*rt).ok());
    ASSERT_TRUE(f.write(*rt, "new|").ok());
    EXPECT_EQ(bytes_of(exported("X.txt")), "old|\r\n");
    const std::vector<std::string> writing = temporaries_in(exported(""));
    ASSERT_EQ(writing.size(), 1u);
    EXPECT_TRUE(writing[0].starts_with(".X.txt." + std::to_string(::getpid()) + "-")) << writing[0];
    EXPECT_TRUE(is_temporary_name(writing[0])) << writing[0];

    ASSERT_TRUE(f.close(*rt).ok());
    EXPECT_EQ(bytes_of(exported("X.txt")), "new|\r\n");
    EXPECT_TRUE(temporaries_in(exported("")).empty());
}

struct TemporaryNameCase {
    std::string name;
    bool temporary;
};

class TemporaryNames : public ::testing::TestWithParam<TemporaryNameCase> {};

TEST_P(TemporaryNames, AreTheNamesOfFilesBeingWritten) {
    EXPECT_EQ(is_temporary_name(GetParam().name), GetParam().temporary) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(
    Names, TemporaryNames,
    ::testing::Values(TemporaryNameCase{".X.txt.4321-1.tmp", true},
                      TemporaryNameCase{".BDC01(ED01)_112025_   .txt.7-12.tmp", true},
                      TemporaryNameCase{".X.4321-1.tmp", true}, TemporaryNameCase{"X.txt", false},
                      TemporaryNameCase{"X.txt.4321-1.tmp", false},        // not hidden
                      TemporaryNameCase{"..4321-1.tmp", false},            // no file's name
                      TemporaryNameCase{".X.txt.4321.tmp", false},         // no number
                      TemporaryNameCase{".X.txt.43a1-1.tmp", false},       // no process id
                      TemporaryNameCase{".X.txt.4321-1.tmp.keep", false},  // kept by someone
                      TemporaryNameCase{".tmp", false}));

TEST_F(LineFileTest, OfTwoWritersOfOneNameTheOneClosedLastStandsWhole) {
    for (const bool first_closes_last : {true, false}) {
        LineFile first(10), second(10);
        first.assign(kName);
        second.assign(kName);
        ASSERT_TRUE(first.open_output(*rt).ok());
        ASSERT_TRUE(second.open_output(*rt).ok());
        for (int i = 0; i < 1000; ++i) {
            first.write(*rt, "first|");
            second.write(*rt, "second|");
        }
        LineFile& last = first_closes_last ? first : second;
        ASSERT_TRUE((first_closes_last ? second : first).close(*rt).ok());
        ASSERT_TRUE(last.close(*rt).ok());
        std::string whole;
        for (int i = 0; i < 1000; ++i)
            whole += first_closes_last ? "first|\r\n" : "second|\r\n";
        EXPECT_EQ(bytes_of(exported("X.txt")), whole) << first_closes_last;
        EXPECT_TRUE(temporaries_in(exported("")).empty());
    }
}

TEST_F(LineFileTest, TheNextOpenOfANameRemovesOnlyTheTemporariesOfWritersThatAreGone) {
    const pid_t gone = ended_process();
    // Another process that is writing X.txt and waits to be told to close it.
    recman::testing::Child writer([&](const recman::testing::Child::Channel& ch) {
        runtime::Runtime own{runtime::PathMapper{root}};
        add_file_handler(own);
        LineFile f(10);
        f.assign(kName);
        if (!f.open_output(own).ok() || !f.write(own, "other|").ok())
            return 1;
        ch.send('w');
        ch.receive();
        return f.close(own).ok() ? 0 : 2;
    });
    ASSERT_EQ(writer.receive(), 'w');
    const std::vector<std::string> live = temporaries_in(exported(""));
    ASSERT_EQ(live.size(), 1u);
    // Another writer of this process.
    LineFile mine(10);
    mine.assign(kName);
    ASSERT_TRUE(mine.open_output(*rt).ok());
    const std::vector<std::string> kept_names = temporaries_in(exported(""));

    struct Leftover {
        std::string name;
        bool removed;
    };
    const Leftover leftovers[] = {
        {temporary_of("X.txt", gone), true},
        {temporary_of("x.TXT", gone, 7), true},          // the same name in other letters
        {temporary_of("X.txt", ::getpid(), 999), true},  // this process writes no such file
        {temporary_of("Y.txt", gone), false},            // another file's
        {temporary_of("X.txt", gone) + ".keep", false},  // no temporary name
        {"." + std::string("X.txt.") + std::to_string(gone) + ".tmp", false},
    };
    for (const auto& l : leftovers)
        write_bytes(exported(l.name), "half a li");

    LineFile next(10);
    next.assign(kName);
    ASSERT_TRUE(next.open_output(*rt).ok());
    for (const auto& l : leftovers)
        EXPECT_EQ(std::filesystem::exists(exported(l.name)), !l.removed) << l.name;
    for (const std::string& name : kept_names)
        EXPECT_TRUE(std::filesystem::exists(exported(name))) << name;

    ASSERT_TRUE(next.write(*rt, "next|").ok());
    ASSERT_TRUE(mine.write(*rt, "mine|").ok());
    ASSERT_TRUE(next.close(*rt).ok());
    ASSERT_TRUE(mine.close(*rt).ok());
    EXPECT_EQ(bytes_of(exported("X.txt")), "mine|\r\n");
    writer.send('c');
    EXPECT_EQ(writer.wait(), 0);
    EXPECT_EQ(bytes_of(exported("X.txt")), "other|\r\n");
}

TEST_F(LineFileTest, AWriterKilledPartWayLeavesTheEarlierFileAndTheNextOpenClearsItsTemporary) {
    for (const bool earlier : {true, false}) {
        std::filesystem::remove(exported("X.txt"));
        if (earlier)
            write_bytes(exported("X.txt"), "earlier|\r\n");
        recman::testing::Child writer([&](const recman::testing::Child::Channel& ch) {
            runtime::Runtime own{runtime::PathMapper{root}};
            add_file_handler(own);
            LineFile f(10);
            f.assign(kName);
            if (!f.open_output(own).ok())
                return 1;
            for (int i = 0; i < 20000; ++i)
                f.write(own, "line|");
            ch.send('w');
            ch.receive();
            return 2;
        });
        ASSERT_EQ(writer.receive(), 'w');
        writer.kill();
        ASSERT_EQ(writer.wait(), 128 + SIGKILL);

        EXPECT_EQ(std::filesystem::exists(exported("X.txt")), earlier);
        if (earlier) {
            EXPECT_EQ(bytes_of(exported("X.txt")), "earlier|\r\n");
        }
        ASSERT_EQ(temporaries_in(exported("")).size(), 1u);

        LineFile next(10);
        next.assign(kName);
        ASSERT_TRUE(next.open_output(*rt).ok());
        ASSERT_TRUE(next.close(*rt).ok());
        EXPECT_TRUE(temporaries_in(exported("")).empty());
    }
}

TEST_F(LineFileTest, AFileWhoseWritingFailedIsDroppedAndTheEarlierOneStays) {
    write_bytes(exported("X.txt"), "earlier|\r\n");
    // A process that may write no more than a few kilobytes into a file, as on a full disk.
    recman::testing::Child writer([&](const recman::testing::Child::Channel&) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit small{8192, 8192};
        ::setrlimit(RLIMIT_FSIZE, &small);
        runtime::Runtime own{runtime::PathMapper{root}};
        add_file_handler(own);
        LineFile f(100);
        f.assign(kName);
        if (!f.open_output(own).ok())
            return 1;
        for (int i = 0; i < 1000; ++i)
            f.write(own, std::string(99, 'x') + "|");
        return f.close(own) == file_status::kIoError ? 0 : 2;
    });
    EXPECT_EQ(writer.wait(), 0);
    EXPECT_EQ(bytes_of(exported("X.txt")), "earlier|\r\n");
    EXPECT_TRUE(temporaries_in(exported("")).empty());
}

TEST_F(LineFileTest, AReplacementKeepsTheEarlierFilesPermissionsAndALinkIsWrittenThrough) {
    write_bytes(exported("X.txt"), "earlier|\r\n");
    std::filesystem::permissions(exported("X.txt"), std::filesystem::perms(0640));
    std::filesystem::create_directories(root / "elsewhere");
    write_bytes(root / "elsewhere" / "target.txt", "earlier|\r\n");
    std::filesystem::create_symlink(root / "elsewhere" / "target.txt", exported("L.txt"));

    for (const char* name : {kName, "C:\\kelu\\exportar\\L.txt"}) {
        LineFile f(10);
        f.assign(name);
        ASSERT_TRUE(f.open_output(*rt).ok()) << name;
        ASSERT_TRUE(f.write(*rt, "new|").ok());
        ASSERT_TRUE(f.close(*rt).ok());
    }
    EXPECT_EQ(bytes_of(exported("X.txt")), "new|\r\n");
    EXPECT_EQ(std::filesystem::status(exported("X.txt")).permissions(),
              std::filesystem::perms(0640));
    EXPECT_TRUE(std::filesystem::is_symlink(exported("L.txt")));
    EXPECT_EQ(bytes_of(root / "elsewhere" / "target.txt"), "new|\r\n");
    EXPECT_TRUE(temporaries_in(root / "elsewhere").empty());
}

TEST_F(LineFileTest, AFileThisRunMayNotWriteAnswers37AndStays) {
    write_bytes(exported("X.txt"), "earlier|\r\n");
    std::filesystem::permissions(exported("X.txt"), std::filesystem::perms(0444));
    // The run goes on as a user that is not the superuser, who may write any file.
    recman::testing::Child run([&](const recman::testing::Child::Channel&) {
        constexpr uid_t kNobody = 65534;
        if (::geteuid() == 0 && (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0))
            return 1;
        runtime::Runtime own{runtime::PathMapper{root}};
        add_file_handler(own);
        LineFile f(10);
        f.assign(kName);
        return f.open_output(own) == file_status::kModeNotAllowed ? 0 : 2;
    });
    EXPECT_EQ(run.wait(), 0);
    EXPECT_EQ(bytes_of(exported("X.txt")), "earlier|\r\n");
    EXPECT_TRUE(temporaries_in(exported("")).empty());
}

TEST_F(LineFileTest, AFileStillOpenWhenTheRuntimeEndsTakesItsName) {
    LineFile f(10);
    f.assign(kName);
    ASSERT_TRUE(f.open_output(*rt).ok());
    ASSERT_TRUE(f.write(*rt, "kept|").ok());
    rt.reset();
    EXPECT_EQ(bytes_of(exported("X.txt")), "kept|\r\n");
    EXPECT_TRUE(temporaries_in(exported("")).empty());
}

}  // namespace
}  // namespace coopmod::filehandler
