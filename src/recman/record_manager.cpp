#include "recman/record_manager.h"

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <random>
#include <thread>

#include "recman/lock_owner.h"

namespace coopmod::recman {

namespace {

// How long a get with the wait bias pauses before it asks for a locked record again.
constexpr auto kLockWaitPause = std::chrono::milliseconds(2);

// Open mode of a create that must not replace an existing file.
constexpr std::int16_t kCreateKeepExisting = -1;

// A lock bias is a multiple of this added to a get operation's number.
constexpr int kBiasStep = 100;

// Shared by all managers of the process. A serial is drawn at each open, so lock owners differ
// even when two managers use the same slot number.
std::atomic<std::uint32_t> next_manager{1};
std::atomic<std::int64_t> next_serial{1};

// Takes the numbers from kGetEqual to kGetLast as one unbroken range of gets.
bool is_get(int op) {
    return op >= kGetEqual && op <= kGetLast;
}

Seek seek_of(int op) {
    switch (op) {
        case kGetEqual:
            return Seek::kEqual;
        case kGetNext:
            return Seek::kNext;
        case kGetPrevious:
            return Seek::kPrevious;
        case kGetGreater:
            return Seek::kGreater;
        case kGetGreaterOrEqual:
            return Seek::kGreaterOrEqual;
        case kGetLess:
            return Seek::kLess;
        case kGetLessOrEqual:
            return Seek::kLessOrEqual;
        case kGetFirst:
            return Seek::kFirst;
        default:
            // Stands for kGetLast: call() lets through just the numbers that is_get accepts.
            return Seek::kLast;
    }
}

// Compares the key's segments in place, at the same offsets in both records, so bytes outside the
// key don't count.
bool keys_differ(const KeySpec& key, const char* a, const char* b) {
    for (const Segment& s : key.segments)
        if (std::memcmp(a + s.offset, b + s.offset, s.length) != 0)
            return true;
    return false;
}

// True when the record's value of `key` is `value` (key length bytes).
bool has_value(const KeySpec& key, const char* record, const char* value) {
    for (const Segment& s : key.segments) {
        if (std::memcmp(record + s.offset, value, s.length) != 0)
            return false;
        // Segments lie anywhere in the record but are packed one after another in the value: with
        // lengths 4 and 2, the second segment is compared with value + 4.
        value += s.length;
    }
    return true;
}

// The file name of an open or create: the key buffer up to its first NUL byte (the mapping
// drops trailing blanks; inner blanks belong to the name).
std::string_view file_name_in(common::ConstField key) {
    const void* nul = std::memchr(key.data(), '\0', key.size());
    const std::size_t n =
        nul ? static_cast<std::size_t>(static_cast<const char*>(nul) - key.data()) : key.size();
    // The view points into the caller's buffer and must be used before that buffer changes.
    // "A.DAT" followed by a NUL gives 5 bytes, whatever comes after it.
    return {key.data(), n};
}

}  // namespace

// The state of one slot, kept between requests. The object outlives a close and is used again by a
// later open, so open() and close() have to reset what belongs to a single open.
struct RecordManager::Handle {
    RecordFile file;
    std::uint32_t slot = 0;
    // Raised by open and by close alike, so a block written by one open stops matching as soon as
    // the handle is closed.
    std::uint32_t generation = 0;
    bool open = false;
    // Goes into lock_owner(); locks belong to this open, not to the slot.
    std::int64_t serial = 0;
    bool positioned = false;  // a position to go on from with next and previous
    bool current = false;     // a current record for update and delete
    std::size_t key_path = 0;
    std::int64_t rowid = 0;
    // The version as last read or written here; update and delete pass it to the file, which
    // answers kConflict when the record has moved on.
    std::int64_t version = 0;
    std::string record;          // the current record as read or written
    std::string fetched;         // the record a get is reading
    std::string search;          // the key value a get searches for
    std::int64_t locked = -1;    // row id of the record this handle holds locked
    std::int64_t conflict = -1;  // row id of the record whose change answered 80

