// The record manager against raw SQLite: the same operations on the FVDRA01 key layout
// (135-byte records; key 0 bytes 1-10 unique; key 1 bytes 1-4, 11-110 and 5-10 with
// duplicates), 100,000 records (or --records=N), once through `_BTRV` and once through prepared
// statements on an equivalent table with the same durability settings (write-ahead journal,
// synchronous NORMAL: every change survives a killed process). Prints each operation's ratio, our
// speed over raw SQLite's (goal: at least 1.00 where raw SQLite does the same work).
//
// Operations: insert in random order; get equal by key 0 in random order; get next over the
// whole file; get equal by key 1 in random order; update (get equal by key 0, then update the
// record's tail); delete (get equal by key 0, then delete). Get next is set against raw SQLite
// twice: one query per record from the last key read, the same work as ours, and one open
// statement stepped over the whole file, the figure a user compares a scan with (goal: at
// least 0.50). The reads run three rounds (or --rounds=N), ours and raw taking turns, and each
// counts by its median round.

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "common/binary.h"
#include "recman/btrv_routine.h"
#include "recman/operations.h"
#include "recman/status.h"
#include "runtime/runtime.h"

namespace {

using namespace coopmod;

// The records of the file; --records=N sets another count, for a quick run say.
constexpr int kDefaultRecords = 100000;
int record_count = kDefaultRecords;
constexpr std::size_t kRecordLength = 135;
// Four digits of prefix and six of the record number, at the very start of the record; callers can
// therefore pass a pointer to the record itself as key 0.
constexpr std::size_t kKey0Length = 10;
// The sum of the three segments of key 1: 4 + 100 + 6 bytes.
constexpr std::size_t kKey1Length = 110;
constexpr std::int16_t kPageSize = 4096;
// The Workload constructor makes the directory C/bench under its root, where this file is to be
// created.
constexpr const char* kFileName = "C:\\bench\\fvdra01.dat";

// Record n: key 0 "0001" and six digits; bytes 11-110 a name shared by a few records; a tail.
std::string record_of(int n, char tail = '.') {
    char k0[11];
    // Six digits: --records allows no more than 999,999 records.
    std::snprintf(k0, sizeof k0, "0001%06u", static_cast<unsigned>(n) % 1000000U);
    char name[32];
    std::snprintf(name, sizeof name, "MEMBER NAME %05d", n / 3);
    std::string r = k0;
    r += name;
    r.resize(110, ' ');
    r.resize(kRecordLength, tail);
    return r;
}

std::string key1_of(const std::string& r) {
    // The offsets count from 0 where the key segments count from 1, so bytes 1-4, 11-110 and 5-10
    // become 0, 10 and 4. The record number comes last, so the values stay distinct although names
    // repeat.
    return r.substr(0, 4) + r.substr(10, 100) + r.substr(4, 6);
}

struct Workload {
    std::filesystem::path root;
    std::vector<int> insert_order, read_order, key1_order, change_order;
    std::vector<std::string> records;
    std::map<std::string, std::vector<double>> seconds;  // per "ours/op" and "raw/op", a round each

    Workload() {
        root =
            std::filesystem::temp_directory_path() / ("recman-bench-" + std::to_string(::getpid()));
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "C" / "bench");
        std::mt19937 rng(20240601);
        auto shuffled = [&] {
            std::vector<int> v(record_count);
            for (int i = 0; i < record_count; ++i)
                v[static_cast<std::size_t>(i)] = i;
            std::shuffle(v.begin(), v.end(), rng);
            return v;
        };
        insert_order = shuffled();
        read_order = shuffled();
        key1_order = shuffled();
        change_order = shuffled();
        for (int i = 0; i < record_count; ++i)
            records.push_back(record_of(i));
    }
    ~Workload() { std::filesystem::remove_all(root); }
};

Workload& work() {
    // The constructors of Ours and Raw call this, so the workload is finished before either of
    // them. Statics are destroyed in reverse order, so both are gone before the directory is
    // deleted.
    static Workload w;
    return w;
}

