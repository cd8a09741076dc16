#include "recman/record_file.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <functional>
#include <mutex>

namespace coopmod::recman {

namespace {

// What marks an SQLite database as a record-manager file.
constexpr int kApplicationId = 0x636F6F70;  // "coop"
// Stored by build and compared byte for byte by open, so changing this text makes existing files
// count as not being record-manager files.
constexpr char kFormat[] = "coopmod record manager 1";

// How long a change waits for another connection's write transaction to end before the
// record counts as locked.
constexpr int kBusyWaitMs = 5000;

// How often an open starts again when the file is replaced while it is being opened.
constexpr int kOpenAttempts = 8;

// The journal is folded into the file once it holds this many pages, or this many bytes of
// pages when they are large, and is cut back to that many bytes after: a commit seldom pays for
// the fold (its two syncs and its writes of each page changed, once however often it changed),
// the journal stays bounded, and its pages are found through four segments of its index at most.
constexpr int kCheckpointPages = 16384;
constexpr sqlite3_int64 kJournalSizeLimit = 64 * 1024 * 1024;
// Pages kept in memory by a connection (in KiB, as SQLite counts a negative size), and the part
// of the file read through a memory mapping: none. Through a mapping SQLite looks every page
// asked for up in the journal's index first, even one it holds, and that costs more the longer
// the journal is; through the page cache a page held is found at once.
constexpr int kCacheKib = 65536;
constexpr sqlite3_int64 kMmapBytes = 0;

// How often a change is tried again after dropping the lock of a process that died.
constexpr int kStaleLockRetries = 8;

// The SQLite file header, as far as the open checks it.
constexpr std::size_t kSqliteHeaderSize = 100;
// Fifteen characters and the terminating zero fill the 16 bytes, and the zero is part of what the
// header must match.
constexpr char kSqliteMagic[16] = "SQLite format 3";
constexpr std::size_t kHeaderPageSizeAt = 16;
// The header's page size field has two bytes, which cannot hold 65536; SQLite writes 1 there
// instead.
constexpr std::uintmax_t kPageSizeCodeFor64k = 1;
constexpr std::uintmax_t kMaxPageSize = 65536;
constexpr std::uintmax_t kMinPageSize = 512;

// What the last looks at a file (fstat) showed of its identity and links, in this thread, each
// with its number in the thread's count of looks. SQLite looks at the file at the start of
// most reads; a get that led to such a look need not look again to know the file still bears
// its name.
struct Look {
    dev_t dev = 0;
    ino_t ino = 0;
    nlink_t links = 0;
    std::uint64_t serial = 0;
};
thread_local std::array<Look, 4> t_looks;
thread_local std::uint64_t t_look_serial = 0;
using FstatCall = int (*)(int, struct stat*);
FstatCall sqlite_fstat = nullptr;

int fstat_noted(int fd, struct stat* st) {
    const int rc = sqlite_fstat(fd, st);
    if (rc == 0) {
        ++t_look_serial;
        t_looks[t_look_serial % t_looks.size()] =
            Look{st->st_dev, st->st_ino, st->st_nlink, t_look_serial};
    }
    return rc;
}

// Routes SQLite's looks at its files through fstat_noted, once per process, before the first
// connection: the default file system layer lets a system call be replaced by name.
void note_sqlite_looks() {
    static std::once_flag once;
    std::call_once(once, [] {
        sqlite3_vfs* vfs = sqlite3_vfs_find(nullptr);
        if (vfs == nullptr || vfs->iVersion < 3 || vfs->xGetSystemCall == nullptr ||
            vfs->xSetSystemCall == nullptr)
            return;
        const sqlite3_syscall_ptr fstat_call = vfs->xGetSystemCall(vfs, "fstat");
        if (fstat_call == nullptr)
            return;
        sqlite_fstat = reinterpret_cast<FstatCall>(fstat_call);
        if (vfs->xSetSystemCall(vfs, "fstat",
                                reinterpret_cast<sqlite3_syscall_ptr>(&fstat_noted)) != SQLITE_OK)
            sqlite_fstat = nullptr;
    });
}

// Resets a statement when its step is done, so it holds no read snapshot between calls.
class ResetOnExit {
  public:
    explicit ResetOnExit(sqlite3_stmt* st) : st_(st) {}
    // A reset keeps the bound parameters. with_lock_release relies on this to step the same change
    // again without binding it anew.
    ~ResetOnExit() { sqlite3_reset(st_); }
    ResetOnExit(const ResetOnExit&) = delete;
    ResetOnExit& operator=(const ResetOnExit&) = delete;

