// The record manager through its C entry point, as a C program calls it.

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "coopmod/coopmod.h"
#include "recman/operations.h"
#include "recman/status.h"

namespace coopmod::abi_testing {
namespace {

// Gives each test its own temporary root with a folder D/tables, so that a name such as
// D:\tables\none.dat resolves below root_. One position block serves the one file a test has open,
// and btrv() passes it on each call.
class BtrvEntry : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "coopmod-btrv-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        std::filesystem::create_directories(root_ / "D" / "tables");
        ASSERT_EQ(coopmod_set_root(root_.c_str()), 0);
        block_.fill(' ');
    }
    void TearDown() override {
        // The switch to another root comes before remove_all, so that the runtime on root_ lets go
        // of its files first.
        coopmod_set_root((root_ / "released").c_str());
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }

    // One call with C storage; `key` is a NUL-terminated C string copied into a 255-byte buffer.
    int32_t btrv(int16_t op, char* data, int16_t& length, const char* key, int16_t key_number,
                 int16_t& status) {
        // Clearing the whole buffer and copying at most 254 characters keeps the key
        // NUL-terminated. As a member, key_ still holds what the call wrote back, which the test
        // reads afterwards.
        std::memset(key_, 0, sizeof key_);
        std::strncpy(key_, key, sizeof key_ - 1);
        char rm_text[15] = {};
        int16_t rm_word = 0;
        return _BTRV(&op, &status, block_.data(), data, &length, key_, &key_number, rm_text,
                     &rm_word);
    }

    std::filesystem::path root_;
    std::array<char, 128> block_;
    char key_[255];
};

// A create specification: 12-byte records, one unique key on bytes 1-4.
std::array<char, 32> spec() {
    std::array<char, 32> s;
    // Bytes that no put() below sets stay the character '0', not binary zero. Each put() copies a
    // 16-bit value in the machine's byte order; the key position at offset 16 counts from 1.
    s.fill('0');
    auto put = [&](std::size_t at, int16_t v) { std::memcpy(s.data() + at, &v, 2); };
    put(0, 12);
    put(2, 1024);
    put(4, 1);
    put(10, 32);
    put(16, 1);
    put(18, 4);
    put(20, 2);
    return s;
}

TEST_F(BtrvEntry, CreatesOpensWritesAndReadsAFile) {
    int16_t status = -1;
    auto s = spec();
    int16_t length = static_cast<int16_t>(s.size());
    EXPECT_EQ(btrv(recman::kCreate, s.data(), length, "D:\\tables\\c file.dat", 0, status), 0);
    EXPECT_TRUE(std::filesystem::exists(root_ / "D" / "tables" / "c file.dat"));

    char owner[9] = {};
    length = 0;
    ASSERT_EQ(btrv(recman::kOpen, owner, length, "D:\\tables\\c file.dat", -2, status), 0);
    // The higher key goes in first, so reading backwards below shows key order, not insertion
    // order. Length 12 leaves out the NUL.
    char record[13] = "0002payload2";
    length = 12;
    EXPECT_EQ(btrv(recman::kInsert, record, length, "", 0, status), 0);
    std::memcpy(record, "0001payload1", 12);
    EXPECT_EQ(btrv(recman::kInsert, record, length, "", 0, status), 0);

    char buffer[64];
    std::memset(buffer, '#', sizeof buffer);
    // A read replaces length with the record's size, so the full buffer size is set again before
    // the next one.
    length = sizeof buffer;
    EXPECT_EQ(btrv(recman::kGetEqual, buffer, length, "0002", 0, status), 0);
    EXPECT_EQ(status, recman::kOk);
    EXPECT_EQ(length, 12);
    EXPECT_EQ(std::string(buffer, 12), "0002payload2");
    EXPECT_EQ(buffer[12], '#');
    EXPECT_EQ(std::string(key_, 4), "0002");
    length = sizeof buffer;
    // The position kept in the block decides here, not the empty key: it moves from 0002 to 0001,
    // and the next call finds nothing before that.
    EXPECT_EQ(btrv(recman::kGetPrevious, buffer, length, "", 0, status), 0);
    EXPECT_EQ(std::string(buffer, 12), "0001payload1");
    length = sizeof buffer;
    EXPECT_EQ(btrv(recman::kGetPrevious, buffer, length, "", 0, status), recman::kEndOfFile);

    // A data length shorter than the record: the status, nothing written.
    std::memset(buffer, '#', sizeof buffer);
    length = 11;
    EXPECT_EQ(btrv(recman::kGetFirst, buffer, length, "", 0, status), recman::kDataBufferTooShort);
    EXPECT_EQ(buffer[0], '#');
    EXPECT_EQ(length, 11);

    length = 0;
    EXPECT_EQ(btrv(recman::kClose, owner, length, "", 0, status), 0);
    EXPECT_EQ(btrv(recman::kClose, owner, length, "", 0, status), recman::kFileNotOpen);
    EXPECT_EQ(status, recman::kFileNotOpen);
}

