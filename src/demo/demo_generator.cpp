#include "demo/demo_generator.h"

#include <array>
#include <map>
#include <memory>
#include <random>
#include <stdexcept>

#include "common/decimal.h"
#include "common/display.h"
#include "demo/demo_accounts.h"
#include "demo/demo_loans.h"
#include "loader/routine_file_writer.h"
#include "suite/layouts/contribution_account_record.h"
#include "suite/layouts/field_values.h"
#include "suite/layouts/member_record.h"
#include "suite/layouts/savings_account_record.h"
#include "suite/layouts/savings_kind_record.h"
#include "suite/layouts/savings_product_record.h"
#include "suite/routine_table.h"

namespace coopmod::demo {
using loader::RoutineFileWriter;
using suite::find_routine_config;
using suite::RoutineConfig;

namespace layouts = suite::layouts;

namespace {

namespace member = layouts::member_record;
namespace account = layouts::savings_account_record;
namespace product = layouts::savings_product_record;
namespace kind = layouts::savings_kind_record;
namespace contribution = layouts::contribution_account_record;

// The routines the demo fills; the alternative account routines get the same accounts.
constexpr std::string_view kMembers = "OCLIA01";
constexpr std::array<std::string_view, 2> kSavingsAccounts{"OAHOA02", "OAHOA110"};
constexpr std::string_view kProducts = "OAHOA01";
constexpr std::string_view kKinds = "OAHOA50";
constexpr std::array<std::string_view, 2> kContributionAccounts{"OAPOA02", "OAPOA13"};
constexpr std::array<std::string_view, 7> kDemoRoutines{
    kMembers, kSavingsAccounts[0],      kSavingsAccounts[1],     kProducts,
    kKinds,   kContributionAccounts[0], kContributionAccounts[1]};

// Names are single-byte Windows-1252 text, as the suite's records hold them; the octal escapes
// are the letters with accents (\301 \311 \315 \323 \332) and with a tilde (\321).
constexpr std::array<std::string_view, 25> kSurnames{
    "GARCIA",   "RODRIGUEZ",   "PE\321A",  "MU\321OZ",     "QUISPE",   "MAMANI",   "FLORES",
    "TORRES",   "RAM\315REZ",  "CASTILLO", "IB\301\321EZ", "G\323MEZ", "CHAVEZ",   "HUAMAN",
    "VARGAS",   "ROJAS",       "D\315AZ",  "SALAZAR",      "CONDORI",  "ESPINOZA", "ZU\321IGA",
    "ORT\315Z", "N\332\321EZ", "AGUILAR",  "BENITES",
};
constexpr std::array<std::string_view, 18> kGivenNames{
    "ROSA",  "JOS\311",  "MAR\315A", "JUAN",     "CARMEN",    "LUIS",
    "ANA",   "JES\332S", "ELENA",    "CARLOS",   "MART\315N", "LUC\315A",
    "PEDRO", "SOF\315A", "MIGUEL",   "VICTORIA", "\301NGEL",  "BEATRIZ",
};

// A savings product of the demo: code, rate (4 decimals), computation flag, and the savings
// kind of its type ("" when the kind routine has none, so the kind stays "01").
struct DemoProduct {
    std::string_view code;
    std::string_view rate;
    std::string_view computation_flag;
    std::string_view kind;
};
constexpr std::array<DemoProduct, 4> kProductsOffered{{
    {"101001", "1.5000", " ", "01"},  // savings
    {"101002", "3.2575", "9", "01"},  // programmed savings, computed by OAHOR140
    {"201001", "5.0000", " ", "02"},  // term deposits
    {"301001", "2.1250", " ", ""},    // children's savings, no kind record
}};
constexpr std::array<std::string_view, 3> kOffices{"001", "002", "003"};
constexpr std::array<std::string_view, 4> kTerms{"0090", "0180", "0360", "0720"};
constexpr std::string_view kExcluded = "99999999";
constexpr std::string_view kFirstDocumentType = "01";
constexpr std::string_view kSecondDocumentType = "06";
// Members of the other cooperative, enough for the walks to meet them.
constexpr std::size_t kOtherCooperativeMembers = 5;

// A record being filled through its layout; a value that does not fit is a fault of the
// generator itself.
class Record {
  public:
    explicit Record(const layouts::RecordLayout& layout) : bytes_(layout.length, ' ') {
        layouts::put_empty(layout, field());
    }
    Record& set(const layouts::FieldSpec& f, std::string_view value) {
        if (const std::string why = layouts::put_value(f, field(), value); !why.empty())
            throw std::logic_error("demo record field " + std::string(f.name) + ": " + why);
        return *this;
    }
    const std::string& bytes() const { return bytes_; }