  private:
    sqlite3_stmt* st_;
};

std::string key_column(std::size_t k) {
    return std::string("k").append(std::to_string(k));
}

Status status_of(int rc) {
    switch (rc & 0xFF) {
        case SQLITE_CONSTRAINT:
            return kDuplicateKey;
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return kRecordLocked;
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
            return kNotRecordManagerFile;
        // The file's schema changed under a prepared statement: it was replaced.
        case SQLITE_SCHEMA:
        case SQLITE_AUTH:
            return kFileReplaced;
        default:
            return kIoError;
    }
}

// True when the file starts like an SQLite database and holds whole pages: a file cut short
// or of another kind is refused before SQLite reads it as a database. The header is read
// through the descriptor SQLite opened: opening and closing another descriptor of the file
// would drop every POSIX lock the process holds on it, those of its other connections too.
bool plausible_database(sqlite3* db) {
    sqlite3_file* file = nullptr;
    if (sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK ||
        file == nullptr || file->pMethods == nullptr)
        return false;
    sqlite3_int64 size = 0;
    if (file->pMethods->xFileSize(file, &size) != SQLITE_OK ||
        size < static_cast<sqlite3_int64>(kSqliteHeaderSize))
        return false;
    char header[kSqliteHeaderSize];
    if (file->pMethods->xRead(file, header, sizeof header, 0) != SQLITE_OK)
        return false;
    if (std::memcmp(header, kSqliteMagic, sizeof kSqliteMagic) != 0)
        return false;
    std::uintmax_t page = (static_cast<unsigned char>(header[kHeaderPageSizeAt]) << 8) |
                          static_cast<unsigned char>(header[kHeaderPageSizeAt + 1]);
    if (page == kPageSizeCodeFor64k)
        page = kMaxPageSize;
    if (page < kMinPageSize || page > kMaxPageSize || (page & (page - 1)) != 0)
        return false;
    return static_cast<std::uintmax_t>(size) % page == 0;
}

// The query of a get on key path `k`. Next and previous, and a lookup that reads ahead
// (`ahead`), read up to ?3 records along the path, the one asked for first, so that the calls
// after can be served from those read ahead; the key value of each comes along from the index,
// to be held against the record's own. A get equal that reads ahead reads from the first record
// not less than the value (the one asked for, when there is one).
std::string seek_sql(std::size_t k, const KeySpec& key, Seek s, bool ahead) {
    const std::string c = key_column(k);
    const bool many = ahead || goes_along(s);
    const std::string row = "SELECT id, version, data" + (many ? ", " + c : "") + " FROM records";
    const std::string limit = many ? " LIMIT ?3" : " LIMIT 1";
    const std::string up = " ORDER BY " + c + ", id" + limit;
    const std::string down = " ORDER BY " + c + " DESC, id DESC" + limit;
    switch (s) {
        case Seek::kEqual:
            return ahead ? row + " WHERE " + c + " >= ?1" + up
                         : row + " WHERE " + c + " = ?1 ORDER BY id LIMIT 1";
        case Seek::kGreater:
            return row + " WHERE " + c + " > ?1" + up;
        case Seek::kGreaterOrEqual:
            return row + " WHERE " + c + " >= ?1" + up;
        case Seek::kLess:
            return row + " WHERE " + c + " < ?1" + down;
        case Seek::kLessOrEqual:
            return row + " WHERE " + c + " <= ?1" + down;
        case Seek::kFirst:
            return row + up;
        case Seek::kLast:
            return row + down;
        case Seek::kNext:
            if (!key.duplicates)
                return row + " WHERE " + c + " > ?1" + up;
            // The rest of the current value's duplicates, then the next values: two index
            // searches, the second only run when the first finds too few.
            return "SELECT * FROM (" + row + " WHERE " + c +
                   " = ?1 AND id > ?2 ORDER BY id LIMIT ?3) UNION ALL SELECT * FROM (" + row +
                   " WHERE " + c + " > ?1" + up + ") LIMIT ?3";
        case Seek::kPrevious:
            if (!key.duplicates)
                return row + " WHERE " + c + " < ?1" + down;
            return "SELECT * FROM (" + row + " WHERE " + c +
                   " = ?1 AND id < ?2 ORDER BY id DESC LIMIT ?3) UNION ALL SELECT * FROM (" + row +
                   " WHERE " + c + " < ?1" + down + ") LIMIT ?3";
    }
    return {};
}

// Runs SQL text without results; false on failure.
bool exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// The suffix is appended to the file name itself, without a separator. Results of unlink are
// ignored, since usually some or all of these files do not exist.
void remove_with_side_files(const std::filesystem::path& p) {
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        std::filesystem::path f = p;
        f += suffix;
        ::unlink(f.c_str());
    }
}

// The table of records and the indexes of its keys, for `layout`.
std::string records_schema(const FileLayout& layout) {
    std::string records =
        "CREATE TABLE records(id INTEGER PRIMARY KEY, version INTEGER NOT NULL, "
        "data BLOB NOT NULL";
    std::string indexes;
    for (std::size_t k = 0; k < layout.keys.size(); ++k) {
        const std::string c = key_column(k);
        records.append(", ").append(c).append(" BLOB NOT NULL");
        // An index entry ends in the row id, so the index orders by (value, row id).
        indexes.append("CREATE ")
            .append(layout.keys[k].duplicates ? "" : "UNIQUE ")
            .append("INDEX records_")
            .append(c)
            .append(" ON records(")
            .append(c)
            .append(");");
    }
    return records.append(");").append(indexes);
}

// Runs one statement with the file's description as its parameters: record length, page
// size, file flags and create specification.
bool write_description(sqlite3* db, const char* sql, const FileLayout& layout,
                       common::ConstField spec) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) {
        sqlite3_finalize(st);
        return false;
    }
    sqlite3_bind_int64(st, 1, static_cast<sqlite3_int64>(layout.record_length));
    sqlite3_bind_int(st, 2, layout.page_size);
    sqlite3_bind_int(st, 3, layout.file_flags);
    sqlite3_bind_blob(st, 4, spec.data(), static_cast<int>(spec.size()), SQLITE_STATIC);
    sqlite3_bind_text(st, 5, kFormat, -1, SQLITE_STATIC);
    const int rc = sqlite3_step(st);
    sqlite3_finalize(st);
    return rc == SQLITE_DONE;
}

// Writes the tables of an empty record-manager file into a new database.
Status build(sqlite3* db, const FileLayout& layout, common::ConstField spec) {
    const std::string page =
        "PRAGMA page_size = " + std::to_string(sqlite_page_size(layout.page_size));
    const std::string app = "PRAGMA application_id = " + std::to_string(kApplicationId);
    if (!exec(db, page.c_str()) || !exec(db, app.c_str()) ||
        !exec(db, "PRAGMA journal_mode = WAL") || !exec(db, "BEGIN"))
        return kIoError;
    std::string schema =
        "CREATE TABLE recman_file(format TEXT NOT NULL, record_length INTEGER NOT NULL, "
        "page_size INTEGER NOT NULL, file_flags INTEGER NOT NULL, create_spec BLOB NOT NULL);"
        "CREATE TABLE locks(record INTEGER PRIMARY KEY, pid INTEGER NOT NULL, "
        "started INTEGER NOT NULL, boot INTEGER NOT NULL, handle INTEGER NOT NULL);";
    schema.append(records_schema(layout));
    if (!exec(db, schema.c_str()) ||
        !write_description(db, "INSERT INTO recman_file VALUES(?5, ?1, ?2, ?3, ?4)", layout,
                           spec) ||
        !exec(db, "COMMIT"))
        return kIoError;
    return kOk;
}

// True when the database carries the marks of a record-manager file.
bool is_record_manager_file(sqlite3* db) {
    sqlite3_stmt* st = nullptr;
    bool ours = false;
    if (sqlite3_prepare_v2(db, "PRAGMA application_id", -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
        ours = sqlite3_column_int(st, 0) == kApplicationId;
    sqlite3_finalize(st);
    if (!ours)
        return false;
    ours = false;
    if (sqlite3_prepare_v2(db, "SELECT format FROM recman_file", -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW) {
        const auto* format = sqlite3_column_text(st, 0);
        ours =
            format != nullptr && std::strcmp(reinterpret_cast<const char*>(format), kFormat) == 0;
    }
    sqlite3_finalize(st);
    return ours;
}

// Empties a record-manager file where it stands and gives it `layout`, in one transaction.
// Its connections keep their journal files, which stay the file's own; the new tables change
// the file's schema version, which is the file's generation: a statement prepared under the
// former one is refused when it would be prepared again, so every connection opened before
// answers 3006 at its next statement. kNotRecordManagerFile when the file is not one of ours
// (or too damaged to be emptied this way).
Status replace_in_place(const std::filesystem::path& path, const FileLayout& layout,
                        common::ConstField spec) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) !=
        SQLITE_OK) {
        sqlite3_close(db);
        return kIoError;
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, kBusyWaitMs);
    Status s = kNotRecordManagerFile;
    if (plausible_database(db) && is_record_manager_file(db)) {
        const int rc = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) {
            s = status_of(rc);
        } else {
            std::string schema = "DROP TABLE records; DELETE FROM locks;";
            schema.append(records_schema(layout));
            if (exec(db, schema.c_str()) &&
                write_description(db,
                                  "UPDATE recman_file SET record_length = ?1, page_size = ?2, "
                                  "file_flags = ?3, create_spec = ?4 WHERE format = ?5",
                                  layout, spec) &&
                exec(db, "COMMIT"))
                s = kOk;
            else
                exec(db, "ROLLBACK");
        }
    }
    sqlite3_close(db);
    return s;
}

