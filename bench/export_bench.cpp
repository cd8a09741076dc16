// The four exports on the demo cooperative, in lines per second: FQMZT10A (every file of the
// credit base), FQMZT11A, FQMZT12A and FQMZT13A, at 10,000 and 100,000 members, or at the sizes
// given with --members=N[,N...]. FQMZT13A and FQMZT12A are also set against a floor measured in
// the same binary: the same keyed reads made straight on the record manager's files (no
// routine, no call by name) and the same bytes written with plain stdio (the lines the program
// wrote, read back beforehand, so no editing either). Prints lines per second, the ratio to the
// floor (goal: the program at least half the floor's speed) and the time per line at the
// largest size over that at the smallest (linear growth: near 1).
//
// Also: building the demo installation of the largest size (goal: under a minute at 100,000
// members), so that a run at small sizes stays quick.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "abi/system.h"
#include "common/context_area.h"
#include "common/packed.h"
#include "demo/demo_generator.h"
#include "recman/file_layout.h"
#include "recman/record_file.h"
#include "suite/installation.h"
#include "suite/layouts/contribution_account_record.h"
#include "suite/layouts/member_record.h"
#include "suite/layouts/savings_account_record.h"
#include "suite/layouts/savings_kind_record.h"
#include "suite/layouts/savings_product_record.h"

namespace {

using namespace coopmod;
namespace fs = std::filesystem;
namespace member = suite::layouts::member_record;
namespace account = suite::layouts::savings_account_record;
namespace product = suite::layouts::savings_product_record;
namespace kind = suite::layouts::savings_kind_record;
namespace contribution = suite::layouts::contribution_account_record;

constexpr const char* kRosterFile = "Padron_Socios_con_Aportaciones.txt";
constexpr const char* kDepositsFile = "Detalle_Depositos_por_Socios.txt";
constexpr const char* kProvisionsFile = "Evaluacion_Exigencias_Provisiones_Creditos.txt";
constexpr const char* kDemoUser = "COOPMOD";
constexpr const char* kFirstPathMode = "1";
// The credit base's seven name fields (ED01, ED02-A, ED02-B, ED03, ED04, CC01BC, CC01MC).
constexpr std::size_t kCreditBaseNameWidths[] = {34, 35, 35, 34, 34, 35, 35};

// The sizes measured when --members gives none.
const std::vector<std::size_t> kDefaultSizes{10000, 100000};

// The process id in the name keeps two runs started at the same time out of each other's files.
// main deletes this directory at the end, with everything under it.
fs::path bench_root() {
    return fs::temp_directory_path() / ("coopmod-export-bench-" + std::to_string(::getpid()));
}

// One demo installation per size, built once.
struct Installation {
    fs::path root;
    // The programs run through this runtime, while the floors open the data files under root
    // themselves and use only the root of this struct.
    std::unique_ptr<runtime::Runtime> rt;
    // run_program passes these bytes as the one argument of the program, so the fields filled in
    // installation() must be set before the first run.
    common::ContextBuffer ctx;
};

// Shared by the benchmarks of the same size, so the costly build happens once. main clears the map
// before it deletes the directories, which ends the runtimes while their files still exist.
std::map<std::size_t, std::unique_ptr<Installation>>& installations() {
    static std::map<std::size_t, std::unique_ptr<Installation>> all;
    return all;
}

Installation& installation(std::size_t members) {
    auto& slot = installations()[members];
    if (!slot) {
        slot = std::make_unique<Installation>();
        slot->root = bench_root() / std::to_string(members);
        fs::remove_all(slot->root);
        slot->rt = make_runtime(slot->root);
        suite::init_installation(*slot->rt);
        demo::write_demo_data(slot->rt->paths(), demo::DemoOptions{members, 1});
        common::ContextArea a = slot->ctx.area();
        common::move_text(a.cooperative(), demo::kDemoCooperative);
        common::move_text(a.drive(), "C");
        common::move_text(a.user_code(), kDemoUser);
        common::move_text(a.process_date(), demo::kDemoDate);
        common::move_text(a.second_date(), demo::kDemoDate);
        common::move_text(a.path_mode(), kFirstPathMode);
        common::move_text(a.error_flag(), "0");
    }
    return *slot;
}

// For routine OCLIA01 this gives C/kelu/datos/suite/OCLIA01.DAT under the root, where the
// directory C stands for the drive.
fs::path data_file(const Installation& in, const char* routine) {
    return in.root / "C" / "kelu" / "datos" / "suite" / (std::string(routine) + ".DAT");
}

// Binary mode keeps carriage returns, and the newline that getline drops is put back, so that the
// floors write the same bytes as the program. A file that can't be opened gives an empty vector.
std::vector<std::string> lines_of(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line))
        lines.push_back(line + "\n");
    return lines;
}