    // Leaves `locked` alone: losing the position does not release a lock.
    void forget_position() {
        positioned = current = false;
        conflict = -1;
    }
};

// The id mixes a counter with the process id, so that a block from another manager or process is
// not taken for one of ours. The first manager of process 5 gets 1 ^ (5 << 12) = 20481.
RecordManager::RecordManager()
    : id_(next_manager.fetch_add(1) ^ (static_cast<std::uint32_t>(::getpid()) << 12)) {
    std::random_device rd;
    version_state_ =
        (static_cast<std::uint64_t>(rd()) << 32) ^ rd() ^
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}

RecordManager::~RecordManager() {
    for (auto& h : slots_) {
        if (h && h->open) {
            // The lock is released before the close, since the release goes through the open file.
            if (h->locked >= 0)
                h->file.unlock(h->locked, lock_owner(h->serial));
            h->file.close();
        }
    }
}

std::size_t RecordManager::open_handles() const {
    std::size_t n = 0;
    for (const auto& h : slots_)
        if (h && h->open)
            ++n;
    return n;
}

std::int64_t RecordManager::new_version() {
    // A new record's version is drawn at random (splitmix64, the process id mixed in for a
    // forked child), so that a row id that a delete freed and an insert took again never
    // matches a version read before the delete.
    std::uint64_t z =
        (version_state_ += 0x9E3779B97F4A7C15ULL) ^ (static_cast<std::uint64_t>(::getpid()) << 40);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    z ^= z >> 31;
    // The shift clears the top two bits, so a version is never negative and update() can add 1
    // many times over without overflow.
    return static_cast<std::int64_t>(z >> 2);
}

Status RecordManager::call(Request& r, const runtime::PathMapper& paths) {
    if (r.operation < 0)
        return kInvalidOperation;
    const int bias = r.operation / kBiasStep * kBiasStep;
    const int op = r.operation % kBiasStep;
    LockMode mode = LockMode::kNone;
    if (bias == kLockSingleWait)
        mode = LockMode::kWait;
    else if (bias == kLockSingleNoWait)
        mode = LockMode::kNoWait;
    else if (bias != 0)
        return kInvalidOperation;
    if (mode != LockMode::kNone && !is_get(op))
        return kInvalidOperation;

    switch (op) {
        case kOpen:
            return open(r, paths);
        case kCreate:
            return create(r, paths);
        case kClose:
        case kInsert:
        case kUpdate:
        case kDelete:
        case kUnlock:
            break;
        default:
            if (!is_get(op))
                return kInvalidOperation;
    }

    Handle* h = handle_of(r.position_block);
    if (h == nullptr)
        return kFileNotOpen;
    if (op == kClose) {
        close(*h, r.position_block);
        return kOk;
    }
    // A get without a lock tells a replaced file after its read, from the look at the file that
    // the read itself made (RecordManager::get); every other operation before it starts.
    if (!(is_get(op) && mode == LockMode::kNone) && replaced(*h)) {
        close(*h, r.position_block);
        return kFileReplaced;
    }
    Status s;
    switch (op) {
        case kInsert:
            s = insert(*h, r);
            break;
        case kUpdate:
            s = update(*h, r);
            break;
        case kDelete:
            s = remove(*h);
            break;
        case kUnlock:
            s = unlock(*h);
            break;
        default:
            s = get(*h, r, op, mode);
    }
    // The file was emptied and given a new layout where it stands: the handle is done with.
    if (s == kFileReplaced)
        close(*h, r.position_block);
    return s;
}

// Accepts a block when manager, slot and generation all match an open handle. After a first open
// (generation 1), a close (2) and a reopen (3), a copy of the first block still says 1 and is
// refused. The pointer stays good when slots_ grows, as the vector holds pointers to the handles.
RecordManager::Handle* RecordManager::handle_of(common::ConstField block) {
    const auto id = read_block(block);
    if (!id || id->manager != id_ || id->slot >= slots_.size())
        return nullptr;
    Handle* h = slots_[id->slot].get();
    if (!h->open || h->generation != id->generation)
        return nullptr;
    return h;
}

bool RecordManager::replaced(Handle& h) {
    // A file replaced by a rename, or removed, has no link left; one re-created in place is
    // seen by its connection's statements.
    return !h.file.still_named();
}

// Also used for a file that was removed or replaced, so it first finds out what the path names
// now: the opened file, another one (foreign) or nothing.
void RecordManager::close(Handle& h, common::Field block) {
    FileIdentity now;
    const bool named = identity_of(h.file.path(), now);
    const bool foreign = named && !(now == h.file.identity());
    // Released just when the path still names the opened file; otherwise the lock is simply
    // forgotten below.
    if (h.locked >= 0 && !foreign && named)
        h.file.unlock(h.locked, lock_owner(h.serial));
    h.file.close(foreign);
    h.open = false;
    h.locked = -1;
    h.forget_position();
    ++h.generation;
    // Queued after the state is reset, because the next open takes the slot freed last.
    free_.push_back(h.slot);
    clear_block(block);
}

Status RecordManager::open(Request& r, const runtime::PathMapper& paths) {
    if (r.position_block.size() < kPositionBlockSize)
        return kFileNotOpen;
    const auto path = paths.map(file_name_in(r.key));
    if (!path)
        return kInvalidFileName;
    // Every open mode opens for reading and writing (operations.h).
    std::uint32_t slot;
    if (!free_.empty()) {
        slot = free_.back();
        free_.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(slots_.size());
        slots_.push_back(std::make_unique<Handle>());
        slots_.back()->slot = slot;
    }
    Handle& h = *slots_[slot];
    const Status s = h.file.open(*path, r.key_number == kOpenExclusive);
    if (s != kOk) {
        free_.push_back(slot);
        return s;
    }
    h.open = true;
    ++h.generation;
    h.serial = next_serial.fetch_add(1);
    h.locked = -1;
    h.forget_position();
    write_block(r.position_block, BlockIdentity{id_, slot, h.generation});
    return kOk;
}

Status RecordManager::create(Request& r, const runtime::PathMapper& paths) {
    const auto path = paths.map(file_name_in(r.key));
    if (!path)
        return kInvalidFileName;
    // The sign is tested before the cast, which would turn a negative length into a huge one.
    if (r.data_length < 0 || static_cast<std::size_t>(r.data_length) > r.data.size())
        return kInvalidCreateSpec;
    const common::ConstField spec{r.data.data(), static_cast<std::size_t>(r.data_length)};
    const LayoutResult layout = parse_create_spec(spec);
    if (layout.status != kOk)
        return layout.status;
    return RecordFile::create(*path, layout.layout, spec, r.key_number != kCreateKeepExisting);
}

Status RecordManager::get(Handle& h, Request& r, int op, LockMode mode) {
    const FileLayout& layout = h.file.layout();
    const Seek seek = seek_of(op);
    const bool along = goes_along(seek);
    // A get without a lock was not refused for a replaced file before it started (call).
    const auto refused = [&](Status s) {
        return mode == LockMode::kNone && replaced(h) ? kFileReplaced : s;
    };
    std::size_t key = h.key_path;
    if (along) {
        if (!h.positioned)
            return refused(kNoCurrentRecord);
    } else {
        if (r.key_number < 0 || static_cast<std::size_t>(r.key_number) >= layout.keys.size())
            return refused(kInvalidKeyNumber);
        key = static_cast<std::size_t>(r.key_number);
    }
    const KeySpec& spec = layout.keys[key];
    if (r.data_length < 0 || static_cast<std::size_t>(r.data_length) < layout.record_length ||
        r.data.size() < layout.record_length)
        return refused(kDataBufferTooShort);
    if (r.key.size() < spec.length)
        return refused(kKeyBufferTooShort);

    // The search value is copied first: the key buffer may be the data buffer itself.
    std::int64_t after = 0;
    if (along) {
        h.search.resize(spec.length);
        extract_key(spec, h.record.data(), h.search.data());
        after = h.rowid;
    } else if (seek != Seek::kFirst && seek != Seek::kLast) {
        h.search.assign(r.key.data(), spec.length);
    }
    const std::int64_t reread = seek == Seek::kEqual ? h.conflict : -1;
    const LockOwner me = mode == LockMode::kNone ? LockOwner{} : lock_owner(h.serial);

    Status s;
    Found found;
    const std::uint64_t looks = RecordFile::looks_so_far();
    for (;;) {
        if (mode != LockMode::kNone) {
            s = h.file.begin();
            if (s != kOk)
                return s;
        }
        s = kKeyNotFound;
        if (reread >= 0) {
            // After a conflict, the re-read finds the record that met it, if it still has
            // the value searched for.
            s = h.file.read(reread, h.fetched, found.version);
            if (s == kOk && has_value(spec, h.fetched.data(), h.search.data()))
                found.id = reread;
            else if (s == kOk || s == kKeyNotFound)
                s = kKeyNotFound;
        }
        if (s == kKeyNotFound)
            s = h.file.seek(key, seek, h.search.data(), after, h.fetched, found);
        LockOwner holder;
        if (s == kOk && mode != LockMode::kNone) {
            s = h.file.lock(found.id, me, &holder);
            if (s == kOk && h.locked >= 0 && h.locked != found.id)
                s = h.file.unlock(h.locked, me);
            if (s == kOk)
                s = h.file.commit();
            if (s != kOk)
                h.file.rollback();
        } else if (mode != LockMode::kNone) {
            h.file.rollback();
        }
        // A lock of another handle of this process cannot go while this one waits, since the
        // process runs one thread: that wait answers 84 instead of never ending.
        if (s == kRecordLocked && mode == LockMode::kWait && holder.pid != me.pid) {
            std::this_thread::sleep_for(kLockWaitPause);
            continue;
        }
        break;
    }
    // What the get found is handed out only from a file that still bears its name.
    if (mode == LockMode::kNone && !h.file.still_named_since(looks))
        return kFileReplaced;
    if (s == kRecordLocked)
        return s;
    h.conflict = -1;
    if (s != kOk) {
        if (s == kKeyNotFound || s == kEndOfFile)
            h.forget_position();
        return s;
    }
    if (mode != LockMode::kNone)
        h.locked = found.id;
    std::swap(h.record, h.fetched);
    h.rowid = found.id;
    h.version = found.version;
    h.key_path = key;
    h.positioned = h.current = true;
    std::memcpy(r.data.data(), h.record.data(), layout.record_length);
    r.data_length = static_cast<std::int16_t>(layout.record_length);
    extract_key(spec, h.record.data(), r.key.data());
    return kOk;
}

Status RecordManager::insert(Handle& h, Request& r) {
    const FileLayout& layout = h.file.layout();
    if (r.key_number < 0 || static_cast<std::size_t>(r.key_number) >= layout.keys.size())
        return kInvalidKeyNumber;
    if (r.data_length < 0 || static_cast<std::size_t>(r.data_length) != layout.record_length)
        return kInvalidRecordLength;
    if (r.data.size() < layout.record_length)
        return kDataBufferTooShort;
    const std::int64_t version = new_version();
    std::int64_t id = 0;
    const Status s = h.file.insert(r.data.data(), version, id);
    if (s != kOk)
        return s;
    // The handle changes after the file has accepted the record, so a failed insert keeps the old
    // position. A lock on another record stays held.
    h.record.assign(r.data.data(), layout.record_length);
    h.rowid = id;
    h.version = version;
    h.key_path = static_cast<std::size_t>(r.key_number);
    h.positioned = h.current = true;
    h.conflict = -1;
    const KeySpec& spec = layout.keys[h.key_path];
    // A short key buffer is no error here: the record is already stored, so the key value is just
    // not returned.
    if (r.key.size() >= spec.length)
        extract_key(spec, h.record.data(), r.key.data());
    return kOk;
}

// Compares the new bytes with the handle's copy to find changed keys, then has the file replace
// the record on condition that its version is still the one read.
Status RecordManager::update(Handle& h, Request& r) {
    const FileLayout& layout = h.file.layout();
    if (!h.current)
        return kNoCurrentRecord;
    if (r.data_length < 0 || static_cast<std::size_t>(r.data_length) != layout.record_length)
        return kInvalidRecordLength;
    if (r.data.size() < layout.record_length)
        return kDataBufferTooShort;
    const char* record = r.data.data();
    bool keys_changed = false;
    // All keys are checked before the file is touched, so a refused key change leaves the record
    // as it was.
    for (const KeySpec& key : layout.keys) {
        if (keys_differ(key, h.record.data(), record)) {
            if (!key.modifiable)
                return kKeyNotModifiable;
            keys_changed = true;
        }
    }
    const bool holding = h.locked == h.rowid;
    // A record read at version 41 is written as 42, so another handle that still has 41 no longer
    // matches.
    const std::int64_t new_version = h.version + 1;
    const Status s = h.file.update(h.rowid, h.version, new_version, record, keys_changed,
                                   lock_owner(h.serial), holding);
    // Remembers the row for the next get equal, which tries it before searching.
    if (s == kConflict)
        h.conflict = h.rowid;
    if (s != kOk)
        return s;
    // The lock on the updated record ends with the update; one held on a different record stays.
    if (holding)
        h.locked = -1;
    h.conflict = -1;
    h.record.assign(record, layout.record_length);
    h.version = new_version;
    // The position moves with the new value: if the update changes the key from A to M, get next
    // goes on from M.
    const KeySpec& spec = layout.keys[h.key_path];
    if (r.key.size() >= spec.length)
        extract_key(spec, h.record.data(), r.key.data());
    return kOk;
}

// Needs a current record and its version, as update() does, and marks a conflict in the same way.
Status RecordManager::remove(Handle& h) {
    if (!h.current)
        return kNoCurrentRecord;
    const bool holding = h.locked == h.rowid;
    const Status s = h.file.remove(h.rowid, h.version, lock_owner(h.serial), holding);
    if (s == kConflict)
        h.conflict = h.rowid;
    if (s != kOk)
        return s;
    if (holding)
        h.locked = -1;
    // The position stays, so get next and previous go on from where the record was.
    h.current = false;
    h.conflict = -1;
    return kOk;
}

Status RecordManager::unlock(Handle& h) {
    if (h.locked < 0)
        return kOk;
    const Status s = h.file.unlock(h.locked, lock_owner(h.serial));
    // After a failure the row stays noted as locked, so a later unlock or the close can try again.
    if (s == kOk)
        h.locked = -1;
    return s;
}

}  // namespace coopmod::recman
