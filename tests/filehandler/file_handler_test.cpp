#include "filehandler/file_handler.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "common/binary.h"
#include "filehandler/control_block.h"
#include "fixture.h"

namespace coopmod::filehandler {
namespace {

// Calls EXTFH with a raw control block, as a program that keeps its own block would.
struct RawCall : testing::Installation {
    std::array<char, kControlBlockSize> block;
    std::string record = std::string(20, ' ');

    void SetUp() override {
        Installation::SetUp();
        // A block as a program's static data holds it at its first call: spaces.
        block.fill(' ');
        // Only organisation, record length and name are set; the open mode and handle stay spaces,
        // which the handler has to take as a closed file.
        block[fcb::kOrganisation] = static_cast<char>(Organisation::LineSequential);
        common::binary::put16(common::sub(common::Field{block}, fcb::kRecordLength, 2), 20);
        ControlBlock(block).set_name("C:\\kelu\\exportar\\raw.txt");
    }
    std::string_view call(std::int16_t op, std::size_t record_size = 20) {
        std::array<char, 2> code;
        common::binary::put16(code, op);
        rt->call(kFileHandler, {code, block, runtime::Arg{record.data(), record_size}});
        return ControlBlock(block).status();
    }
};

TEST_F(RawCall, ABlockOfSpacesIsAClosedFile) {
    EXPECT_EQ(call(kClose), file_status::kNotOpen);
    EXPECT_EQ(call(kWrite), file_status::kNotOpenForWriting);
    ASSERT_EQ(call(kOpenOutput), file_status::kDone);
    EXPECT_EQ(ControlBlock(block).open_mode(), OpenMode::Output);
    // Four space bytes read as a number give 0x20202020, so this shows that the open replaced the
    // blank handle.
    EXPECT_NE(ControlBlock(block).handle(), 0x20202020);
    record.replace(0, 5, "hello");
    EXPECT_EQ(call(kWrite), file_status::kDone);
    EXPECT_EQ(call(kClose), file_status::kDone);
    EXPECT_EQ(ControlBlock(block).open_mode(), OpenMode::Closed);
    // The record is "hello" and 15 spaces; the trailing spaces are dropped and CR LF ends the
    // line.
    EXPECT_EQ(bytes_of(exported("raw.txt")), "hello\r\n");
}

TEST_F(RawCall, RequestsThatDoNotFitTheFileSetTheirStatus) {
    struct Case {
        const char* what;
        std::function<void(RawCall&)> setup;
        std::int16_t op;
        std::string_view status;
    };
    // The setup lambda captures its value by copy because it runs after this factory has returned.
    auto org = [](char c) { return [c](RawCall& t) { t.block[fcb::kOrganisation] = c; }; };
    auto name = [](const char* n) {
        return [n](RawCall& t) { ControlBlock(t.block).set_name(n); };
    };
    auto open_output = [](RawCall& t) { t.call(kOpenOutput); };
    const Case cases[] = {
        {"unknown organisation", org('X'), kOpenOutput, file_status::kInvalidRequest},
        {"line file for input-output", {}, kOpenInputOutput, file_status::kModeNotAllowed},
        {"blank name", name("   "), kOpenOutput, file_status::kInvalidName},
        {"drive only", name("C:"), kOpenInput, file_status::kInvalidName},
        {"open twice", open_output, kOpenOutput, file_status::kAlreadyOpen},
        {"read on output", open_output, kReadNext, file_status::kNotOpenForReading},
        {"start on a line file", open_output, kStart, file_status::kNotOpenForReading},
        {"rewrite on a line file", open_output, kRewrite, file_status::kNotOpenForRewrite},
        {"unknown operation", open_output, 99, file_status::kInvalidRequest},
        {"record length 0",
         [](RawCall& t) {
             common::binary::put16(common::sub(common::Field{t.block}, fcb::kRecordLength, 2), 0);
         },
         kOpenOutput, file_status::kInvalidRequest},
        {"key outside the record",
         [](RawCall& t) {
             // The key would take bytes 15 to 20, but a 20-byte record ends at byte 19.
             ControlBlock::init(t.block, Organisation::Indexed, 20, 15, 6);
             ControlBlock(t.block).set_name("C:\\kelu\\sistemas\\temp\\k.dat");
         },
         kOpenOutput, file_status::kInvalidRequest},
    };
    for (const auto& c : cases) {
        // Each case needs a new runtime and a blank block, or the mode and name left by the case
        // before would decide its status.
        SetUp();
        // Calling an empty std::function throws, and the line file case has no setup.
        if (c.setup)
            c.setup(*this);
        EXPECT_EQ(call(c.op), c.status) << c.what;
        // Closes what the setup may have opened; the status is ignored because many cases never
        // get a file open.
        call(kClose);
    }
}

TEST_F(RawCall, ARecordAreaShorterThanTheRecordIsRefusedAndNothingIsWritten) {
    ASSERT_EQ(call(kOpenOutput), file_status::kDone);
    // One byte short of the 20 in the block: the write is refused as a whole, without even a line
    // end reaching the file.
    EXPECT_EQ(call(kWrite, 19), file_status::kInvalidRequest);
    ASSERT_EQ(call(kClose), file_status::kDone);
    EXPECT_EQ(bytes_of(exported("raw.txt")), "");
}

TEST_F(RawCall, WithoutARecordManagerAnIndexedOpenAnswersAStatus) {
    runtime::Runtime bare{runtime::PathMapper{root}};
    add_file_handler(bare);
    ControlBlock::init(block, Organisation::Indexed, 20, 0, 4);
    ControlBlock(block).set_name("C:\\kelu\\sistemas\\temp\\k.dat");
    std::array<char, 2> code;
    common::binary::put16(code, kOpenOutput);
    bare.call(kFileHandler, {code, block});
    EXPECT_EQ(ControlBlock(block).status(), file_status::kRecordManagerFailure);
}

TEST_F(RawCall, CreateNewTakesOnlyANameThatNoFileHas) {
    const auto name = [](const char* n) {
        return [n](RawCall& t) { ControlBlock(t.block).set_name(n); };
    };
    const auto file = [this](const char* n, const char* bytes) {
        return [this, n, bytes](RawCall&) { write_bytes(exported(n), bytes); };
    };
    struct Case {
        const char* what;
        std::vector<std::function<void(RawCall&)>> setup;
        std::string_view status;
        std::string left;  // the bytes of raw.txt afterwards
    };
    const Case cases[] = {
        {"a new name", {}, file_status::kDone, ""},
        {"a name a file has", {file("raw.txt", "kept\r\n")}, file_status::kNameInUse, "kept\r\n"},
        {"the name in other letters", {file("RAW.TXT", "")}, file_status::kNameInUse, "(none)"},
        {"a folder that is not there",
         {name("C:\\kelu\\nothing\\raw.txt")},
         file_status::kIoError,
         "(none)"},
        {"an open file", {[](RawCall& t) { t.call(kOpenOutput); }}, file_status::kAlreadyOpen, ""},
    };
    for (const auto& c : cases) {
        std::filesystem::remove_all(root);
        SetUp();
        for (const auto& step : c.setup)
            step(*this);
        EXPECT_EQ(call(kCreateNew), c.status) << c.what;
        // A create new leaves the file closed.
        EXPECT_EQ(ControlBlock(block).open_mode(),
                  c.status == file_status::kAlreadyOpen ? OpenMode::Output : OpenMode::Closed)
            << c.what;
        call(kClose);
        const bool there = std::filesystem::exists(exported("raw.txt"));
        EXPECT_EQ(there ? bytes_of(exported("raw.txt")) : "(none)", c.left) << c.what;
    }
}

TEST_F(RawCall, ACallWithoutAControlBlockEndsTheRun) {
    std::array<char, 2> code;
    common::binary::put16(code, kOpenOutput);
    // Ten bytes cannot hold a control block, so there is nowhere to put a status and the run
    // itself ends with a code.
    std::array<char, 10> short_block{};
    const std::array<runtime::Arg, 2> args{code, short_block};
    EXPECT_EQ(rt->run(kFileHandler, args), runtime::kBadArguments);
}

}  // namespace
}  // namespace coopmod::filehandler
