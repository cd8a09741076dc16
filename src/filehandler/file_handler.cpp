#include "filehandler/file_handler.h"

#include <filesystem>
#include <memory>
#include <unordered_map>

#include "common/binary.h"
#include "filehandler/control_block.h"
#include "filehandler/file_status.h"
#include "filehandler/line_sequential.h"
#include "filehandler/record_manager_file.h"

namespace coopmod::filehandler {

namespace {

// One open file of the table: a line-sequential file or an indexed one.
struct OpenFile {
    OpenMode mode;
    // Taken from the block at open. Later calls cut the caller's record area to this length,
    // whatever the block says by then.
    std::size_t record_length;
    // Exactly one of the two pointers is set in a stored entry; open stores nothing when both are
    // null.
    std::unique_ptr<LineSequentialFile> line;
    std::unique_ptr<RecordManagerFile> indexed;
};

// The handler's open files, by handle. Handles start at 1 and are not reused within a runtime,
// so a stale handle in a block never reaches another file.
struct OpenFiles {
    std::unordered_map<std::int32_t, OpenFile> files;
    std::int32_t next_handle = 1;

    // The pointer stays good while other files are added, since the map does not move its
    // elements, but erasing the entry ends it. Handle 0 finds nothing.
    OpenFile* find(std::int32_t handle) {
        auto it = files.find(handle);
        return it == files.end() ? nullptr : &it->second;
    }
};

// The name field up to its first NUL, as the host path mapping takes it.
std::string_view file_name(const ControlBlock& cb) {
    // Bytes after a NUL are dropped, so "A.DAT", NUL, "XY" gives "A.DAT"; without a NUL the whole
    // field is used, padding included.
    std::string_view name = cb.name();
    if (auto nul = name.find('\0'); nul != std::string_view::npos)
        name = name.substr(0, nul);
    return name;
}

bool reads(OpenMode m) {
    return m == OpenMode::Input || m == OpenMode::InputOutput;
}
bool writes(OpenMode m) {
    return m == OpenMode::Output || m == OpenMode::InputOutput;
}

class FileHandler : public runtime::Program {
  public:
    void run(runtime::Runtime& rt, runtime::Args args) override {
        const runtime::Arg op = param(args, 0, 2, kFileHandler);
        ControlBlock cb(param(args, 1, kControlBlockSize, kFileHandler));
        // Open, close and delete need no record area. Leaving it out gives an empty field, which
        // the length checks in perform answer with "90" for the operations that do need one.
        const common::Field record = args.size() > 2 ? args[2] : common::Field{};
        cb.set_status(perform(rt, common::binary::get16(op), cb, record));
    }

  private:
    std::string_view perform(runtime::Runtime& rt, std::int16_t op, ControlBlock& cb,
                             common::Field record) {
        auto& table = rt.shared<OpenFiles>();
        OpenFile* f = table.find(cb.handle());
        switch (op) {
            case kOpenInput:
                return open(rt, table, f, cb, OpenMode::Input);
            case kOpenOutput:
                return open(rt, table, f, cb, OpenMode::Output);
            case kOpenInputOutput:
                return open(rt, table, f, cb, OpenMode::InputOutput);
            case kClose:
                return close(rt, table, f, cb);
            case kDeleteFile:
                return delete_file(rt, f, cb);
            case kCreateNew:
                return create_new(rt, f, cb);
            case kWrite:
                if (f == nullptr || !writes(f->mode))
                    return file_status::kNotOpenForWriting;
                if (record.size() < f->record_length)
                    return file_status::kInvalidRequest;
                return f->line ? f->line->write(record.first(f->record_length))
                               : f->indexed->write(rt, record.first(f->record_length));
            case kRewrite:
                if (f == nullptr || f->mode != OpenMode::InputOutput)
                    return file_status::kNotOpenForRewrite;
                if (!f->indexed || record.size() < f->record_length)
                    return file_status::kInvalidRequest;
                return f->indexed->rewrite(rt, record.first(f->record_length));
            case kReadNext:
                if (f == nullptr || !reads(f->mode))
                    return file_status::kNotOpenForReading;
                if (record.size() < f->record_length)
                    return file_status::kInvalidRequest;
                return f->line ? f->line->read_next(record.first(f->record_length))
                               : f->indexed->read_next(rt, record.first(f->record_length));
            case kReadKey:
            case kStart:
                if (f == nullptr || !reads(f->mode))
                    return file_status::kNotOpenForReading;
                if (!f->indexed || record.size() < f->record_length)
                    return file_status::kInvalidRequest;
                return op == kReadKey ? f->indexed->read_key(rt, record.first(f->record_length))
                                      : f->indexed->start(rt, record.first(f->record_length));
            default:
                return file_status::kInvalidRequest;
        }
    }