// Seconds per line of the last run of each benchmark, for the summary.
std::map<std::string, double>& seconds_per_line() {
    // The keys are built in measure() and spelled again in main, for example "FQMZT13A/10000" and
    // "FQMZT13A floor/10000". A change to one spelling must be made in both places, or the summary
    // skips the row.
    static std::map<std::string, double> all;
    return all;
}

// Runs `body` (which returns the lines it wrote) once per iteration and reports lines per
// second.
template <class Body>
void measure(benchmark::State& state, const std::string& name, Body body) {
    double seconds = 0;
    std::size_t lines = 0;
    for (auto _ : state) {
        // The steady clock can't jump backwards when the system time is adjusted, so the
        // difference is a true duration.
        const auto start = std::chrono::steady_clock::now();
        lines = body();
        const std::chrono::duration<double> d = std::chrono::steady_clock::now() - start;
        // Overwritten in each iteration, so the counters and the summary rest on the last one,
        // while the library's own time comes from the values handed to SetIterationTime.
        seconds = d.count();
        state.SetIterationTime(seconds);
    }
    state.counters["lines"] = static_cast<double>(lines);
    state.counters["lines_per_s"] = static_cast<double>(lines) / seconds;
    // Kept as seconds per line rather than total seconds, so that sizes with different line counts
    // can be divided by each other.
    seconds_per_line()[name + "/" + std::to_string(state.range(0))] =
        seconds / static_cast<double>(lines);
}

fs::path export_folder(const Installation& in) {
    return in.root / "C" / "kelu" / "exportar";
}

std::size_t run_program(Installation& in, const char* program, const char* file) {
    const runtime::Arg args[] = {in.ctx.bytes()};
    in.rt->run(program, args);
    return lines_of(export_folder(in) / file).size();
}

// FQMZT10A for the demo's month, into an empty export folder; the lines of every file it wrote.
std::size_t run_credit_base(Installation& in) {
    for (const auto& entry : fs::directory_iterator(export_folder(in)))
        fs::remove(entry.path());
    const std::string date(demo::kDemoDate);
    std::string period_start = date.substr(0, 6) + "01", report = date, due = date;
    std::vector<std::string> names;
    for (std::size_t width : kCreditBaseNameWidths)
        names.emplace_back(width, ' ');
    std::vector<runtime::Arg> args{in.ctx.bytes(), period_start, report, due};
    for (std::string& n : names)
        args.emplace_back(n);
    in.rt->run("FQMZT10A", args);
    std::size_t lines = 0;
    for (const auto& entry : fs::directory_iterator(export_folder(in)))
        lines += lines_of(entry.path()).size();
    return lines;
}

// A key path of an open record-manager file walked as a routine walks it.
class Walk {
  public:
    // Holds a reference to the file, so the file must outlive the walk. Several walks can share
    // one file, since each keeps its own record and position.
    Walk(recman::RecordFile& file, std::size_t key) : file_(file), key_(key) {}

    bool start(const std::string& value) { return get(recman::Seek::kGreaterOrEqual, value, 0); }
    // The next record is found from the key value of the current record plus its id, which tells
    // records with equal keys apart. It therefore needs an earlier start(), next() or equal() that
    // succeeded.
    bool next() {
        return get(recman::Seek::kNext, recman::key_value(spec(), record.data()), at_.id);
    }
    bool equal(const std::string& value) { return get(recman::Seek::kEqual, value, 0); }

    // Replaced only when a seek succeeds; after a failed one it still holds the previous record,
    // so callers must look at the result before they use it.
    std::string record;

  private:
    const recman::KeySpec& spec() const { return file_.layout().keys[key_]; }
    bool get(recman::Seek seek, const std::string& value, std::int64_t after) {
        // The seek fills a local string, and record takes it over only after the status check.
        // next() relies on this, as it passes data from record into the same call.
        std::string found;
        if (file_.seek(key_, seek, value.data(), after, found, at_) != recman::kOk)
            return false;
        record = std::move(found);
        return true;
    }
    recman::RecordFile& file_;
    std::size_t key_;
    // Passed to the seek to be filled in; next() takes the id of the last hit from it.
    recman::Found at_;
};

// Copies width bytes from offset. substr throws if the offset lies beyond the end of the record,
// and returns fewer bytes if the record ends inside the field.
std::string field(const suite::layouts::FieldSpec& f, const std::string& record) {
    return record.substr(f.offset, f.width);
}

