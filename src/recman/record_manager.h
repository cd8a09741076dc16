#pragma once
// The keyed record manager: the handles of one process's open record-manager files and the
// operations on them (operations.h), answered with the statuses of status.h.
//
// A handle's state lives here: its file, its key path, its position (the current record's row
// id, version and bytes), the record it holds locked and the record whose change last met a
// conflict. The caller's 128-byte position block only names the handle.
//
// Rules the callers rely on:
// - Get operations return the record in the data buffer, its length in the data length and
//   its key value (key length bytes) in the key buffer; the key number picks the key path, and
//   get next and previous go on along the path of the last positioning, in the order of the
//   key's values and, among equal values, in the order of insertion. A get that finds nothing
//   (4, 9) leaves the handle without a current record.
// - Insert and update also return the key value of the handle's key path in the key buffer,
//   when the key buffer holds it; insert makes the new record the current one on the path of
//   its key number.
// - A lock bias on a get locks the record it returns for the handle and releases the record
//   the handle held locked before. A record locked by another handle, of this process or
//   another, answers 84 to a lock request, an update or a delete; with the wait bias the get
//   waits until the lock is gone (a lock of another handle of this process answers 84 at once,
//   as the process has only one thread to release it). The locks of a process that died do not
//   count.
// - An update or delete of a record changed or deleted by another handle since this handle
//   read it answers 80; the handle's next get equal whose key value the record still has
//   finds that very record again, even among duplicates, so a re-read and retry works.
// - When the file behind an open handle was removed or replaced, the handle's next operation
//   answers 3006, or the operation in flight does, and the handle is closed.
// - Every open mode opens for reading and writing. Create replaces a file that exists when it
//   begins, unless its key number is -1 (kFileExists); a file that another process puts under
//   the name while the create runs stays, and the create answers as if it had come first. It
//   leaves the file closed.

#include <cstdint>
#include <memory>
#include <vector>

#include "common/text.h"
#include "recman/operations.h"
#include "recman/position_block.h"
#include "recman/record_file.h"
#include "recman/status.h"
#include "runtime/paths.h"

namespace coopmod::recman {

// The arguments of one call that the record manager reads or writes.
struct Request {
    std::int16_t operation = 0;
    common::Field position_block;  // kPositionBlockSize bytes
    common::Field data;            // the data buffer; its size is its capacity
    std::int16_t data_length = 0;  // in and out
    common::Field key;             // the key buffer; for open and create the file name
    std::int16_t key_number = 0;   // the key path; for open the open mode
};

class RecordManager {
  public:
    RecordManager();
    ~RecordManager();
    RecordManager(const RecordManager&) = delete;
    RecordManager& operator=(const RecordManager&) = delete;

    // Performs one call; the file names of open and create are mapped through `paths`.
    Status call(Request& request, const runtime::PathMapper& paths);

    // The number of handles open (the ones whose blocks were lost included).
    std::size_t open_handles() const;

  private:
    struct Handle;
    enum class LockMode { kNone, kWait, kNoWait };

    Status open(Request& r, const runtime::PathMapper& paths);
    Status create(Request& r, const runtime::PathMapper& paths);
    Handle* handle_of(common::ConstField block);
    void close(Handle& h, common::Field block);
    bool replaced(Handle& h);
    Status get(Handle& h, Request& r, int operation, LockMode mode);
    Status insert(Handle& h, Request& r);
    Status update(Handle& h, Request& r);
    Status remove(Handle& h);
    Status unlock(Handle& h);
    std::int64_t new_version();

    std::uint32_t id_;
    std::vector<std::unique_ptr<Handle>> slots_;
    std::vector<std::uint32_t> free_;
    std::uint64_t version_state_;
};

}  // namespace coopmod::recman
