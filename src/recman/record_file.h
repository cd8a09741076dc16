#pragma once
// One connection to a record-manager file, which is an SQLite database: the file's layout (the
// create specification it was made from), one row per record (its bytes, a version and one
// column per key holding the key's value) and the record locks of every handle of every
// process. Each key column has an index whose entries end in the row id, so records of equal
// key value keep their order of insertion and each positioning is one indexed query; next and
// previous, and lookups whose records ahead are used, read a few records ahead in that query,
// and the gets after answer from them, as a get asked again answers from the answers
// remembered, while no connection of any process has committed since (record_file.cpp tells
// how that is known). The statements are prepared once per connection; every change is one
// transaction in the file's write-ahead journal, so a killed process loses at most the change
// in flight.

#include <sys/types.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "common/text.h"
#include "recman/file_layout.h"
#include "recman/lock_owner.h"
#include "recman/remembered_answers.h"
#include "recman/rows_ahead.h"
#include "recman/seek.h"
#include "recman/status.h"

struct sqlite3;
struct sqlite3_stmt;
struct sqlite3_file;

namespace coopmod::recman {

// The file's identity on disk, to see that the name now names another file or none.
struct FileIdentity {
    dev_t dev = 0;
    ino_t ino = 0;
    bool operator==(const FileIdentity&) const = default;
};

class RecordFile {
  public:
    RecordFile() = default;
    ~RecordFile();
    RecordFile(const RecordFile&) = delete;
    RecordFile& operator=(const RecordFile&) = delete;

    // Makes a new empty file at `path` with `layout`, read from `spec` (kept in the file). A file
    // that does not exist is built beside the name and put under it only while the name is
    // free; when another process made it meanwhile, that file stays (kOk, or kFileExists when
    // `replace` is false). A file that exists is replaced, unless `replace` is false
    // (kFileExists): a record-manager file is emptied and given the new layout where it stands
    // in one transaction, so its open handles answer 3006 at their next statement; another
    // file is replaced whole.
    static Status create(const std::filesystem::path& path, const FileLayout& layout,
                         common::ConstField spec, bool replace);

    // Opens an existing record-manager file for reading and writing: kFileNotFound,
    // kNotRecordManagerFile, kIoError, or kRecordLocked while it is replaced again and again.
    // Every operation of the connection answers kFileReplaced once the file was replaced. With
    // `exclusive` no other connection can use the file until the close (kRecordLocked).
    Status open(const std::filesystem::path& path, bool exclusive = false);
    // Closes the connection. With `foreign_name` the path now names another file or none, and
    // the journal files beside it are left alone.
    void close(bool foreign_name = false);
    // True between a successful open and the close.
    bool is_open() const { return db_ != nullptr; }

    // The file's layout.
    const FileLayout& layout() const { return layout_; }
    // The file's identity when it was opened.
    const FileIdentity& identity() const { return identity_; }
    // False once the file has no name left: removed, or another file renamed over its name.
    bool still_named() const;
    // The count of looks at files that this thread has made through SQLite so far.
    static std::uint64_t looks_so_far();
    // As still_named, from SQLite's own look at the file after `looks` (a count of
    // looks_so_far) when it made one; otherwise by a look of its own.
    bool still_named_since(std::uint64_t looks) const;
    // The path it was opened under.
    const std::filesystem::path& path() const { return path_; }

    // Finds the record at `seek` on key path `key`. `value` holds the key value searched for
    // (key length bytes; for next and previous the current record's value, with `after` its
    // row id); first and last read neither. The record goes to `record`: kOk, or kKeyNotFound
    // (equal) and kEndOfFile (the others) when there is none; kNotRecordManagerFile when the
    // index hands back a record that does not lie where the positioning asked (damaged).
    Status seek(std::size_t key, Seek seek, const char* value, std::int64_t after,
                std::string& record, Found& found);
    // The record with row id `id` (kKeyNotFound when it is gone).
    Status read(std::int64_t id, std::string& record, std::int64_t& version);
    // Adds a record (record length bytes) with version `version`; its row id goes to `id`.
    // kDuplicateKey when a unique key already holds one of its values.
    Status insert(const char* record, std::int64_t version, std::int64_t& id);
    // Replaces the record with row id `id`, if it still has `version` and no owner but `me`
    // holds a lock on it: kConflict, kRecordLocked, kDuplicateKey otherwise. `keys_changed` is
    // false when no key value differs from the stored one. With `release_lock`, `me`'s lock on
    // the record goes in the same transaction.
    Status update(std::int64_t id, std::int64_t version, std::int64_t new_version,
                  const char* record, bool keys_changed, const LockOwner& me, bool release_lock);
    // Deletes the record with row id `id` on the same conditions as update.
    Status remove(std::int64_t id, std::int64_t version, const LockOwner& me, bool release_lock);