// Takes the lock that lets one process at a time put a new file under a name of a folder.
class FolderLock {
  public:
    explicit FolderLock(const std::filesystem::path& folder)
        : fd_(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
        if (fd_ >= 0)
            while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
            }
    }
    ~FolderLock() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

  private:
    int fd_;
};

}  // namespace

// Follows symbolic links, so the identity is that of the file a link leads to. `id` is left as it
// was on failure.
bool identity_of(const std::filesystem::path& path, FileIdentity& id) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0)
        return false;
    id = FileIdentity{st.st_dev, st.st_ino};
    return true;
}

RecordFile::~RecordFile() {
    close();
}

Status RecordFile::create(const std::filesystem::path& path, const FileLayout& layout,
                          common::ConstField spec, bool replace) {
    struct stat st;
    const bool existed = ::lstat(path.c_str(), &st) == 0;
    if (existed) {
        if (!replace)
            return kFileExists;
        const Status s = replace_in_place(path, layout, spec);
        if (s != kNotRecordManagerFile)
            return s;
    }
    // Built beside its final name and put in place in one step, so that no one ever opens a
    // file half made.
    std::filesystem::path temp = path;
    temp += ".coopmod-new-" + std::to_string(::getpid());
    remove_with_side_files(temp);
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(temp.c_str(), &db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        remove_with_side_files(temp);
        return kIoError;
    }
    const Status built = build(db, layout, spec);
    const int closed = sqlite3_close(db);
    if (built != kOk || closed != SQLITE_OK) {
        remove_with_side_files(temp);
        return kIoError;
    }
    const Status s = place(temp, path, existed, replace);
    remove_with_side_files(temp);
    return s;
}

Status RecordFile::place(const std::filesystem::path& temp, const std::filesystem::path& path,
                         bool existed, bool replace) {
    // Creators in the folder take turns, so that the journal files removed below are never
    // those of a file another creator has just put under the name.
    FolderLock lock(path.parent_path());
    struct stat st;
    const bool there = ::lstat(path.c_str(), &st) == 0;
    if (there && !existed) {
        // Another process made the file since this create began: its file stays, and may
        // already hold records; this create counts as done just before that one.
        return replace ? kOk : kFileExists;
    }
    // Journal files under a free name, or beside a file that is not ours, would be read as the
    // new file's.
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        std::filesystem::path f = path;
        f += suffix;
        ::unlink(f.c_str());
    }
    if (there) {
        // A file that is not a record-manager file, or too damaged to be emptied, is replaced
        // whole.
        return ::rename(temp.c_str(), path.c_str()) == 0 ? kOk : kIoError;
    }
    // Put under the name only while it is free: the link fails when a file holds the name.
    if (::link(temp.c_str(), path.c_str()) == 0)
        return kOk;
    if (errno == EEXIST)
        return replace ? kOk : kFileExists;
    if (errno != EPERM && errno != EOPNOTSUPP)
        return kIoError;
    // A folder without hard links: the name was free under the creators' lock.
    return ::rename(temp.c_str(), path.c_str()) == 0 ? kOk : kIoError;
}

Status RecordFile::open(const std::filesystem::path& path, bool exclusive) {
    for (int attempt = 0; attempt < kOpenAttempts; ++attempt) {
        const Status s = connect(path, exclusive);
        if (s != kFileReplaced)
            return s;
    }
    return kRecordLocked;
}

int RecordFile::authorize(void* file, int, const char*, const char*, const char*, const char*) {
    return static_cast<RecordFile*>(file)->preparing_ ? SQLITE_OK : SQLITE_DENY;
}

bool RecordFile::same_generation() {
    ResetOnExit reset(schema_version_);
    return sqlite3_step(schema_version_) == SQLITE_ROW &&
           sqlite3_column_int64(schema_version_, 0) == generation_;
}

