// FVDRA01 through its C entry point against the raw record-manager calls that do the same work:
// the operation on the table's file plus the insert of the call's usage record into the usage
// log. What the template adds (usage record, catalog-free calls on an open table, the end step)
// is the difference; the goal is at most 25% over the raw calls.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "abi/system.h"
#include "common/binary.h"
#include "common/context_area.h"
#include "coopmod/coopmod.h"
#include "recman/operations.h"
#include "suite/installation.h"
#include "suite/routine_table.h"

namespace {

using namespace coopmod;

// The read benchmarks draw record numbers below this, and the insert benchmarks start at it, so
// reads find their record and inserts bring a new key.
constexpr int kPreloaded = 20000;
constexpr std::size_t kRecordLength = 135;
constexpr std::size_t kKeyAreaLength = 110;
constexpr std::size_t kUsageRecordLength = 325;
constexpr std::int16_t kOpenNormal = 0;

std::string record_of(int n) {
    // The first ten bytes are the key: number 42 gives "0001000042". The raw benchmarks cut the
    // key out with substr(0, 10), so the two must agree.
    char key[16];
    std::snprintf(key, sizeof key, "0001%06d", n);
    std::string r = key;
    // Three neighbouring numbers share a name, and blanks then fill the record to its 135 bytes.
    r += "MEMBER " + std::to_string(n / 3);
    r.resize(kRecordLength, ' ');
    return r;
}

// A fresh installation with FVDRA01's file holding kPreloaded records, made through FVDRA01.
struct Installation {
    std::filesystem::path root;
    common::ContextBuffer ctx;

    explicit Installation(const char* tag) {
        root = std::filesystem::temp_directory_path() /
               (std::string("coopmod-bench-") + tag + "-" + std::to_string(::getpid()));
        std::filesystem::remove_all(root);
        {
            // The inner block ends this runtime before the C entry points start to work on the
            // same directory.
            auto rt = make_runtime(root);
            suite::init_installation(*rt);
        }
        // FVDRA01 and _BTRV take no root argument; this sets it for them and so must come before
        // the first call.
        coopmod_set_root(root.c_str());
        auto a = ctx.area();
        common::move_text(a.cooperative(), "0001");
        common::move_text(a.user_code(), "BENCH");
        common::move_text(a.path_mode(), "1");
        common::move_text(a.drive(), "C");
        for (int n = 0; n < kPreloaded; ++n) {
            // A new string for each call, because FVDRA01 receives a pointer it can write through.
            std::string r = record_of(n);
            call("00002", r, "0000", "000");
        }
    }
    ~Installation() {
        // The root is moved to another directory before the files are deleted, so that the library
        // no longer points at them.
        coopmod_set_root((root / "released").c_str());
        std::filesystem::remove_all(root);
    }

    // One FVDRA01 call; the status it returns.
    std::string call(const char* op, std::string& record, const char* key_number,
                     const char* mode) {
        // The entry point takes plain writable pointers, so the literals are copied into strings
        // first. The status starts as seven blanks, the width of the "0000000" that the benchmarks
        // compare with.
        std::string operation = op, status = "       ", kn = key_number, om = mode;
        std::string key_area(kKeyAreaLength, ' ');
        FVDRA01(ctx.bytes().data(), operation.data(), record.data(), key_area.data(), status.data(),
                kn.data(), om.data());
        return status;
    }
};

// A file opened through the C `_BTRV` entry point.
struct RawFile {
    // Filled by the open and passed to each later operation on this file, so one object belongs to
    // one file and must stay alive while it is used.
    char position[128];
    std::int16_t word = 0;
    char text[15];