// The record manager, called by name as the programs call it.
class Ours {
  public:
    Ours() : rt_(runtime::PathMapper{work().root}) {
        // Must come before the first call(), which looks the record manager up by its name in this
        // runtime.
        recman::add_record_manager(rt_);
        block_.fill(' ');
        // Sized once and reused by the calls. A caller may pass at most 4096 bytes of data and 255
        // bytes of key, since call() copies without checking.
        data_.assign(4096, ' ');
        key_.assign(255, ' ');
    }
    // Runs one operation and returns its status. A null pointer for data or key leaves the buffer
    // as the previous call left it, which get next relies on for its key; the length is passed on
    // in either case.
    std::int16_t call(std::int16_t op, const char* data, std::size_t data_size, const char* key,
                      std::size_t key_size, std::int16_t key_number) {
        if (data != nullptr)
            std::memcpy(data_.data(), data, data_size);
        if (key != nullptr)
            std::memcpy(key_.data(), key, key_size);
        common::binary::put16(op_, op);
        // The length field is a signed 16-bit number; the largest size used here, 4096, fits.
        common::binary::put16(length_, static_cast<std::int16_t>(data_size));
        common::binary::put16(key_number_, key_number);
        // The order of the arguments is fixed by the routine, and the same buffers go in on each
        // call, so the position block carries the state of the open file from one call to the
        // next.
        const runtime::Arg args[] = {
            op_,         status_,  block_,  runtime::Arg{data_}, length_, runtime::Arg{key_},
            key_number_, rm_text_, rm_word_};
        return static_cast<std::int16_t>(rt_.call(recman::kBtrvName, args));
    }
    void create_and_open() {
        // 80 bytes are one header of 16 and four key segments of 16 each.
        std::string spec(80, ' ');
        common::Field f{spec};
        auto put = [&](std::size_t at, std::int16_t v) {
            common::binary::put16(f.subspan(at, 2), v);
        };
        put(0, kRecordLength);
        put(2, kPageSize);
        put(4, 2);
        put(10, 32);
        // The first row is key 0 and the other three together are key 1. Each row starts with the
        // position, counted from 1, and the length: {11, 100} covers bytes 11-110.
        const std::int16_t segs[4][3] = {{1, 10, 2}, {1, 4, 19}, {11, 100, 19}, {5, 6, 3}};
        for (std::size_t i = 0; i < 4; ++i)
            for (std::size_t j = 0; j < 3; ++j)
                put(16 * (i + 1) + 2 * j, segs[i][j]);
        std::string name = kFileName;
        name.resize(44, ' ');
        // The file must be created before it is opened, and for both operations the file name
        // travels in the key buffer. A status other than ok ends the program.
        check(call(recman::kCreate, spec.data(), spec.size(), name.data(), name.size(), 0));
        check(call(recman::kOpen, nullptr, 9, name.data(), name.size(), 0));
    }
    // Ends the run at the first failure, because the speed of failing calls would mean nothing in
    // the comparison.
    static void check(std::int16_t status) {
        if (status != recman::kOk) {
            std::fprintf(stderr, "record manager status %d\n", status);
            std::abort();
        }
    }
    const std::string& data() const { return data_; }

  private:
    runtime::Runtime rt_;
    std::array<char, 2> op_{}, status_{}, length_{}, key_number_{}, rm_word_{};
    std::array<char, 15> rm_text_{};
    // Kept unchanged between calls: get next, update and delete pass no key or record position of
    // their own and work from what the call before left here.
    std::array<char, 128> block_{};
    std::string data_, key_;
};