    static std::string_view open(runtime::Runtime& rt, OpenFiles& table, const OpenFile* f,
                                 ControlBlock& cb, OpenMode mode) {
        if (f != nullptr)
            return file_status::kAlreadyOpen;
        // A stored file has at least one byte per record; the checks in perform count on that to
        // refuse an empty record area.
        const std::size_t length = cb.record_length();
        if (length == 0)
            return file_status::kInvalidRequest;
        const std::string_view name = file_name(cb);
        // A name that cannot be mapped is refused for both organisations, although the indexed
        // branch passes on the name and not the host path.
        const auto path = rt.paths().map(name);
        if (!path)
            return file_status::kInvalidName;

        OpenFile opened{mode, length, nullptr, nullptr};
        std::string_view status = file_status::kDone;
        switch (static_cast<Organisation>(cb.organisation())) {
            case Organisation::LineSequential:
                if (mode == OpenMode::InputOutput)
                    return file_status::kModeNotAllowed;
                opened.line = mode == OpenMode::Input
                                  ? LineSequentialFile::open_input(*path, status)
                                  : LineSequentialFile::open_output(*path, status);
                break;
            case Organisation::Indexed: {
                const KeyLayout layout{length, cb.key_offset(), cb.key_length()};
                // The key must lie inside the record, as it is later cut out of it: with 100-byte
                // records, offset 90 and length 10 pass, while length 11 reaches 101 and is
                // refused.
                if (layout.key_length == 0 || layout.key_offset + layout.key_length > length)
                    return file_status::kInvalidRequest;
                // The mode is not passed on, so for a file opened for input it is perform that
                // turns writes away.
                opened.indexed = mode == OpenMode::Output
                                     ? RecordManagerFile::create(rt, name, layout, status)
                                     : RecordManagerFile::open(rt, name, layout, status);
                break;
            }
            default:
                return file_status::kInvalidRequest;
        }
        if (!opened.line && !opened.indexed)
            return status;
        // A handle is spent and the block changed after a successful open alone; a failed one
        // leaves handle and mode as they were.
        const std::int32_t handle = table.next_handle++;
        table.files.emplace(handle, std::move(opened));
        cb.set_handle(handle);
        cb.set_open_mode(mode);
        return status;
    }

    static std::string_view close(runtime::Runtime& rt, OpenFiles& table, OpenFile* f,
                                  ControlBlock& cb) {
        if (f == nullptr)
            return file_status::kNotOpen;
        // The file counts as closed whatever the close answers: nothing more can be done on it.
        const std::string_view status = f->line ? f->line->close() : f->indexed->close(rt);
        // This destroys the entry f points to, so the status is fetched before it, and the handle
        // must still be in the block to find the entry.
        table.files.erase(cb.handle());
        cb.set_handle(0);
        cb.set_open_mode(OpenMode::Closed);
        return status;
    }

    static std::string_view create_new(runtime::Runtime& rt, const OpenFile* f,
                                       const ControlBlock& cb) {
        if (f != nullptr)
            return file_status::kAlreadyOpen;
        const auto path = rt.paths().map(file_name(cb));
        if (!path)
            return file_status::kInvalidName;
        return create_new_file(*path);
    }

    static std::string_view delete_file(runtime::Runtime& rt, const OpenFile* f,
                                        const ControlBlock& cb) {
        if (f != nullptr)
            return file_status::kAlreadyOpen;
        const auto path = rt.paths().map(file_name(cb));
        if (!path)
            return file_status::kInvalidName;
        std::error_code ec;
        if (!std::filesystem::exists(*path, ec))
            return file_status::kFileMissing;
        return std::filesystem::remove(*path, ec) ? file_status::kDone : file_status::kIoError;
    }
};

}  // namespace

void add_file_handler(runtime::Runtime& rt) {
    rt.add(kFileHandler, runtime::Runtime::Factory{[] { return std::make_unique<FileHandler>(); }});
}

}  // namespace coopmod::filehandler