  private:
    common::Field field() { return {bytes_.data(), bytes_.size()}; }
    std::string bytes_;
};

class Generator {
  public:
    Generator(const DemoOptions& options, const DemoSink& sink)
        : options_(options), sink_(sink), rng_(options.seed), loans_(options.seed, sink) {}

    void run() {
        for (std::string_view coop : {kDemoCooperative, kDemoOtherCooperative}) {
            products_of(coop);
            loans_.reference_records(coop);
            demo_accounting_records(coop, sink_);
        }
        for (std::size_t i = 1; i <= options_.members; ++i) {
            member_with_accounts(kDemoCooperative, i);
            // Now and then an account whose holder is no member of the cooperative.
            if (i % 40 == 0)
                savings_account(kDemoCooperative, stranger_document(i), random_name());
            // And a loan of someone the member file does not know.
            if (i % 50 == 0)
                loans_.stranger_loan(kDemoCooperative, digits(90000000 + i, 8));
        }
        for (std::size_t i = 1; i <= kOtherCooperativeMembers; ++i)
            member_with_accounts(kDemoOtherCooperative, i);
    }

  private:
    std::uint64_t pick(std::uint64_t n) { return rng_() % n; }
    bool percent(std::uint64_t p) { return pick(100) < p; }

    static std::string digits(std::uint64_t value, std::size_t width) {
        return common::display::unsigned_text(value, width);
    }

    std::string random_name() {
        std::string name(kSurnames[pick(kSurnames.size())]);
        name += ' ';
        name += kSurnames[pick(kSurnames.size())];
        name += ' ';
        name += kGivenNames[pick(kGivenNames.size())];
        return name;
    }

    // A date between two years, days 1 to 28 so every month has them.
    std::string random_date(unsigned first_year, unsigned last_year) {
        const auto year = first_year + pick(last_year - first_year + 1);
        return digits(year, 4) + digits(1 + pick(12), 2) + digits(1 + pick(28), 2);
    }

    static std::string amount(std::int64_t cents) { return common::Decimal(cents, 2).to_string(); }

    // A balance: mostly positive, some zero, minus zero, negative or large.
    std::string random_balance(std::uint64_t zero_percent) {
        const std::uint64_t r = pick(100);
        if (r < zero_percent)
            return "0.00";
        if (r < zero_percent + 2)
            return "-0.00";
        if (r < zero_percent + 4)
            return amount(-static_cast<std::int64_t>(1 + pick(50000)));
        if (r < zero_percent + 9)
            return amount(static_cast<std::int64_t>(100000000 + pick(900000000)));
        return amount(static_cast<std::int64_t>(1 + pick(10000000)));
    }

    // Documents are unique per cooperative: the first from the member's number, the second
    // (a tax number) likewise, and a stranger's from a range no member has.
    static std::string first_document(std::size_t i) {
        return digits(10000000 + (static_cast<std::uint64_t>(i) * 7919) % 80000000, 8);
    }
    static std::string second_document(std::size_t i) {
        return "20" + digits(100000000 + static_cast<std::uint64_t>(i), 9);
    }
    struct Document {
        std::string_view type;
        std::string number;
    };
    static Document stranger_document(std::size_t i) {
        return {kFirstDocumentType, digits(90000000 + static_cast<std::uint64_t>(i), 8)};
    }