// The roster's reads and writes without the program: members by name, each listed member's
// contribution accounts, one line per account with a balance or one for the member.
std::size_t roster_floor(Installation& in, const std::vector<std::string>& lines) {
    recman::RecordFile members, accounts;
    members.open(data_file(in, "OCLIA01"));
    accounts.open(data_file(in, "OAPOA02"));
    std::FILE* out = std::fopen((in.root / "floor.txt").c_str(), "wb");
    std::size_t written = 0;
    auto write = [&] {
        std::fwrite(lines[written].data(), 1, lines[written].size(), out), ++written;
    };
    write();  // the title
    Walk m(members, 1), a(accounts, 0);
    const std::string coop(demo::kDemoCooperative);
    for (bool ok = m.start(coop + std::string(35, '0'));
         ok && field(member::kCooperative, m.record) == coop; ok = m.next()) {
        if (field(member::kWithdrawalDate, m.record) != "00000000" ||
            field(member::kInactiveFlag, m.record) != "N")
            continue;
        const std::string code = field(member::kMemberCode, m.record);
        bool any = false;
        for (bool ok_a = a.start(code + "000");
             ok_a && field(contribution::kMemberCode, a.record) == code; ok_a = a.next()) {
            if (common::packed::read(contribution::kBalance.in(common::ConstField{a.record})) !=
                0) {
                write();
                any = true;
            }
        }
        if (!any)
            write();
    }
    std::fclose(out);
    return written;
}

// The deposits' reads and writes without the program: the accounts, each listed account's
// holder by the first then the second document, its product and its kind; one line each.
std::size_t deposits_floor(Installation& in, const std::vector<std::string>& lines) {
    recman::RecordFile accounts, members, products, kinds;
    accounts.open(data_file(in, "OAHOA02"));
    members.open(data_file(in, "OCLIA01"));
    products.open(data_file(in, "OAHOA01"));
    kinds.open(data_file(in, "OAHOA50"));
    std::FILE* out = std::fopen((in.root / "floor.txt").c_str(), "wb");
    std::size_t written = 0;
    auto write = [&] {
        std::fwrite(lines[written].data(), 1, lines[written].size(), out), ++written;
    };
    write();
    Walk acc(accounts, 0), by_first(members, 4), by_second(members, 5), prod(products, 0),
        k(kinds, 0);
    const std::string coop(demo::kDemoCooperative);
    for (bool ok = acc.start(coop + std::string(17, '0'));
         ok && field(account::kCooperative, acc.record) == coop; ok = acc.next()) {
        if (common::packed::read(account::kBalance.in(common::ConstField{acc.record})) == 0 ||
            field(account::kExclusionMark, acc.record) == "99999999")
            continue;
        const std::string document = coop + field(account::kHolderDocument, acc.record);
        if (!by_first.equal(document))
            by_second.equal(document);
        prod.equal(coop + field(account::kProductCode, acc.record));
        const std::string type = field(account::kProductType, acc.record);
        k.equal(coop + type + coop + type + std::string(23, ' '));
        write();
    }
    std::fclose(out);
    return written;
}

void BM_Fqmzt10a(benchmark::State& state) {
    Installation& in = installation(static_cast<std::size_t>(state.range(0)));
    measure(state, "FQMZT10A", [&] { return run_credit_base(in); });
}

void BM_Fqmzt11a(benchmark::State& state) {
    Installation& in = installation(static_cast<std::size_t>(state.range(0)));
    measure(state, "FQMZT11A", [&] { return run_program(in, "FQMZT11A", kProvisionsFile); });
}

void BM_Fqmzt13a(benchmark::State& state) {
    Installation& in = installation(static_cast<std::size_t>(state.range(0)));
    measure(state, "FQMZT13A", [&] { return run_program(in, "FQMZT13A", kRosterFile); });
}

void BM_Fqmzt13aFloor(benchmark::State& state) {
    Installation& in = installation(static_cast<std::size_t>(state.range(0)));
    run_program(in, "FQMZT13A", kRosterFile);
    const auto lines = lines_of(export_folder(in) / kRosterFile);
    measure(state, "FQMZT13A floor", [&] { return roster_floor(in, lines); });
}

void BM_Fqmzt12a(benchmark::State& state) {
    Installation& in = installation(static_cast<std::size_t>(state.range(0)));
    measure(state, "FQMZT12A", [&] { return run_program(in, "FQMZT12A", kDepositsFile); });
}