    // Starts a write transaction, in which a get and the lock it takes are one step.
    Status begin();
    // Ends the transaction, keeping its changes.
    Status commit();
    // Ends the transaction, dropping its changes.
    void rollback();
    // Locks the record with row id `id` for `me` (kOk when `me` holds it already), dropping
    // the locks of owners that died: kRecordLocked when a live owner holds it, who then goes to
    // `holder` when given.
    Status lock(std::int64_t id, const LockOwner& me, LockOwner* holder = nullptr);
    // Drops `me`'s lock on the record with row id `id`.
    Status unlock(std::int64_t id, const LockOwner& me);

  private:
    using Statements = std::array<sqlite3_stmt*, kSeekKinds>;

    static Status place(const std::filesystem::path& temp, const std::filesystem::path& path,
                        bool existed, bool replace);
    sqlite3_stmt* prepare(const std::string& sql);
    Status connect(const std::filesystem::path& path, bool exclusive);
    static int authorize(void* file, int action, const char*, const char*, const char*,
                         const char*);
    bool same_generation();
    sqlite3_stmt* seek_statement(std::size_t key, Seek seek, bool ahead, Status& failure);
    void bind_keys(sqlite3_stmt* st, int first, const char* record);
    Status run_change(sqlite3_stmt* st, bool& applied);
    Status diagnose(std::int64_t id, std::int64_t version, const LockOwner& me, bool& retry);
    Status holder_of(std::int64_t id, bool& held, LockOwner& holder);
    Status drop_stale(std::int64_t id, const LockOwner& holder);
    Status with_lock_release(sqlite3_stmt* change, std::int64_t id, const LockOwner& me,
                             bool release_lock, std::int64_t version);
    Status fail(int rc);
    bool lies_where_sought(std::size_t key, Seek seek, const char* value, std::int64_t after,
                           const char* record, std::int64_t id);

    // The header of the file's journal index as the last commit of any connection left it.
    using JournalMark = std::array<unsigned char, 48>;
    bool journal_mark(JournalMark& mark) const;

    // Records read ahead by the last query, all in the one snapshot of the file that
    // `ahead_mark_` names.
    RowsAhead ahead_;
    JournalMark ahead_mark_{};
    bool ahead_by_lookup_ = false;  // read by a get from a key value, the first or the last
    std::size_t ahead_served_ = 0;  // gets answered from them
    std::int64_t ahead_size_ = 0;   // how many the query asked for
    // How many records a lookup reads: more while the records read ahead by lookups are used,
    // fewer while they are not; at one, an occasional lookup reads a few to try again.
    std::int64_t lookup_size_ = 0;
    std::uint32_t lookups_alone_ = 0;   // lookups that read one record, since the last trial
    std::uint32_t lookups_unused_ = 0;  // lookups in a row whose records ahead went unused

    bool serve_read_ahead(std::size_t key, Seek seek, const char* value, std::int64_t after,
                          const JournalMark& now, std::string& record, Found& found,
                          Status& answer);
    bool index_agrees(sqlite3_stmt* st, std::size_t key);
    std::int64_t read_ahead_size(std::size_t key, Seek seek, std::int64_t after);
    void read_ahead(sqlite3_stmt* st, std::size_t key, Seek seek, std::int64_t limit,
                    const char* value, std::int64_t after, const std::string& record,
                    const Found& found);

    // Answers given in the one snapshot of the file that `answers_mark_` names.
    RememberedAnswers answers_;
    JournalMark answers_mark_{};
    bool remembered(std::size_t key, Seek seek, const char* value, const JournalMark& now,
                    std::string& record, Found& found, Status& answer, bool& rememberable);

    sqlite3_file* main_file_ = nullptr;
    mutable volatile void* journal_index_ = nullptr;  // the mapped start of the -shm file

    sqlite3* db_ = nullptr;
    int name_fd_ = -1;  // names the file (O_PATH); opens nothing
    std::filesystem::path path_;
    FileIdentity identity_;
    FileLayout layout_;
    std::vector<Statements> seeks_;
    std::vector<Statements> ahead_seeks_;  // lookups that read ahead
    std::vector<std::string> key_scratch_;
    std::string diagnose_record_;
    sqlite3_stmt* insert_ = nullptr;
    sqlite3_stmt* update_all_ = nullptr;
    sqlite3_stmt* update_data_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    sqlite3_stmt* read_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;
    sqlite3_stmt* lock_ = nullptr;
    sqlite3_stmt* holder_ = nullptr;
    sqlite3_stmt* drop_stale_ = nullptr;
    sqlite3_stmt* unlock_ = nullptr;
    sqlite3_stmt* schema_version_ = nullptr;
    std::vector<sqlite3_stmt*> all_;
    // The file's schema version when it was opened: its generation, which a replacement raises.
    std::int64_t generation_ = 0;
    bool preparing_ = false;  // statements may be prepared
    bool exclusive_ = false;  // no other connection can use the file
};

// The identity of the file a path names now; nothing when it names none.
bool identity_of(const std::filesystem::path& path, FileIdentity& id);

}  // namespace coopmod::recman