    void products_of(std::string_view coop) {
        std::string_view last_type;
        for (const DemoProduct& p : kProductsOffered) {
            Record r(product::layout());
            r.set(product::kCooperative, coop)
                .set(product::kProductCode, p.code)
                .set(product::kInterestRate, p.rate)
                .set(product::kComputationFlag, p.computation_flag);
            sink_(kProducts, r.bytes());
            const std::string_view type = p.code.substr(0, account::kProductType.width);
            // One kind per product type: the products of a type share it.
            if (p.kind.empty() || type == last_type)
                continue;
            last_type = type;
            Record k(kind::layout());
            k.set(kind::kCooperative, coop)
                .set(kind::kProductType, type)
                .set(kind::kCooperativeAgain, coop)
                .set(kind::kProductTypeAgain, type)
                .set(kind::kSavingsKind, p.kind);
            sink_(kKinds, k.bytes());
        }
    }

    void member_with_accounts(std::string_view coop, std::size_t i) {
        const std::string number = digits(i, member::kMemberNumber.width);
        const std::string name = random_name();
        const bool has_second_document = percent(30);
        const std::string_view first_type = demo_first_document_type(i);
        const DemoMemberPlace place = DemoLoans::member_place(i);
        Record m(member::layout());
        m.set(member::kCooperative, coop)
            .set(member::kMemberNumber, number)
            .set(member::kNameCooperative, coop)
            .set(member::kName, name)
            .set(member::kAdmissionDate, percent(1) ? "00000000" : random_date(1990, 2019))
            .set(member::kDocumentCooperative, coop)
            .set(member::kDocumentType, first_type)
            .set(member::kDocumentNumber, first_document(i))
            .set(member::kStatusNumber, DemoLoans::status_number(i))
            .set(member::kStreet, place.street)
            .set(member::kHouseNumber, place.house_number)
            .set(member::kBlock, place.block)
            .set(member::kLot, place.lot)
            .set(member::kInterior, place.interior)
            .set(member::kLocationLevel1, place.levels[0])
            .set(member::kLocationLevel2, place.levels[1])
            .set(member::kLocationLevel3, place.levels[2])
            .set(member::kLocationLevel4, place.levels[3])
            .set(member::kActivityCode, place.activity_code);
        if (percent(3))
            m.set(member::kWithdrawalDate, random_date(2015, 2025));
        m.set(member::kInactiveFlag, percent(3) ? "S" : "N");
        if (has_second_document)
            m.set(member::kSecondDocumentCooperative, coop)
                .set(member::kSecondDocumentType, kSecondDocumentType)
                .set(member::kSecondDocumentNumber, second_document(i));
        sink_(kMembers, m.bytes());
        loans_.member(coop, number, i);

        const std::uint64_t r = pick(100);
        const int savings = r < 20 ? 0 : r < 65 ? 1 : r < 90 ? 2 : 3;
        for (int a = 0; a < savings; ++a) {
            const bool by_second = has_second_document && percent(40);
            const Document holder = by_second ? Document{kSecondDocumentType, second_document(i)}
                                              : Document{first_type, first_document(i)};
            savings_account(coop, holder, name);
        }

        const std::uint64_t c = pick(100);
        const int contributions = c < 15 ? 0 : c < 85 ? 1 : 2;
        for (int a = 0; a < contributions; ++a) {
            Record acc(contribution::layout());
            acc.set(contribution::kCooperative, coop)
                .set(contribution::kMemberNumber, number)
                .set(contribution::kAccountPart, digits(static_cast<std::uint64_t>(a + 1), 3))
                .set(contribution::kLastMovementDate,
                     percent(3) ? "00000000" : random_date(2020, 2025))
                .set(contribution::kBalance, random_balance(5));
            for (std::string_view routine : kContributionAccounts)
                sink_(routine, acc.bytes());
        }
    }