    explicit RawFile(const std::string& windows_name) {
        std::string name = windows_name;
        // The explicit null ends the name inside the buffer whose pointer is passed.
        name.push_back('\0');
        char owner[9] = {};
        std::int16_t length = sizeof owner;
        std::int16_t status = 0;
        // For an open, the open mode goes in the place where other operations pass the key number.
        std::int16_t mode = kOpenNormal;
        std::int16_t op = recman::kOpen;
        _BTRV(&op, &status, position, owner, &length, name.data(), &mode, text, &word);
        if (status != 0) {
            std::fprintf(stderr, "open of %s answered %d\n", windows_name.c_str(), status);
            std::abort();
        }
    }
    // The record's size is passed as the data length, so the string must already have the full
    // record length, for reads as well.
    std::int16_t op(std::int16_t operation, std::string& record, std::string& key,
                    std::int16_t key_number = 0) {
        std::int16_t status = 0;
        auto length = static_cast<std::int16_t>(record.size());
        _BTRV(&operation, &status, position, record.data(), &length, key.data(), &key_number, text,
              &word);
        return status;
    }
};

std::string catalog_file_of(std::string_view table) {
    // Asks the catalog for the table's file, so the raw calls work on the same file as FVDRA01. A
    // table that isn't listed ends the program.
    for (const auto& e : suite::initial_catalog())
        if (e.table_name == table)
            return std::string(e.file_name);
    std::abort();
}

void BM_Fvdra01ReadByKey(benchmark::State& state) {
    Installation inst("read");
    // The raw counterpart uses the same seed, so both read the same sequence of records.
    std::mt19937 rng(7);
    for (auto _ : state) {
        std::string r = record_of(static_cast<int>(rng() % kPreloaded));
        if (inst.call("00005", r, "0000", "000") != "0000000")
            state.SkipWithError("read failed");
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_RawReadByKeyAndUsageInsert(benchmark::State& state) {
    Installation inst("rawread");
    // Opened after the constructor of Installation has made and filled the files.
    RawFile table(catalog_file_of("FVDRA01"));
    RawFile log(suite::suite_data_file("SMENA04"));
    std::mt19937 rng(7);
    // The blanks have the length of a usage record; its contents don't matter for the comparison,
    // only the insert of that many bytes.
    std::string usage(kUsageRecordLength, ' ');
    for (auto _ : state) {
        std::string r = record_of(static_cast<int>(rng() % kPreloaded));
        std::string key = r.substr(0, 10);
        if (table.op(recman::kGetEqual, r, key) != 0)
            state.SkipWithError("read failed");
        // Set to nine zeros again in each pass, so nothing a call may have written into the key
        // buffer reaches the next insert.
        std::string usage_key(9, '0');
        if (log.op(recman::kInsert, usage, usage_key) != 0)
            state.SkipWithError("log failed");
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_Fvdra01Insert(benchmark::State& state) {
    Installation inst("insert");
    // The library can call this function several times with growing iteration counts. Each call
    // builds a new installation, so the numbers can start again at 20000 without meeting an
    // existing key.
    int n = kPreloaded;
    for (auto _ : state) {
        std::string r = record_of(n++);
        if (inst.call("00002", r, "0000", "000") != "0000000")
            state.SkipWithError("insert failed");
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_RawInsertAndUsageInsert(benchmark::State& state) {
    Installation inst("rawinsert");
    RawFile table(catalog_file_of("FVDRA01"));
    RawFile log(suite::suite_data_file("SMENA04"));
    std::string usage(kUsageRecordLength, ' ');
    // Starts at the same number as the FVDRA01 version, so both insert the same records into files
    // of the same size.
    int n = kPreloaded;
    for (auto _ : state) {
        std::string r = record_of(n++);
        std::string key = r.substr(0, 10);
        if (table.op(recman::kInsert, r, key) != 0)
            state.SkipWithError("insert failed");
        std::string usage_key(9, '0');
        if (log.op(recman::kInsert, usage, usage_key) != 0)
            state.SkipWithError("log failed");
    }
    state.SetItemsProcessed(state.iterations());
}

}  // namespace

// To be read in pairs: the 25% goal compares each FVDRA01 time with the raw one after it. The
// library chooses the number of iterations.
BENCHMARK(BM_Fvdra01ReadByKey)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RawReadByKeyAndUsageInsert)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Fvdra01Insert)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RawInsertAndUsageInsert)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