// Raw SQLite: an equivalent table and prepared statements.
class Raw {
  public:
    Raw() {
        const auto path = work().root / "raw.db";
        sqlite3_open_v2(path.c_str(), &db_,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
        exec(("PRAGMA page_size = " + std::to_string(kPageSize)).c_str());
        exec("PRAGMA journal_mode = WAL");
        exec("PRAGMA synchronous = NORMAL");
        exec(
            "CREATE TABLE t(id INTEGER PRIMARY KEY, version INTEGER NOT NULL, data BLOB NOT NULL, "
            "k0 BLOB NOT NULL, k1 BLOB NOT NULL);"
            "CREATE UNIQUE INDEX t_k0 ON t(k0); CREATE INDEX t_k1 ON t(k1);");
        insert_ = prepare("INSERT INTO t(version, data, k0, k1) VALUES(1, ?1, ?2, ?3)");
        by_k0_ = prepare("SELECT id, version, data FROM t WHERE k0 = ?1");
        by_k1_ = prepare("SELECT id, version, data FROM t WHERE k1 = ?1 ORDER BY id LIMIT 1");
        first_ = prepare("SELECT id, version, data, k0 FROM t ORDER BY k0 LIMIT 1");
        next_ = prepare("SELECT id, version, data, k0 FROM t WHERE k0 > ?1 ORDER BY k0 LIMIT 1");
        scan_ = prepare("SELECT id, version, data FROM t ORDER BY k0");
        update_ = prepare("UPDATE t SET data = ?1, version = version + 1 WHERE id = ?2");
        delete_ = prepare("DELETE FROM t WHERE id = ?1");
    }
    ~Raw() {
        for (sqlite3_stmt* s : {insert_, by_k0_, by_k1_, first_, next_, scan_, update_, delete_})
            sqlite3_finalize(s);
        sqlite3_close(db_);
    }
    void insert(const std::string& r) {
        const std::string k1 = key1_of(r);
        sqlite3_bind_blob(insert_, 1, r.data(), static_cast<int>(r.size()), SQLITE_STATIC);
        sqlite3_bind_blob(insert_, 2, r.data(), static_cast<int>(kKey0Length), SQLITE_STATIC);
        sqlite3_bind_blob(insert_, 3, k1.data(), static_cast<int>(k1.size()), SQLITE_STATIC);
        done(insert_);
    }
    // Reads one row into the buffer; its row id.
    std::int64_t row(sqlite3_stmt* st) {
        if (sqlite3_step(st) != SQLITE_ROW) {
            sqlite3_reset(st);
            return -1;
        }
        const std::int64_t id = sqlite3_column_int64(st, 0);
        std::memcpy(buffer_, sqlite3_column_blob(st, 2), kRecordLength);
        if (sqlite3_column_count(st) > 3)
            last_key_.assign(static_cast<const char*>(sqlite3_column_blob(st, 3)), kKey0Length);
        sqlite3_reset(st);
        return id;
    }
    std::int64_t get_k0(const char* k) {
        sqlite3_bind_blob(by_k0_, 1, k, static_cast<int>(kKey0Length), SQLITE_STATIC);
        return row(by_k0_);
    }
    std::int64_t get_k1(const std::string& k) {
        sqlite3_bind_blob(by_k1_, 1, k.data(), static_cast<int>(k.size()), SQLITE_STATIC);
        return row(by_k1_);
    }
    std::int64_t first() { return row(first_); }
    std::int64_t next() {
        const std::string from = last_key_;
        sqlite3_bind_blob(next_, 1, from.data(), static_cast<int>(from.size()), SQLITE_TRANSIENT);
        return row(next_);
    }
    // The next row of the one statement that walks the whole file by key 0; -1 past the last,
    // and the statement starts again from the first.
    std::int64_t step() {
        if (sqlite3_step(scan_) != SQLITE_ROW) {
            sqlite3_reset(scan_);
            return -1;
        }
        std::memcpy(buffer_, sqlite3_column_blob(scan_, 2), kRecordLength);
        return sqlite3_column_int64(scan_, 0);
    }
    void update(std::int64_t id, const std::string& r) {
        sqlite3_bind_blob(update_, 1, r.data(), static_cast<int>(r.size()), SQLITE_STATIC);
        sqlite3_bind_int64(update_, 2, id);
        done(update_);
    }
    void remove(std::int64_t id) {
        sqlite3_bind_int64(delete_, 1, id);
        done(delete_);
    }

  private:
    void exec(const char* sql) { sqlite3_exec(db_, sql, nullptr, nullptr, nullptr); }
    sqlite3_stmt* prepare(const char* sql) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db_, sql, -1, &st, nullptr) != SQLITE_OK)
            std::abort();
        return st;
    }
    static void done(sqlite3_stmt* st) {
        if (sqlite3_step(st) != SQLITE_DONE)
            std::abort();
        sqlite3_reset(st);
    }
    sqlite3* db_ = nullptr;
    sqlite3_stmt *insert_, *by_k0_, *by_k1_, *first_, *next_, *scan_, *update_, *delete_;
    char buffer_[kRecordLength];
    std::string last_key_;
};

Ours& ours() {
    static Ours o;
    return o;
}
Raw& raw() {
    static Raw r;
    return r;
}