// A COBOL caller hands the file name as a 44-character field, blank-padded, with its other
// data right behind it; a C caller may end the name with a NUL. The name is the field alone.
TEST_F(BtrvEntry, FileNameIsTheFirst44CharactersOfTheKeyBuffer) {
    struct CallerStorage {
        char name[44];
        char behind[20];
    };
    struct Case {
        const char* label;
        std::string name;  // the field's text, blank-padded to 44 unless it holds a NUL
    };
    const std::string full = "D:\\tables\\nombre-de-cuarenta-y-cuatro-le.dat";
    ASSERT_EQ(full.size(), 44u);
    const Case cases[] = {
        {"blank-padded", "D:\\tables\\padded.dat"},
        {"the whole field", full},
        {"ended by a NUL", std::string("D:\\tables\\ended.dat") + '\0' + "zzzz"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        CallerStorage storage;
        std::memset(storage.name, ' ', sizeof storage.name);
        std::memcpy(storage.name, c.name.data(), c.name.size());
        std::memset(storage.behind, 'X', sizeof storage.behind);
        const std::string host_name =
            std::string(c.name.c_str()).substr(std::string("D:\\tables\\").size());

        int16_t status = -1;
        auto s = spec();
        int16_t length = static_cast<int16_t>(s.size());
        int16_t op = recman::kCreate, key_number = 0;
        char rm_text[15] = {};
        int16_t rm_word = 0;
        EXPECT_EQ(_BTRV(&op, &status, block_.data(), s.data(), &length, storage.name,
                        &key_number, rm_text, &rm_word),
                  0);
        EXPECT_TRUE(std::filesystem::exists(root_ / "D" / "tables" / host_name));

        char owner[9] = {};
        length = 0;
        op = recman::kOpen;
        EXPECT_EQ(_BTRV(&op, &status, block_.data(), owner, &length, storage.name, &key_number,
                        rm_text, &rm_word),
                  0);
        op = recman::kClose;
        EXPECT_EQ(_BTRV(&op, &status, block_.data(), owner, &length, storage.name, &key_number,
                        rm_text, &rm_word),
                  0);
    }
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(root_ / "D" / "tables"),
                            std::filesystem::directory_iterator{}),
              3);
}

// A name field allocated at exactly 44 bytes: nothing past it is read (AddressSanitizer would
// stop the test at the read).
TEST_F(BtrvEntry, NothingPastTheNameFieldIsRead) {
    auto field = std::make_unique<char[]>(44);
    std::memset(field.get(), ' ', 44);
    const std::string name = "D:\\tables\\exact.dat";
    std::memcpy(field.get(), name.data(), name.size());
    int16_t status = -1;
    char owner[9] = {};
    int16_t length = 0, op = recman::kOpen, key_number = 0;
    char rm_text[15] = {};
    int16_t rm_word = 0;
    EXPECT_EQ(_BTRV(&op, &status, block_.data(), owner, &length, field.get(), &key_number,
                    rm_text, &rm_word),
              recman::kFileNotFound);
    auto s = spec();
    length = static_cast<int16_t>(s.size());
    op = recman::kCreate;
    EXPECT_EQ(_BTRV(&op, &status, block_.data(), s.data(), &length, field.get(), &key_number,
                    rm_text, &rm_word),
              0);
    EXPECT_TRUE(std::filesystem::exists(root_ / "D" / "tables" / "exact.dat"));
}

TEST_F(BtrvEntry, AnswersBadCallsWithTheirStatus) {
    int16_t status = -1;
    char data[16] = {};
    int16_t length = sizeof data;
    // The block is still blank, so the operation code is checked ahead of the open file: 99 gives
    // kInvalidOperation where a valid read gives kFileNotOpen.
    EXPECT_EQ(btrv(99, data, length, "", 0, status), recman::kInvalidOperation);
    EXPECT_EQ(status, recman::kInvalidOperation);
    EXPECT_EQ(btrv(recman::kGetFirst, data, length, "", 0, status), recman::kFileNotOpen);
    length = 0;
    EXPECT_EQ(btrv(recman::kOpen, data, length, "D:\\tables\\none.dat", 0, status),
              recman::kFileNotFound);
    EXPECT_EQ(btrv(recman::kOpen, data, length, "", 0, status), recman::kInvalidFileName);
}

}  // namespace
}  // namespace coopmod::abi_testing