Status RecordFile::connect(const std::filesystem::path& path, bool exclusive) {
    close();
    struct stat st;
    if (::stat(path.c_str(), &st) != 0)
        return (errno == ENOENT || errno == ENOTDIR) ? kFileNotFound : kIoError;
    if (!S_ISREG(st.st_mode))
        return kNotRecordManagerFile;
    note_sqlite_looks();
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) !=
        SQLITE_OK) {
        close();
        return kIoError;
    }
    if (!plausible_database(db_)) {
        close();
        return kNotRecordManagerFile;
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, kBusyWaitMs);
    // Held from the first read to the close: no other connection reads or writes the file, so
    // no transaction takes or drops a lock, and the journal's index lives in this process's
    // memory instead of the shared -shm file, since that is asked for before the first read.
    exclusive_ = exclusive;
    if (exclusive && !exec(db_, "PRAGMA locking_mode = EXCLUSIVE")) {
        close();
        return kIoError;
    }
    // Statements are prepared only here (and the positionings at their first use, checked
    // there): SQLite prepares one again by itself only when the file's schema changed, which
    // means the file was replaced, and that preparation is refused.
    sqlite3_set_authorizer(db_, &RecordFile::authorize, this);
    preparing_ = true;

    // The file's own description and its generation, read in one snapshot: it must be one of
    // ours and describe a usable layout.
    Status s = exec(db_, "BEGIN") ? kNotRecordManagerFile : kIoError;
    sqlite3_stmt* st_app = nullptr;
    if (sqlite3_prepare_v2(db_, "PRAGMA application_id", -1, &st_app, nullptr) == SQLITE_OK) {
        const int rc = sqlite3_step(st_app);
        if (rc == SQLITE_ROW && sqlite3_column_int(st_app, 0) == kApplicationId)
            s = kOk;
        else if (rc != SQLITE_ROW)
            s = status_of(rc) == kIoError ? kNotRecordManagerFile : status_of(rc);
    }
    sqlite3_finalize(st_app);
    if (s == kOk) {
        s = kNotRecordManagerFile;
        sqlite3_stmt* st_meta = nullptr;
        if (sqlite3_prepare_v2(db_, "SELECT format, record_length, create_spec FROM recman_file",
                               -1, &st_meta, nullptr) == SQLITE_OK &&
            sqlite3_step(st_meta) == SQLITE_ROW) {
            const auto* format = sqlite3_column_text(st_meta, 0);
            const auto record_length = sqlite3_column_int64(st_meta, 1);
            const auto* spec = static_cast<const char*>(sqlite3_column_blob(st_meta, 2));
            const int spec_size = sqlite3_column_bytes(st_meta, 2);
            if (format != nullptr &&
                std::strcmp(reinterpret_cast<const char*>(format), kFormat) == 0 &&
                spec != nullptr) {
                LayoutResult r = parse_create_spec(
                    common::ConstField{spec, static_cast<std::size_t>(spec_size)});
                if (r.status == kOk &&
                    r.layout.record_length == static_cast<std::size_t>(record_length) &&
                    sqlite3_step(st_meta) == SQLITE_DONE) {
                    layout_ = std::move(r.layout);
                    s = kOk;
                }
            }
        }
        sqlite3_finalize(st_meta);
    }
    if (s == kOk) {
        sqlite3_stmt* st_version = nullptr;
        s = kIoError;
        if (sqlite3_prepare_v2(db_, "PRAGMA schema_version", -1, &st_version, nullptr) ==
                SQLITE_OK &&
            sqlite3_step(st_version) == SQLITE_ROW) {
            generation_ = sqlite3_column_int64(st_version, 0);
            s = kOk;
        }
        sqlite3_finalize(st_version);
    }
    if (s == kOk && !exec(db_, "COMMIT"))
        s = kIoError;
    if (s != kOk) {
        close();
        return s;
    }
    const int checkpoint_pages = static_cast<int>(std::min<sqlite3_int64>(
        kCheckpointPages, kJournalSizeLimit / sqlite_page_size(layout_.page_size)));
    const std::string tuning = "PRAGMA synchronous = NORMAL; PRAGMA wal_autocheckpoint = " +
                               std::to_string(checkpoint_pages) + "; PRAGMA journal_size_limit = " +
                               std::to_string(kJournalSizeLimit) + "; PRAGMA cache_size = -" +
                               std::to_string(kCacheKib) +
                               "; PRAGMA mmap_size = " + std::to_string(kMmapBytes);
    if (!exec(db_, "PRAGMA journal_mode = WAL") || !exec(db_, tuning.c_str()) ||
        sqlite3_file_control(db_, "main", SQLITE_FCNTL_FILE_POINTER, &main_file_) != SQLITE_OK) {
        close();
        return kIoError;
    }

    const std::size_t keys = layout_.keys.size();
    std::string cols, params, sets;
    for (std::size_t k = 0; k < keys; ++k) {
        cols += ", " + key_column(k);
        params += ", ?" + std::to_string(k + 3);
        sets += ", " + key_column(k) + " = ?" + std::to_string(k + 3);
    }
    // Parameters after the new values: row id, version read, and the changing handle, whose
    // own lock does not stop it.
    auto guard = [](int first) {
        const std::string id = std::string("?").append(std::to_string(first));
        return " WHERE id = " + id + " AND version = ?" + std::to_string(first + 1) +
               " AND NOT EXISTS (SELECT 1 FROM locks WHERE record = " + id + " AND NOT (pid = ?" +
               std::to_string(first + 2) + " AND handle = ?" + std::to_string(first + 3) + "))";
    };
    const int after_keys = static_cast<int>(keys) + 3;
    insert_ =
        prepare("INSERT INTO records(version, data" + cols + ") VALUES(?1, ?2" + params + ")");
    update_all_ = prepare("UPDATE records SET version = ?1, data = ?2" + sets + guard(after_keys));
    update_data_ = prepare("UPDATE records SET version = ?1, data = ?2" + guard(3));
    delete_ = prepare("DELETE FROM records" + guard(1));
    read_ = prepare("SELECT id, version, data FROM records WHERE id = ?1");
    begin_ = prepare("BEGIN IMMEDIATE");
    commit_ = prepare("COMMIT");
    rollback_ = prepare("ROLLBACK");
    lock_ = prepare(
        "INSERT OR IGNORE INTO locks(record, pid, started, boot, handle) VALUES(?1, ?2, ?3, ?4, "
        "?5)");
    holder_ = prepare("SELECT pid, started, boot, handle FROM locks WHERE record = ?1");
    drop_stale_ = prepare(
        "DELETE FROM locks WHERE record = ?1 AND pid = ?2 AND started = ?3 AND boot = ?4 AND "
        "handle = ?5");
    unlock_ = prepare("DELETE FROM locks WHERE record = ?1 AND pid = ?2 AND handle = ?3");
    schema_version_ = prepare("PRAGMA schema_version");
    for (sqlite3_stmt* p : all_) {
        if (p == nullptr) {
            close();
            return kNotRecordManagerFile;
        }
    }
    // Replaced while it was being opened: the layout read may no longer be the file's.
    if (!same_generation()) {
        close();
        return kFileReplaced;
    }
    preparing_ = false;
    seeks_.assign(keys, Statements{});
    ahead_seeks_.assign(keys, Statements{});
    key_scratch_.assign(keys, std::string{});
    for (std::size_t k = 0; k < keys; ++k)
        key_scratch_[k].resize(layout_.keys[k].length);
    // A descriptor that names the file without opening it for reading or writing: its close
    // drops no lock of the process, and through it a look at the file's links tells whether the
    // file still bears a name, without walking the path at every operation.
    name_fd_ = ::open(path.c_str(), O_PATH | O_CLOEXEC);
    struct stat named;
    if (name_fd_ < 0 || ::fstat(name_fd_, &named) != 0 || named.st_dev != st.st_dev ||
        named.st_ino != st.st_ino) {
        close();
        return kFileReplaced;
    }
    path_ = path;
    identity_ = FileIdentity{st.st_dev, st.st_ino};
    return kOk;
}

bool RecordFile::still_named() const {
    struct stat st;
    if (name_fd_ < 0)
        return false;
#if defined(__x86_64__) && defined(SYS_fstat)
    // The C library's fstat asks for the file under an empty path, which the system spells out
    // first; the call by descriptor alone answers the same in two thirds of the time, and it
    // runs before every operation.
    const bool got = ::syscall(SYS_fstat, name_fd_, &st) == 0;
#else
    const bool got = ::fstat(name_fd_, &st) == 0;
#endif
    return got && st.st_nlink > 0;
}

std::uint64_t RecordFile::looks_so_far() {
    return t_look_serial;
}

bool RecordFile::still_named_since(std::uint64_t looks) const {
    const Look* latest = nullptr;
    for (const Look& look : t_looks) {
        if (look.serial > looks && look.dev == identity_.dev && look.ino == identity_.ino &&
            (latest == nullptr || look.serial > latest->serial))
            latest = &look;
    }
    return latest != nullptr ? latest->links > 0 : still_named();
}