// Runs one phase once, timing it under `name`.
template <class F>
void phase(benchmark::State& state, const std::string& name, F body) {
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        body();
        const std::chrono::duration<double> d = std::chrono::steady_clock::now() - start;
        work().seconds[name].push_back(d.count());
        state.SetIterationTime(d.count());
    }
    state.SetItemsProcessed(record_count);
}

void OursInsert(benchmark::State& s) {
    ours().create_and_open();
    phase(s, "ours/insert", [] {
        for (int n : work().insert_order) {
            const std::string& r = work().records[static_cast<std::size_t>(n)];
            Ours::check(ours().call(recman::kInsert, r.data(), r.size(), nullptr, 0, 0));
        }
    });
}
void RawInsert(benchmark::State& s) {
    raw();
    phase(s, "raw/insert", [] {
        for (int n : work().insert_order)
            raw().insert(work().records[static_cast<std::size_t>(n)]);
    });
}
void OursGetEqualKey0(benchmark::State& s) {
    phase(s, "ours/get equal key 0", [] {
        for (int n : work().read_order)
            Ours::check(ours().call(recman::kGetEqual, nullptr, 4096,
                                    work().records[static_cast<std::size_t>(n)].data(), kKey0Length,
                                    0));
    });
}
void RawGetEqualKey0(benchmark::State& s) {
    phase(s, "raw/get equal key 0", [] {
        for (int n : work().read_order)
            if (raw().get_k0(work().records[static_cast<std::size_t>(n)].data()) < 0)
                std::abort();
    });
}
void OursGetNext(benchmark::State& s) {
    phase(s, "ours/get next", [] {
        Ours::check(ours().call(recman::kGetFirst, nullptr, 4096, nullptr, 0, 0));
        int seen = 1;
        while (ours().call(recman::kGetNext, nullptr, 4096, nullptr, 0, 0) == recman::kOk)
            ++seen;
        if (seen != record_count)
            std::abort();
    });
}
void RawGetNext(benchmark::State& s) {
    phase(s, "raw/get next", [] {
        if (raw().first() < 0)
            std::abort();
        int seen = 1;
        while (raw().next() >= 0)
            ++seen;
        if (seen != record_count)
            std::abort();
    });
}
void RawGetNextOneStatement(benchmark::State& s) {
    phase(s, "raw/get next, one statement", [] {
        int seen = 0;
        while (raw().step() >= 0)
            ++seen;
        if (seen != record_count)
            std::abort();
    });
}
void OursGetEqualKey1(benchmark::State& s) {
    phase(s, "ours/get equal key 1", [] {
        for (int n : work().key1_order) {
            const std::string k1 = key1_of(work().records[static_cast<std::size_t>(n)]);
            Ours::check(ours().call(recman::kGetEqual, nullptr, 4096, k1.data(), k1.size(), 1));
        }
    });
}
void RawGetEqualKey1(benchmark::State& s) {
    phase(s, "raw/get equal key 1", [] {
        for (int n : work().key1_order)
            if (raw().get_k1(key1_of(work().records[static_cast<std::size_t>(n)])) < 0)
                std::abort();
    });
}
void OursUpdate(benchmark::State& s) {
    phase(s, "ours/update", [] {
        for (int n : work().change_order) {
            const std::string changed = record_of(n, '+');
            Ours::check(
                ours().call(recman::kGetEqual, nullptr, 4096, changed.data(), kKey0Length, 0));
            Ours::check(
                ours().call(recman::kUpdate, changed.data(), changed.size(), nullptr, 0, 0));
        }
    });
}
void RawUpdate(benchmark::State& s) {
    phase(s, "raw/update", [] {
        for (int n : work().change_order) {
            const std::string changed = record_of(n, '+');
            const std::int64_t id = raw().get_k0(changed.data());
            if (id < 0)
                std::abort();
            raw().update(id, changed);
        }
    });
}
void OursDelete(benchmark::State& s) {
    phase(s, "ours/delete", [] {
        for (int n : work().read_order) {
            Ours::check(ours().call(recman::kGetEqual, nullptr, 4096,
                                    work().records[static_cast<std::size_t>(n)].data(), kKey0Length,
                                    0));
            Ours::check(ours().call(recman::kDelete, nullptr, 0, nullptr, 0, 0));
        }
    });
}
void RawDelete(benchmark::State& s) {
    phase(s, "raw/delete", [] {
        for (int n : work().read_order) {
            const std::int64_t id =
                raw().get_k0(work().records[static_cast<std::size_t>(n)].data());
            if (id < 0)
                std::abort();
            raw().remove(id);
        }
    });
}

