/*
 * Tests line-sequential files at two levels: the encoding of one record as a line, and whole files
 * written and read through LineFile. Encoding drops trailing spaces and escapes the bytes that
 * would break a line; decoding undoes the escapes and pads the record with spaces again. The file
 * tests compare bytes on disk with records in memory, and follow the statuses from open through
 * the end of the file to close and delete. A file has to be closed before it can be opened in
 * another way or removed.
 */
#include "filehandler/line_sequential.h"

#include <gtest/gtest.h>

#include "common/packed.h"
#include "filehandler/files.h"
#include "fixture.h"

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

}  // namespace
}  // namespace coopmod::filehandler