void RecordFile::close(bool foreign_name) {
    if (name_fd_ >= 0)
        ::close(name_fd_);
    name_fd_ = -1;
    if (db_ == nullptr)
        return;
    for (sqlite3_stmt* p : all_)
        sqlite3_finalize(p);
    all_.clear();
    seeks_.clear();
    ahead_seeks_.clear();
    insert_ = update_all_ = update_data_ = delete_ = read_ = nullptr;
    begin_ = commit_ = rollback_ = lock_ = holder_ = drop_stale_ = unlock_ = nullptr;
    schema_version_ = nullptr;
    preparing_ = false;
    exclusive_ = false;
    main_file_ = nullptr;
    journal_index_ = nullptr;
    ahead_.clear();
    ahead_by_lookup_ = false;
    ahead_served_ = 0;
    lookup_size_ = 0;
    lookups_alone_ = 0;
    lookups_unused_ = 0;
    answers_.forget();
    if (foreign_name) {
        // The journal files under the name belong to the file that now bears it.
        int persist = 1;
        sqlite3_file_control(db_, "main", SQLITE_FCNTL_PERSIST_WAL, &persist);
    }
    sqlite3_close_v2(db_);
    db_ = nullptr;
}

// Returns null on failure but still adds the entry to all_, where open looks for it. all_ owns the
// statements; the named members and seeks_ only point to them.
sqlite3_stmt* RecordFile::prepare(const std::string& sql) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v3(db_, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &st, nullptr) !=
        SQLITE_OK) {
        sqlite3_finalize(st);
        st = nullptr;
    }
    all_.push_back(st);
    return st;
}

sqlite3_stmt* RecordFile::seek_statement(std::size_t key, Seek seek, bool ahead, Status& failure) {
    const bool along = goes_along(seek);
    const bool lookup_ahead = ahead && !along;
    sqlite3_stmt*& st = (lookup_ahead ? ahead_seeks_ : seeks_)[key][static_cast<std::size_t>(seek)];
    if (st == nullptr) {
        preparing_ = true;
        st = prepare(seek_sql(key, layout_.keys[key], seek, lookup_ahead));
        preparing_ = false;
        // Prepared (or refused) under the layout of a file that replaced this one.
        const bool replaced = !same_generation();
        failure = replaced ? kFileReplaced : kIoError;
        if (st == nullptr || replaced) {
            sqlite3_finalize(st);
            all_.pop_back();
            st = nullptr;
        }
    }
    return st;
}

Status RecordFile::fail(int rc) {
    return status_of(rc);
}

// Binds one value per key from parameter `first` on. A key of one segment is bound straight from
// the record; one of several segments is first gathered into its scratch string. SQLite copies
// neither, so `record` and the scratch must stay unchanged until the statement has been stepped.
void RecordFile::bind_keys(sqlite3_stmt* st, int first, const char* record) {
    for (std::size_t k = 0; k < layout_.keys.size(); ++k) {
        const KeySpec& key = layout_.keys[k];
        const char* value = record + key.segments.front().offset;
        if (key.segments.size() > 1) {
            extract_key(key, record, key_scratch_[k].data());
            value = key_scratch_[k].data();
        }
        sqlite3_bind_blob(st, first + static_cast<int>(k), value, static_cast<int>(key.length),
                          SQLITE_STATIC);
    }
}

namespace {

// Expects a statement standing on a row of id, version, data. The bytes are copied because they
// become invalid at the caller's reset. A blob of the wrong length leaves `record` and `found`
// untouched.
Status take_row(sqlite3_stmt* st, std::size_t record_length, std::string& record, Found& found) {
    const auto* data = static_cast<const char*>(sqlite3_column_blob(st, 2));
    const auto size = static_cast<std::size_t>(sqlite3_column_bytes(st, 2));
    if (data == nullptr || size != record_length)
        return kNotRecordManagerFile;
    found.id = sqlite3_column_int64(st, 0);
    found.version = sqlite3_column_int64(st, 1);
    record.assign(data, size);
    return kOk;
}

}  // namespace

Status RecordFile::seek(std::size_t key, Seek seek, const char* value, std::int64_t after,
                        std::string& record, Found& found) {
    const bool along = goes_along(seek);
    // Outside a transaction a get may be answered from what was read before while no commit
    // has ended since; inside one it takes a lock with what it finds, and reads only that.
    // The mark is taken before the statement starts its read: a commit in between makes it
    // older than what is read, so what is kept is never served, never the other way.
    JournalMark now{};
    const bool markable = sqlite3_get_autocommit(db_) != 0 && journal_mark(now);
    Status answer = kOk;
    if (markable && serve_read_ahead(key, seek, value, after, now, record, found, answer))
        return answer;
    bool rememberable = false;
    if (markable && !along &&
        remembered(key, seek, value, now, record, found, answer, rememberable))
        return answer;
    const std::int64_t limit = markable ? read_ahead_size(key, seek, after) : 1;
    const bool ahead = limit > 1;
    Status failure = kOk;
    sqlite3_stmt* st = seek_statement(key, seek, ahead, failure);
    if (st == nullptr)
        return failure;
    ResetOnExit reset(st);
    if (seek != Seek::kFirst && seek != Seek::kLast)
        sqlite3_bind_blob(st, 1, value, static_cast<int>(layout_.keys[key].length), SQLITE_STATIC);
    if (sqlite3_bind_parameter_count(st) >= 2)
        sqlite3_bind_int64(st, 2, after);
    if (along || ahead)
        sqlite3_bind_int64(st, 3, limit);
    ahead_.clear();
    ahead_mark_ = now;
    // A get equal that reads ahead starts from the first record not less than the value.
    const bool equal_from_not_less = seek == Seek::kEqual && ahead;
    const Seek sought = equal_from_not_less ? Seek::kGreaterOrEqual : seek;
    const Status none = seek == Seek::kEqual ? kKeyNotFound : kEndOfFile;
    const int rc = sqlite3_step(st);
    if (rc == SQLITE_DONE) {
        if (rememberable)
            answers_.remember(none, record, found);
        return none;
    }
    if (rc != SQLITE_ROW)
        return fail(rc);
    const Status s = take_row(st, layout_.record_length, record, found);
    if (s != kOk)
        return s;
    // The index found the row; its record must lie where the positioning asked. A damaged
    // index page can hand back a record that does not move past the current one, and a read
    // loop would then get it for ever.
    if (!lies_where_sought(key, sought, value, after, record.data(), found.id))
        return kNotRecordManagerFile;
    // The record's key value, as the index must hold it (the check above took it, but for the
    // first and the last record, which lie anywhere).
    if (seek == Seek::kFirst || seek == Seek::kLast)
        extract_key(layout_.keys[key], record.data(), key_scratch_[key].data());
    if ((along || ahead) && !index_agrees(st, key))
        return kNotRecordManagerFile;
    answer = equal_from_not_less &&
                     std::memcmp(key_scratch_[key].data(), value, layout_.keys[key].length) != 0
                 ? kKeyNotFound
                 : kOk;
    if (ahead)
        read_ahead(st, key, seek, limit, value, after, record, found);
    if (rememberable)
        answers_.remember(answer, record, found);
    return answer;
}