    void savings_account(std::string_view coop, const Document& holder, const std::string& name) {
        const std::uint64_t r = pick(100);
        const DemoProduct& p = kProductsOffered[r < 60 ? 0 : r < 75 ? 1 : r < 90 ? 2 : 3];
        const bool term_deposit = p.kind == "02";
        const std::uint64_t serial = ++serial_;
        std::uint64_t check = 0;
        for (std::uint64_t s = serial; s != 0; s /= 10)
            check += s % 10;
        Record acc(account::layout());
        acc.set(account::kCooperative, coop)
            .set(account::kOffice, kOffices[pick(kOffices.size())])
            .set(account::kProductType, p.code.substr(0, 3))
            .set(account::kProductSubtype, p.code.substr(3, 3))
            .set(account::kSerial, digits(serial, account::kSerial.width))
            .set(account::kCheckDigit, digits(check % 10, 1))
            .set(account::kAccountName, name)
            .set(account::kDocumentType, holder.type)
            .set(account::kDocumentNumber, holder.number)
            .set(account::kOpeningDate, random_date(2000, 2023))
            .set(account::kLastMovementDate, percent(3) ? "00000000" : random_date(2024, 2025))
            .set(account::kBalance, random_balance(8));
        if (term_deposit)
            acc.set(account::kTerm, kTerms[pick(kTerms.size())])
                .set(account::kTermRate,
                     common::Decimal(4500 + static_cast<std::int64_t>(pick(3001)), 3).to_string());
        if (percent(3))
            acc.set(account::kExclusionMark, kExcluded);
        for (std::string_view routine : kSavingsAccounts)
            sink_(routine, acc.bytes());
    }

    const DemoOptions& options_;
    const DemoSink& sink_;
    std::mt19937_64 rng_;
    std::uint64_t serial_ = 0;
    DemoLoans loans_;
};

}  // namespace

void generate_demo(const DemoOptions& options, const DemoSink& sink) {
    Generator(options, sink).run();
}

namespace {

// Every routine the demo fills.
std::vector<std::string_view> demo_routines() {
    std::vector<std::string_view> all(kDemoRoutines.begin(), kDemoRoutines.end());
    all.insert(all.end(), kDemoLoanRoutines.begin(), kDemoLoanRoutines.end());
    all.insert(all.end(), kDemoAccountRoutines.begin(), kDemoAccountRoutines.end());
    return all;
}

}  // namespace

DemoReport write_demo_data(const runtime::PathMapper& paths, const DemoOptions& options,
                           const DemoProgress& progress) {
    const std::vector<std::string_view> routines = demo_routines();
    std::map<std::string_view, std::unique_ptr<RoutineFileWriter>> writers;
    std::map<std::string_view, std::size_t> counts;
    std::size_t written = 0;
    for (std::string_view name : routines) {
        const RoutineConfig* config = find_routine_config(name);
        if (config == nullptr)
            throw std::runtime_error("no record routine " + std::string(name));
        auto w = std::make_unique<RoutineFileWriter>(paths, *config);
        if (!w->ok())
            throw std::runtime_error(std::string(name) + ": " + w->error());
        writers.emplace(name, std::move(w));
    }
    generate_demo(options, [&](std::string_view routine, std::string_view record) {
        const auto it = writers.find(routine);
        const recman::Status s = it->second->insert(record);
        if (s != recman::kOk)
            throw std::runtime_error(std::string(routine) + ": record " +
                                     std::to_string(counts[routine] + 1) +
                                     " could not be written (status " + std::to_string(s) + ")");
        ++counts[routine];
        if (progress)
            progress(++written);
    });
    DemoReport report;
    for (std::string_view name : routines) {
        if (const recman::Status s = writers[name]->commit(); s != recman::kOk)
            throw std::runtime_error(std::string(name) +
                                     ": its records could not be kept (status " +
                                     std::to_string(s) + ")");
        report.written.emplace_back(std::string(name), counts[name]);
    }
    return report;
}

}  // namespace coopmod::demo