// The phases in the order they run, each on the file the phases before it left; ours and raw
// alternate, so that both meet the machine in the same state. The reads, which leave the file
// as it was, run `read_rounds` rounds each, ours and raw taking turns, and count by the median
// round: one round alone is at the mercy of whatever else the machine does meanwhile.
int read_rounds = 3;

void register_phases() {
    using Phase = void (*)(benchmark::State&);
    const auto add = [](const char* name, Phase phase) {
        benchmark::RegisterBenchmark(name, phase)
            ->Iterations(1)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    };
    const auto rounds = [&](std::initializer_list<std::pair<const char*, Phase>> phases) {
        for (int r = 0; r < read_rounds; ++r)
            for (const auto& [name, phase] : phases)
                add(name, phase);
    };
    add("OursInsert", OursInsert);
    add("RawInsert", RawInsert);
    rounds({{"OursGetEqualKey0", OursGetEqualKey0}, {"RawGetEqualKey0", RawGetEqualKey0}});
    rounds({{"OursGetNext", OursGetNext},
            {"RawGetNext", RawGetNext},
            {"RawGetNextOneStatement", RawGetNextOneStatement}});
    rounds({{"OursGetEqualKey1", OursGetEqualKey1}, {"RawGetEqualKey1", RawGetEqualKey1}});
    add("OursUpdate", OursUpdate);
    add("RawUpdate", RawUpdate);
    add("OursDelete", OursDelete);
    add("RawDelete", RawDelete);
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 == 1 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
    constexpr std::string_view kOption = "--records=";
    constexpr std::string_view kRoundsOption = "--rounds=";
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg.substr(0, kRoundsOption.size()) == kRoundsOption) {
            const long n = std::strtol(argv[i] + kRoundsOption.size(), nullptr, 10);
            if (n <= 0 || n > 99) {
                std::fprintf(stderr, "recman_bench: --rounds wants 1 to 99: %s\n", argv[i]);
                return 2;
            }
            read_rounds = static_cast<int>(n);
            continue;
        }
        if (arg.substr(0, kOption.size()) != kOption) {
            argv[kept++] = argv[i];
            continue;
        }
        const long n = std::strtol(argv[i] + kOption.size(), nullptr, 10);
        if (n <= 0 || n > 999999) {
            std::fprintf(stderr, "recman_bench: --records wants 1 to 999999: %s\n", argv[i]);
            return 2;
        }
        record_count = static_cast<int>(n);
    }
    argc = kept;
    register_phases();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    struct Comparison {
        const char* op;      // ours
        const char* raw_op;  // raw SQLite's
        const char* label;
        double goal;
    };
    const Comparison comparisons[] = {
        {"insert", "insert", "insert", 1.0},
        {"get equal key 0", "get equal key 0", "get equal key 0", 1.0},
        {"get next", "get next", "get next, query per record", 1.0},
        {"get next", "get next, one statement", "get next, one statement", 0.5},
        {"get equal key 1", "get equal key 1", "get equal key 1", 1.0},
        {"update", "update", "update", 1.0},
        {"delete", "delete", "delete", 1.0},
    };
    std::printf("\n%-28s %12s %12s %8s %6s\n", "operation", "ours op/s", "raw op/s", "ours/raw",
                "goal");
    bool all_met = true;
    const auto& s = work().seconds;
    for (const Comparison& c : comparisons) {
        const auto o = s.find(std::string("ours/") + c.op),
                   r = s.find(std::string("raw/") + c.raw_op);
        if (o == s.end() || r == s.end())
            continue;
        const double ours_s = median(o->second), raw_s = median(r->second);
        const double ratio = raw_s / ours_s;
        all_met = all_met && ratio >= c.goal;
        std::printf("%-28s %12.0f %12.0f %8.2f %6.2f%s\n", c.label, record_count / ours_s,
                    record_count / raw_s, ratio, c.goal, ratio >= c.goal ? "" : "  not met");
    }
    std::printf("every goal met: %s\n", all_met ? "yes" : "no");
    return 0;
}