// Reading ahead. A get outside a transaction may read a few records beyond the one asked for,
// in the same statement and so in the same snapshot: a get next or previous always, a lookup
// (a get from a key value, the first or the last) as far as the lookups before it used what
// they read. A later get whose answer provably lies among them (rows_ahead.h tells which) is
// answered from them while the file is provably the one they were read from: what other
// processes committed before the call must be seen.
//
// The proof is the header of the journal's index, the shared memory (the -shm file) through
// which every connection of every process finds the journal's committed pages. Each commit,
// by any connection, rewrites that header with its count of committed frames and a counter of
// transactions raised by one, under a checksum; starting the journal afresh draws new salts
// into it. It is the very header SQLite compares, at the start of each read, with the one its
// page cache was read under: when it is the same, nothing was committed in between and SQLite
// keeps its pages (PRAGMA data_version stays the same). A checkpoint copies committed pages
// into the file, which changes no record; one that starts the journal afresh changes the header,
// which costs only a new query. The same header could come back only after 2^32 commits. So
// when the header read now is the one read before the records were read ahead, no commit ended
// since, and each record read ahead is what a new query would find; a commit that ended before
// this call began has written the header before it answered. The header is read as SQLite reads
// it: both of its copies, with memory barriers between, taken only when they agree (a commit writes
// the second copy, then the first); a commit half written reads as a change. Reading it takes no
// lock, where starting a read takes and drops one with two fcntl calls, most of the time of a
// get next. The header lies in the mapping SQLite made of the -shm file, found through the file's
// own methods: no descriptor of the file is opened, so no lock of the process is dropped.
//
// A file renamed over this one, or removed, is told by its link count at every operation (for a
// get without a lock, after its read, from SQLite's own look at the file when it made one); one
// re-created in place is a commit, and changes the header. The connection's own commits change
// it too.

namespace {

// The journal index is mapped in regions of this size; its header starts the first.
constexpr int kJournalIndexRegion = 32768;
// Where the header says it was written at all.
constexpr std::size_t kHeaderInitAt = 12;
// How many records a get next or previous, or a lookup that reads ahead, reads at first, and at
// most as a scan or a series of lookups goes on.
constexpr std::int64_t kFirstReadAhead = 4;
constexpr std::int64_t kMaxReadAhead = 64;
// Of the lookups that read one record, every this many reads a few to see whether they serve.
constexpr std::uint32_t kLookupsBeforeTrial = 64;
// How many lookups in a row that used nothing they read ahead make the next ones read fewer.
constexpr std::uint32_t kUnusedBeforeFewer = 4;

}  // namespace

bool RecordFile::journal_mark(JournalMark& mark) const {
    if (exclusive_) {
        // Only this connection changes the file: its count of rows changed is the mark.
        mark.fill(0);
        const sqlite3_int64 changes = sqlite3_total_changes64(db_);
        std::memcpy(mark.data(), &changes, sizeof changes);
        return true;
    }
    if (journal_index_ == nullptr) {
        // The region stays mapped while the connection is open: SQLite unmaps it at the close.
        if (main_file_ == nullptr || main_file_->pMethods == nullptr)
            return false;
        const sqlite3_io_methods* io = main_file_->pMethods;
        if (io->iVersion < 2 || io->xShmMap == nullptr)
            return false;
        volatile void* region = nullptr;
        if (io->xShmMap(main_file_, 0, kJournalIndexRegion, 0, &region) != SQLITE_OK ||
            region == nullptr)
            return false;
        journal_index_ = region;
    }
    const auto* header = static_cast<const volatile unsigned char*>(journal_index_);
    JournalMark second;
    std::atomic_thread_fence(std::memory_order_seq_cst);
    for (std::size_t i = 0; i < mark.size(); ++i)
        mark[i] = header[i];
    std::atomic_thread_fence(std::memory_order_seq_cst);
    for (std::size_t i = 0; i < second.size(); ++i)
        second[i] = header[mark.size() + i];
    return mark == second && mark[kHeaderInitAt] != 0;
}

std::int64_t RecordFile::read_ahead_size(std::size_t key, Seek seek, std::int64_t after) {
    if (goes_along(seek)) {
        // A get along the path from the far end of the rows read goes on with a scan: each
        // read asks for more, up to a bound; a get from anywhere else starts small.
        const std::size_t n = ahead_.count();
        const bool scanning =
            n > 0 && ahead_.key() == key && ahead_.id(seek == Seek::kNext ? n - 1 : 0) == after;
        ahead_size_ = scanning ? std::min(kMaxReadAhead, ahead_size_ * 2) : kFirstReadAhead;
        ahead_by_lookup_ = false;
        ahead_served_ = 0;
        return ahead_size_;
    }
    // Lookups read ahead as far as what they read is used: the exports look records up in the
    // order of their keys, or read on a few records from one found; elsewhere one record is
    // read. A lookup that used all it read reads twice as many next time; a few lookups in a
    // row that used nothing beyond their own record halve it.
    if (ahead_by_lookup_) {
        const auto answers = static_cast<std::int64_t>(ahead_served_) + 1;
        if (answers > 1)
            lookups_unused_ = 0;
        if (answers == 1) {
            if (++lookups_unused_ >= kUnusedBeforeFewer) {
                lookup_size_ = std::max<std::int64_t>(1, lookup_size_ / 2);
                lookups_unused_ = 0;
            }
        } else if (answers >= static_cast<std::int64_t>(ahead_.count()) &&
                   static_cast<std::int64_t>(ahead_.count()) == ahead_size_) {
            lookup_size_ = std::min(kMaxReadAhead, ahead_size_ * 2);
        } else {
            lookup_size_ = std::min(kMaxReadAhead, answers + 1);
        }
    } else if (lookup_size_ == 0) {
        lookup_size_ = kFirstReadAhead;
    }
    std::int64_t size = lookup_size_;
    if (size == 1 && ++lookups_alone_ % kLookupsBeforeTrial == 0)
        size = kFirstReadAhead;
    ahead_by_lookup_ = size > 1;
    ahead_served_ = 0;
    ahead_size_ = size;
    return size;
}

void RecordFile::read_ahead(sqlite3_stmt* st, std::size_t key, Seek seek, std::int64_t limit,
                            const char* value, std::int64_t after, const std::string& record,
                            const Found& found) {
    const std::size_t length = layout_.record_length;
    const auto most = static_cast<std::size_t>(limit);
    const Seek along = reads_down(seek) ? Seek::kPrevious : Seek::kNext;
    ahead_.start(key, length, layout_.keys[key].length, most);
    ahead_.add(found.id, found.version, record.data(), key_scratch_[key].data());
    bool damaged = false;
    while (ahead_.count() < most && sqlite3_step(st) == SQLITE_ROW) {
        const auto* data = static_cast<const char*>(sqlite3_column_blob(st, 2));
        if (data == nullptr || static_cast<std::size_t>(sqlite3_column_bytes(st, 2)) != length)
            break;
        const std::int64_t id = sqlite3_column_int64(st, 0);
        // Each must lie beyond the one before it, under the key value its index entry holds:
        // the get that reaches the first that does not answers that the file is damaged.
        const std::size_t last = ahead_.count() - 1;
        if (!lies_where_sought(key, along, ahead_.value(last), ahead_.id(last), data, id) ||
            !index_agrees(st, key)) {
            damaged = true;
            break;
        }
        ahead_.add(id, sqlite3_column_int64(st, 1), data, key_scratch_[key].data());
    }
    ahead_.finish(seek, value, after, ahead_.count() < most, damaged);
}