void BM_Fqmzt12aFloor(benchmark::State& state) {
    Installation& in = installation(static_cast<std::size_t>(state.range(0)));
    run_program(in, "FQMZT12A", kDepositsFile);
    const auto lines = lines_of(export_folder(in) / kDepositsFile);
    measure(state, "FQMZT12A floor", [&] { return deposits_floor(in, lines); });
}

// `coopmod demo --members N` without the export runs: a new installation and its data.
void BM_DemoBuild(benchmark::State& state) {
    const fs::path root = bench_root() / "build";
    for (auto _ : state) {
        fs::remove_all(root);
        const auto start = std::chrono::steady_clock::now();
        auto rt = make_runtime(root);
        suite::init_installation(*rt);
        demo::write_demo_data(rt->paths(),
                              demo::DemoOptions{static_cast<std::size_t>(state.range(0)), 1});
        const std::chrono::duration<double> d = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(d.count());
    }
    fs::remove_all(root);
}

// The sizes of --members=N[,N...], taken out of the arguments; the default sizes without it.
std::vector<std::size_t> sizes_from(int& argc, char** argv) {
    constexpr std::string_view kOption = "--members=";
    std::vector<std::size_t> sizes;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg.substr(0, kOption.size()) != kOption) {
            argv[kept++] = argv[i];
            continue;
        }
        std::string list(arg.substr(kOption.size()));
        for (std::size_t at = 0; at < list.size();) {
            std::size_t end = list.find(',', at);
            if (end == std::string::npos)
                end = list.size();
            const unsigned long long n =
                std::strtoull(list.substr(at, end - at).c_str(), nullptr, 10);
            if (n == 0) {
                std::fprintf(stderr, "export_bench: --members wants sizes above 0: %s\n", argv[i]);
                std::exit(2);
            }
            sizes.push_back(static_cast<std::size_t>(n));
            at = end + 1;
        }
    }
    argc = kept;
    std::sort(sizes.begin(), sizes.end());
    return sizes.empty() ? kDefaultSizes : sizes;
}

struct Measured {
    const char* name;
    void (*body)(benchmark::State&);
};

// In the order the summary lists them; each program is followed by its floor, if it has one.
constexpr Measured kMeasured[] = {
    {"FQMZT10A", BM_Fqmzt10a}, {"FQMZT11A", BM_Fqmzt11a},
    {"FQMZT13A", BM_Fqmzt13a}, {"FQMZT13A floor", BM_Fqmzt13aFloor},
    {"FQMZT12A", BM_Fqmzt12a}, {"FQMZT12A floor", BM_Fqmzt12aFloor},
};
constexpr const char* kPrograms[] = {"FQMZT10A", "FQMZT11A", "FQMZT13A", "FQMZT12A"};

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::size_t> sizes = sizes_from(argc, argv);
    for (const Measured& m : kMeasured) {
        auto* b = benchmark::RegisterBenchmark(("BM_" + std::string(m.name)).c_str(), m.body);
        for (std::size_t n : sizes)
            b->Arg(static_cast<std::int64_t>(n));
        b->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
    }
    benchmark::RegisterBenchmark("BM_DemoBuild", BM_DemoBuild)
        ->Arg(static_cast<std::int64_t>(sizes.back()))
        ->UseManualTime()
        ->Iterations(1)
        ->Unit(benchmark::kSecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    auto& s = seconds_per_line();
    std::printf("\n%-10s %9s %14s %14s %8s\n", "program", "members", "lines/s", "floor lines/s",
                "ratio");
    for (const char* program : kPrograms) {
        for (std::size_t n : sizes) {
            const std::string members = std::to_string(n);
            const std::string key = std::string(program) + "/" + members;
            const std::string floor = std::string(program) + " floor/" + members;
            if (!s.count(key))
                continue;
            if (s.count(floor))
                std::printf("%-10s %9s %14.0f %14.0f %8.2f\n", program, members.c_str(), 1 / s[key],
                            1 / s[floor], s[floor] / s[key]);
            else
                std::printf("%-10s %9s %14.0f %14s %8s\n", program, members.c_str(), 1 / s[key],
                            "-", "-");
        }
        const std::string small = std::string(program) + "/" + std::to_string(sizes.front()),
                          large = std::string(program) + "/" + std::to_string(sizes.back());
        if (sizes.size() > 1 && s.count(small) && s.count(large))
            std::printf("%-10s time per line at %zu over %zu members: %.2f\n", program,
                        sizes.back(), sizes.front(), s[large] / s[small]);
    }
    installations().clear();
    std::error_code ec;
    fs::remove_all(bench_root(), ec);
    benchmark::Shutdown();
    return 0;
}
