/*
 * Checks how the LineFile and IndexedFile wrappers turn their methods into EXTFH calls and pass
 * the statuses back. One test runs a small program on the real handler, then cancels it and reads
 * the operations from the runtime's trace. The other two replace the handler with a scripted one,
 * which logs each operation code and answers from a list, so that the exact sequence of calls and
 * the bytes in the record area can be compared.
 */
#include "filehandler/files.h"

#include <gtest/gtest.h>

#include "common/binary.h"
#include "fixture.h"

namespace coopmod::filehandler {
namespace {

struct FilesTest : testing::Installation {
    // The operations of the EXTFH calls in the trace.
    std::vector<std::int16_t> file_operations() const {
        std::vector<std::int16_t> ops;
        for (const auto& e : rt->trace())
            if (e.kind == runtime::TraceEntry::Kind::Call && e.name == kFileHandler)
                ops.push_back(common::binary::get16(e.args[0]));
        return ops;
    }
};

// An export program in miniature: a report line and an indexed work file, opened by its run
// and left open, closed by its cancel.
class MiniExport : public runtime::Program {
  public:
    void run(runtime::Runtime& rt, runtime::Args) override {
        // Sets the return code to 7 before any file is used; the file calls that follow must not
        // replace it.
        call(rt, "SEVEN", {});
        report_.assign("C:\\kelu\\exportar\\mini.txt");
        report_.open_output(rt);
        report_.write(rt, "first line|");
        work_.assign("C:\\kelu\\sistemas\\temp\\mini.dat");
        work_.create(rt);
        work_.write(rt, "K1  data");
    }
    void on_cancel(runtime::Runtime& rt) override {
        report_.close_if_open(rt);
        work_.close_if_open(rt);
    }

  private:
    LineFile report_{11};
    // Records of 8 bytes with a 4-byte key at offset 0, so "K1  data" has the key "K1" and two
    // spaces.
    IndexedFile work_{8, 0, 4};
};

TEST_F(FilesTest, CancelClosesTheFilesStillOpenAndFileCallsLeaveTheReturnCode) {
    rt->add("SEVEN", runtime::Handler{[](runtime::Runtime&, runtime::Args) { return 7; }});
    rt->add("MINI", [] { return std::make_unique<MiniExport>(); });
    EXPECT_EQ(rt->call("MINI", {}), 7);

    // Tracing starts after the run, so the trace holds the cancel's calls and not the opens and
    // writes.
    rt->set_tracing(true);
    rt->cancel("MINI");
    EXPECT_EQ(file_operations(), (std::vector<std::int16_t>{kClose, kClose}));
    EXPECT_EQ(bytes_of(exported("mini.txt")), "first line|\r\n");

    // The work file was closed with its record in it.
    IndexedFile work{8, 0, 4};
    work.assign("C:\\kelu\\sistemas\\temp\\mini.dat");
    ASSERT_TRUE(work.open_input(*rt).ok());
    ASSERT_TRUE(work.read_key(*rt, "K1").ok());
    EXPECT_EQ(common::view(work.record()), "K1  data");
}

// Answers every EXTFH call with a scripted status and records the operations.
struct ScriptedHandler {
    std::vector<std::string> answers;
    std::vector<std::int16_t> ops;
    // The installed lambda keeps a pointer to this object, which must therefore outlive every file
    // call made through the runtime.
    void install(runtime::Runtime& rt) {
        rt.replace(kFileHandler, runtime::Handler{[this](runtime::Runtime&, runtime::Args a) {
                       ops.push_back(common::binary::get16(a[0]));
                       // The operation is logged first, so the first call has size 1 and takes
                       // answers[0]. Calls past the end of the list get "00", and an unexpected
                       // extra call shows up in ops.
                       const std::string s =
                           ops.size() <= answers.size() ? answers[ops.size() - 1] : "00";
                       ControlBlock(a[1]).set_status(s);
                       return 0;
                   }});
    }
};

TEST_F(FilesTest, CreateIsOutputCloseInputOutputAndStopsAtTheFirstFailure) {
    struct Case {
        std::vector<std::string> answers;
        std::vector<std::int16_t> ops;
        std::string_view status;
    };
    // Output makes the file empty, and the close is needed before it can be opened again for
    // input-output. With "30" as the first answer neither the close nor the second open may
    // follow.
    const Case cases[] = {
        {{"00", "00", "00"}, {kOpenOutput, kClose, kOpenInputOutput}, file_status::kDone},
        {{"30"}, {kOpenOutput}, file_status::kIoError},
        {{"00", "00", "35"}, {kOpenOutput, kClose, kOpenInputOutput}, file_status::kFileMissing},
    };
    for (const auto& c : cases) {
        ScriptedHandler handler{c.answers, {}};
        handler.install(*rt);
        IndexedFile f{38, 0, 8};
        EXPECT_EQ(f.create(*rt), c.status);
        EXPECT_EQ(handler.ops, c.ops);
    }
}

TEST_F(FilesTest, KeyedCallsPutTheKeyIntoTheRecordArea) {
    ScriptedHandler handler{{}, {}};
    handler.install(*rt);
    IndexedFile f{38, 2, 8};
    common::fill(f.record(), 'x');
    f.start(*rt, "0000");
    // The key field is bytes 2 to 9: "0000" is padded to 8 with spaces, and the 2 bytes before and
    // 28 after keep their x.
    EXPECT_EQ(common::view(f.record()), "xx0000    " + std::string(28, 'x'));
    f.read_key(*rt, "12345678901");
    // An 11-byte key is cut to the 8 bytes of the key field and does not run into the data behind
    // it.
    EXPECT_EQ(common::view(f.key()), "12345678");
    EXPECT_EQ(handler.ops, (std::vector<std::int16_t>{kStart, kReadKey}));
}

}  // namespace
}  // namespace coopmod::filehandler