bool RecordFile::index_agrees(sqlite3_stmt* st, std::size_t key) {
    const std::size_t key_length = layout_.keys[key].length;
    const void* indexed = sqlite3_column_blob(st, 3);
    return indexed != nullptr &&
           static_cast<std::size_t>(sqlite3_column_bytes(st, 3)) == key_length &&
           std::memcmp(indexed, key_scratch_[key].data(), key_length) == 0;
}

bool RecordFile::serve_read_ahead(std::size_t key, Seek seek, const char* value, std::int64_t after,
                                  const JournalMark& now, std::string& record, Found& found,
                                  Status& answer) {
    if (ahead_.count() == 0)
        return false;
    if (now != ahead_mark_) {
        ahead_.clear();
        return false;
    }
    std::size_t row = 0;
    switch (ahead_.answer(key, seek, value, after, row)) {
        case RowsAnswer::kUnknown:
            return false;
        case RowsAnswer::kDamaged:
            answer = kNotRecordManagerFile;
            return true;
        case RowsAnswer::kNone:
            answer = seek == Seek::kEqual ? kKeyNotFound : kEndOfFile;
            break;
        case RowsAnswer::kRow:
            answer = kOk;
            record.assign(ahead_.record(row), layout_.record_length);
            found.id = ahead_.id(row);
            found.version = ahead_.version(row);
            break;
    }
    ++ahead_served_;
    return true;
}

// Remembering answers. The exports look the same few records up again and again (a product,
// an office, a catalog entry); while the journal index header is the one read before an answer
// was read, no commit has ended since (see reading ahead), and the same get finds the same
// record, or none, at the same row. The header is read before the statement starts its read, so
// an answer is never held under a header newer than what it saw. Only gets outside a
// transaction are answered so: inside one a get takes a lock with what it finds.

bool RecordFile::remembered(std::size_t key, Seek seek, const char* value, const JournalMark& now,
                            std::string& record, Found& found, Status& answer, bool& rememberable) {
    if (now != answers_mark_) {
        answers_.forget();
        answers_mark_ = now;
    }
    const RememberedAnswers::Answer* held =
        answers_.find(key, seek, value, layout_.keys[key].length);
    rememberable = held == nullptr;
    if (held == nullptr)
        return false;
    answer = held->status;
    if (held->status == kOk) {
        record.assign(held->record);
        found = held->found;
    }
    return true;
}

bool RecordFile::lies_where_sought(std::size_t key, Seek seek, const char* value,
                                   std::int64_t after, const char* record, std::int64_t id) {
    if (seek == Seek::kFirst || seek == Seek::kLast)
        return true;
    const KeySpec& spec = layout_.keys[key];
    std::string& found_value = key_scratch_[key];
    extract_key(spec, record, found_value.data());
    const int order = std::memcmp(found_value.data(), value, spec.length);
    switch (seek) {
        case Seek::kEqual:
            return order == 0;
        case Seek::kGreater:
            return order > 0;
        case Seek::kGreaterOrEqual:
            return order >= 0;
        case Seek::kLess:
            return order < 0;
        case Seek::kLessOrEqual:
            return order <= 0;
        case Seek::kNext:
            return order > 0 || (order == 0 && spec.duplicates && id > after);
        case Seek::kPrevious:
            return order < 0 || (order == 0 && spec.duplicates && id < after);
        default:
            return true;
    }
}

Status RecordFile::read(std::int64_t id, std::string& record, std::int64_t& version) {
    ResetOnExit reset(read_);
    sqlite3_bind_int64(read_, 1, id);
    const int rc = sqlite3_step(read_);
    if (rc == SQLITE_DONE)
        return kKeyNotFound;
    if (rc != SQLITE_ROW)
        return fail(rc);
    Found found;
    const Status s = take_row(read_, layout_.record_length, record, found);
    // When take_row refuses the row, this sets the version to 0; when the record is gone, the
    // earlier return leaves it unchanged.
    version = found.version;
    return s;
}

Status RecordFile::insert(const char* record, std::int64_t version, std::int64_t& id) {
    ResetOnExit reset(insert_);
    sqlite3_bind_int64(insert_, 1, version);
    sqlite3_bind_blob(insert_, 2, record, static_cast<int>(layout_.record_length), SQLITE_STATIC);
    bind_keys(insert_, 3, record);
    const int rc = sqlite3_step(insert_);
    if (rc != SQLITE_DONE)
        return fail(rc);
    // The row id is kept per connection, so inserts by other processes do not disturb it.
    id = sqlite3_last_insert_rowid(db_);
    return kOk;
}

// No row touched is not an error: kOk with `applied` false means the guard did not match. The
// change count must be read before another statement alters rows on this connection.
Status RecordFile::run_change(sqlite3_stmt* st, bool& applied) {
    ResetOnExit reset(st);
    const int rc = sqlite3_step(st);
    if (rc != SQLITE_DONE)
        return fail(rc);
    applied = sqlite3_changes(db_) > 0;
    return kOk;
}

Status RecordFile::update(std::int64_t id, std::int64_t version, std::int64_t new_version,
                          const char* record, bool keys_changed, const LockOwner& me,
                          bool release_lock) {
    // When no key value differs, the shorter statement leaves the key columns and so their indexes
    // alone. The guard's parameters move with the choice: with two keys they start at ?5 in the
    // full statement and at ?3 in the short one.
    sqlite3_stmt* st = keys_changed ? update_all_ : update_data_;
    const int after = keys_changed ? static_cast<int>(layout_.keys.size()) + 3 : 3;
    sqlite3_bind_int64(st, 1, new_version);
    sqlite3_bind_blob(st, 2, record, static_cast<int>(layout_.record_length), SQLITE_STATIC);
    if (keys_changed)
        bind_keys(st, 3, record);
    sqlite3_bind_int64(st, after, id);
    sqlite3_bind_int64(st, after + 1, version);
    sqlite3_bind_int64(st, after + 2, me.pid);
    sqlite3_bind_int64(st, after + 3, me.handle);
    return with_lock_release(st, id, me, release_lock, version);
}

Status RecordFile::remove(std::int64_t id, std::int64_t version, const LockOwner& me,
                          bool release_lock) {
    sqlite3_bind_int64(delete_, 1, id);
    sqlite3_bind_int64(delete_, 2, version);
    sqlite3_bind_int64(delete_, 3, me.pid);
    sqlite3_bind_int64(delete_, 4, me.handle);
    return with_lock_release(delete_, id, me, release_lock, version);
}

// Steps a change that is already bound, up to kStaleLockRetries times. With `release_lock` it
// opens its own transaction around change and unlock, so the caller must not have one open: SQLite
// does not nest BEGIN. Without it the change stands alone or joins the caller's transaction.
Status RecordFile::with_lock_release(sqlite3_stmt* change, std::int64_t id, const LockOwner& me,
                                     bool release_lock, std::int64_t version) {
    for (int attempt = 0; attempt < kStaleLockRetries; ++attempt) {
        if (release_lock) {
            const Status s = begin();
            if (s != kOk)
                return s;
        }
        bool applied = false;
        Status s = run_change(change, applied);
        if (s == kOk && applied && release_lock) {
            s = unlock(id, me);
            if (s == kOk)
                s = commit();
        }
        // A failed unlock or commit takes the change back as well. If the guard did not match, the
        // rollback ends the write transaction before diagnose runs, so a stale lock it drops is
        // not tied to this attempt.
        if (s != kOk || !applied) {
            if (release_lock)
                rollback();
            if (s != kOk)
                return s;
        }
        if (applied)
            return kOk;
        bool retry = false;
        s = diagnose(id, version, me, retry);
        if (!retry)
            return s;
    }
    return kRecordLocked;
}

// Finds out why a guarded change touched no row. A lock of another owner is looked at first, then
// the version. `retry` is set when the obstacle is gone; the caller must look at it before the
// status, because kOk here does not mean the change was made.
Status RecordFile::diagnose(std::int64_t id, std::int64_t version, const LockOwner& me,
                            bool& retry) {
    retry = false;
    bool held = false;
    LockOwner holder;
    Status s = holder_of(id, held, holder);
    if (s != kOk)
        return s;
    if (held && !(holder.pid == me.pid && holder.handle == me.handle)) {
        if (owner_alive(holder))
            return kRecordLocked;
        s = drop_stale(id, holder);
        retry = s == kOk;
        return s;
    }
    std::int64_t stored = 0;
    s = read(id, diagnose_record_, stored);
    if (s == kKeyNotFound)
        return kConflict;
    if (s != kOk)
        return s;
    // If the caller read version 7 and the row now has 9, someone replaced the record in between,
    // and the caller has to read it again.
    if (stored != version)
        return kConflict;
    // Neither locked nor changed now: a lock went away in between, so try again.
    retry = true;
    return kOk;
}

Status RecordFile::holder_of(std::int64_t id, bool& held, LockOwner& holder) {
    ResetOnExit reset(holder_);
    sqlite3_bind_int64(holder_, 1, id);
    const int rc = sqlite3_step(holder_);
    // A missing lock is kOk with `held` false. `holder` is written only when a row was found.
    held = rc == SQLITE_ROW;
    if (rc == SQLITE_DONE)
        return kOk;
    if (rc != SQLITE_ROW)
        return fail(rc);
    holder = LockOwner{sqlite3_column_int64(holder_, 0), sqlite3_column_int64(holder_, 1),
                       sqlite3_column_int64(holder_, 2), sqlite3_column_int64(holder_, 3)};
    return kOk;
}

// Matches all five values, so a lock that a new owner took since holder_of read the row stays.
// Deleting nothing is kOk too.
Status RecordFile::drop_stale(std::int64_t id, const LockOwner& holder) {
    ResetOnExit reset(drop_stale_);
    sqlite3_bind_int64(drop_stale_, 1, id);
    sqlite3_bind_int64(drop_stale_, 2, holder.pid);
    sqlite3_bind_int64(drop_stale_, 3, holder.started);
    sqlite3_bind_int64(drop_stale_, 4, holder.boot);
    sqlite3_bind_int64(drop_stale_, 5, holder.handle);
    const int rc = sqlite3_step(drop_stale_);
    return rc == SQLITE_DONE ? kOk : fail(rc);
}

// IMMEDIATE takes the write lock at once, waiting up to kBusyWaitMs, after which the result is
// kRecordLocked. Later writes in the transaction then need not compete for it.
Status RecordFile::begin() {
    ResetOnExit reset(begin_);
    const int rc = sqlite3_step(begin_);
    return rc == SQLITE_DONE ? kOk : fail(rc);
}

// A failed commit can leave the transaction open, so the caller should follow it with rollback, as
// with_lock_release does.
Status RecordFile::commit() {
    ResetOnExit reset(commit_);
    const int rc = sqlite3_step(commit_);
    return rc == SQLITE_DONE ? kOk : fail(rc);
}

void RecordFile::rollback() {
    // SQLite ends the transaction by itself on some errors, such as a full disk; autocommit is
    // then back on and there is nothing to roll back.
    if (sqlite3_get_autocommit(db_))
        return;
    ResetOnExit reset(rollback_);
    sqlite3_step(rollback_);
}

// Tries to insert the lock row and looks at the holder only when the insert was ignored. A holder
// that vanished in between or was dropped as dead leads to another attempt. `holder_out` is
// written only for a live owner; running out of attempts also gives kRecordLocked, with
// `holder_out` untouched.
Status RecordFile::lock(std::int64_t id, const LockOwner& me, LockOwner* holder_out) {
    for (int attempt = 0; attempt < kStaleLockRetries; ++attempt) {
        {
            ResetOnExit reset(lock_);
            sqlite3_bind_int64(lock_, 1, id);
            sqlite3_bind_int64(lock_, 2, me.pid);
            sqlite3_bind_int64(lock_, 3, me.started);
            sqlite3_bind_int64(lock_, 4, me.boot);
            sqlite3_bind_int64(lock_, 5, me.handle);
            const int rc = sqlite3_step(lock_);
            if (rc != SQLITE_DONE)
                return fail(rc);
            // An ignored insert changes no row, so a count above zero means the lock is now ours.
            if (sqlite3_changes(db_) > 0)
                return kOk;
        }
        bool held = false;
        LockOwner holder;
        Status s = holder_of(id, held, holder);
        if (s != kOk)
            return s;
        if (!held)
            continue;
        if (holder.same_as(me))
            return kOk;
        if (owner_alive(holder)) {
            if (holder_out != nullptr)
                *holder_out = holder;
            return kRecordLocked;
        }
        s = drop_stale(id, holder);
        if (s != kOk)
            return s;
    }
    return kRecordLocked;
}

// Deletes only a row with this pid and handle. When `me` holds no lock on the record nothing is
// deleted and the result is still kOk.
Status RecordFile::unlock(std::int64_t id, const LockOwner& me) {
    ResetOnExit reset(unlock_);
    sqlite3_bind_int64(unlock_, 1, id);
    sqlite3_bind_int64(unlock_, 2, me.pid);
    sqlite3_bind_int64(unlock_, 3, me.handle);
    const int rc = sqlite3_step(unlock_);
    return rc == SQLITE_DONE ? kOk : fail(rc);
}

}  // namespace coopmod::recman
