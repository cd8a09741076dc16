#include "demo/demo_loans.h"

#include <algorithm>
#include <stdexcept>

#include "common/decimal.h"
#include "common/display.h"
#include "demo/demo_generator.h"
#include "suite/layouts/activity_record.h"
#include "suite/layouts/credit_product_record.h"
#include "suite/layouts/credit_state_record.h"
#include "suite/layouts/currency_record.h"
#include "suite/layouts/field_values.h"
#include "suite/layouts/guarantee_kind_record.h"
#include "suite/layouts/guarantee_record.h"
#include "suite/layouts/instalment_record.h"
#include "suite/layouts/interest_receivable_record.h"
#include "suite/layouts/judicial_product_record.h"
#include "suite/layouts/judicial_record.h"
#include "suite/layouts/loan_condition_record.h"
#include "suite/layouts/loan_exclusion_record.h"
#include "suite/layouts/loan_record.h"
#include "suite/layouts/location_record.h"
#include "suite/layouts/member_status_record.h"
#include "suite/layouts/movement_record.h"
#include "suite/layouts/office_record.h"
#include "suite/layouts/officer_record.h"
#include "suite/layouts/overdue_record.h"
#include "suite/layouts/postal_code_record.h"
#include "suite/layouts/provision_link_record.h"
#include "suite/layouts/provision_record.h"
#include "suite/layouts/rating_record.h"
#include "suite/layouts/refinanced_product_record.h"

namespace coopmod::demo {

namespace layouts = suite::layouts;

namespace {

namespace layouts = suite::layouts;
namespace loan_rec = layouts::loan_record;
namespace product = layouts::credit_product_record;
namespace link = layouts::provision_link_record;
namespace provision = layouts::provision_record;
namespace guarantee = layouts::guarantee_record;
namespace kind = layouts::guarantee_kind_record;

// Salt of the credit side's random stream, so it differs from the rest of the demo's.
constexpr std::uint64_t kStreamSalt = 11;

struct DemoCreditProduct {
    std::string_view code;
    std::string_view name;
    std::string_view rate;
    std::string_view credit_type;
    // The accounts of its current capital, interest, suspended interest and receivable
    // interest; blank for a product the accounting does not map.
    std::string_view capital_account;
    std::string_view interest_account;
    std::string_view suspended_interest_account;
    std::string_view receivable_account;
};
// The last product's type letter lies outside "A" to "D". The accounts fall into the reconciled
// groups of the demo's chart of accounts, with and without a sub-account of their own.
constexpr std::array<DemoCreditProduct, 5> kCreditProducts{{
    {"010001", "CREDITO COMERCIAL", "18.0000", "A", "140101", "710101", "810401", "140801"},
    {"020001", "CREDITO DE CONSUMO", "24.0000", "B", "140102", "710102", "810402", "140802"},
    {"030001", "CREDITO HIPOTECARIO", "12.5000", "C", "142102", "710103", "810403", "140803"},
    {"040001", "CREDITO MYPE", "30.2500", "D", "140104", "710104", "810404", "140804"},
    {"050001", "CREDITO ESPECIAL", "9.9900", "E", "140105", "710105", "810405", "140805"},
}};
// A product few loans have, drawn apart from the others; the accounting maps none of its
// accounts, and it has no refinanced or judicial product record.
constexpr DemoCreditProduct kRareProduct{
    "090001", "CREDITO PROMOCIONAL", "15.0000", "A", "", "", "", ""};
// The accounts of refinanced, overdue and judicial capital and interest.
constexpr std::string_view kRefinancedCapitalAccount = "140402";
constexpr std::string_view kRefinancedInterestAccount = "710402";
constexpr std::string_view kOverdueCapitalAccount = "140502";
constexpr std::string_view kOverdueInterestAccount = "710502";
constexpr std::string_view kJudicialCapitalAccount = "140602";
// The credits' state codes, the first the most frequent; "03" leaves ESAM at its reset.
constexpr std::array<std::string_view, 7> kStateCodes{"01", "02", "03", "04", "05", "06", "07"};
// Classification letters of the provision links, "A" the most frequent.
constexpr std::string_view kClassifications = "ABCDE";
// The channel whose settlements are of form 2, one other channel, and the mark of form 1.
constexpr std::string_view kFormTwoChannel = "009989";
constexpr std::string_view kOtherChannel = "000001";
constexpr std::string_view kFormOneMark = "3";

// Locations on four levels: departments, provinces, districts and their parts.
struct DemoLocation {
    std::array<std::string_view, 4> levels;
    std::string_view name;
    std::string_view postal_code;  // "" when the location has no postal-code record
};
constexpr std::array<DemoLocation, 13> kLocations{{
    {{"0015", "0000", "0000", "0000"}, "LIMA", ""},
    {{"0015", "0001", "0000", "0000"}, "LIMA METROPOLITANA", ""},
    {{"0015", "0001", "0003", "0000"}, "SAN JUAN DE LURIGANCHO", ""},
    {{"0015", "0001", "0003", "0002"}, "ZARATE", "15324"},
    {{"0015", "0001", "0003", "0005"}, "CANTO GRANDE", "15419"},
    {{"0015", "0001", "0011", "0000"}, "MIRAFLORES", ""},
    {{"0015", "0001", "0011", "0001"}, "SANTA CRUZ", ""},
    {{"0004", "0000", "0000", "0000"}, "AREQUIPA", ""},
    {{"0004", "0001", "0000", "0000"}, "AREQUIPA", ""},
    {{"0004", "0001", "0002", "0000"}, "CAYMA", ""},
    {{"0004", "0001", "0002", "0007"}, "LA LIBERTAD", "04017"},
    {{"0008", "0000", "0000", "0000"}, "CUSCO", ""},
    {{"0008", "0001", "0000", "0000"}, "CUSCO", ""},
}};
// The places members live at: the location levels of each, the last with none.
constexpr std::array<std::array<std::string_view, 4>, 7> kMemberLocations{{
    {"0015", "0001", "0003", "0002"},
    {"0015", "0001", "0003", "0005"},
    {"0015", "0001", "0011", "0001"},
    {"0015", "0001", "0011", "0000"},
    {"0004", "0001", "0002", "0007"},
    {"0008", "0001", "0000", "0000"},
    {"0000", "0000", "0000", "0000"},
}};
constexpr std::array<std::string_view, 6> kStreets{
    "AV. LOS INCAS", "JR. HUALLAGA", "CALLE LAS ORQUIDEAS", "AV. EJERCITO", "PSJE. SAN MARTIN", ""};
// Activities with their descriptions; the last code has no activity record, and some members
// have no activity code at all.
struct DemoActivity {
    std::string_view code;
    std::string_view description;
};
constexpr std::array<DemoActivity, 5> kActivities{{
    {"G4711", "VENTA AL POR MENOR EN COMERCIOS NO ESPECIALIZADOS"},
    {"A0111", "CULTIVO DE CEREALES"},
    {"C1071", "ELABORACION DE PRODUCTOS DE PANADERIA"},
    {"I5610", "ACTIVIDADES DE RESTAURANTES"},
    {"S9609", ""},
}};

// Every office and officer a loan names has its record: the credit base export cannot report a
// credit without them.
constexpr std::array<std::string_view, 4> kOfficeNames{"AGENCIA CENTRAL", "AGENCIA NORTE",
                                                       "AGENCIA SUR", "AGENCIA ESTE"};
constexpr std::array<std::string_view, 6> kOfficerNames{
    "LOPEZ RAMIRO", "QUISPE ELENA", "TORRES JUAN", "ROJAS CARMEN", "VARGAS LUIS", "MENDOZA ANA"};
// Soles, dollars under two codes ("001" is the one the credit base reports as USD) and a
// currency "978" that is in no currency record.
constexpr std::array<std::string_view, 4> kCurrencies{"000", "840", "978", "001"};
constexpr std::string_view kDollars = "DOLARES AMERICANOS";
constexpr std::array<std::string_view, 6> kGuaranteeTypes{"01", "02", "03", "04", "01", "05"};
constexpr std::array<std::string_view, 8> kGuaranteeCodes{"004", "007", "008", "012",
                                                          "013", "099", "001", "016"};
constexpr std::string_view kRatingLetters = "ABCDEX";
// The document types every status admits, the member file's three, with the regulator's digit
// of each.
struct DemoDocumentType {
    std::string_view code;
    char regulator_digit;
};
constexpr std::array<DemoDocumentType, 3> kDocumentTypes{{{"01", '1'}, {"04", '4'}, {"06", '6'}}};
// A status draw that gives "01".
constexpr std::uint64_t kActiveDraw = 99;
// The loans, in the order made, that are excluded and whose term was changed in any demo.
constexpr std::uint64_t kFirstExcluded = 4;
constexpr std::uint64_t kFirstTermChange = 2;
// And the loan in judicial collection in any demo.
constexpr std::uint64_t kFirstJudicial = 3;

class Record {
  public:
    explicit Record(const layouts::RecordLayout& layout) : bytes_(layout.length, ' ') {
        layouts::put_empty(layout, {bytes_.data(), bytes_.size()});
    }
    Record& set(const layouts::FieldSpec& f, std::string_view value) {
        if (const std::string why = layouts::put_value(f, {bytes_.data(), bytes_.size()}, value);
            !why.empty())
            throw std::logic_error("demo record field " + std::string(f.name) + ": " + why);
        return *this;
    }
    std::string field(const layouts::FieldSpec& f) const {
        return bytes_.substr(f.offset, f.width);
    }
    const std::string& bytes() const { return bytes_; }

  private:
    std::string bytes_;
};

std::string digits(std::uint64_t value, std::size_t width) {
    return common::display::unsigned_text(value, width);
}

// The document-type table of a status record: an entry per admitted type, the rest spaces.
std::string document_type_table() {
    namespace st = layouts::member_status_record;
    std::string table(st::kDocumentTypeTable.width, ' ');
    for (std::size_t i = 0; i < kDocumentTypes.size(); ++i) {
        std::string entry(st::kDocumentTypeEntryLength, ' ');
        entry.replace(st::kEntryDocumentType.offset, st::kEntryDocumentType.width,
                      kDocumentTypes[i].code);
        entry[st::kEntryRegulatorDigit.offset] = kDocumentTypes[i].regulator_digit;
        table.replace(i * st::kDocumentTypeEntryLength, entry.size(), entry);
    }
    return table;
}

std::array<DemoCreditProduct, kCreditProducts.size() + 1> all_products() {
    std::array<DemoCreditProduct, kCreditProducts.size() + 1> all{};
    std::copy(kCreditProducts.begin(), kCreditProducts.end(), all.begin());
    all.back() = kRareProduct;
    return all;
}

std::string amount(std::int64_t cents) {
    return common::Decimal(cents, 2).to_string();
}

// The date a month after a YYYYMMDD date whose day is 1 to 28.
std::string month_after(std::string_view date) {
    std::uint64_t year = std::stoull(std::string(date.substr(0, 4)));
    std::uint64_t month = std::stoull(std::string(date.substr(4, 2))) + 1;
    if (month > 12) {
        month = 1;
        ++year;
    }
    return digits(year, 4) + digits(month, 2) + std::string(date.substr(6, 2));
}

// The date some days after a YYYYMMDD date whose day is 1 to 28, within its month or in the
// next one.
std::string days_after(std::string_view date, std::uint64_t days) {
    const std::uint64_t day = std::stoull(std::string(date.substr(6, 2))) + days;
    if (day <= 28)
        return std::string(date.substr(0, 6)) + digits(day, 2);
    return month_after(std::string(date.substr(0, 6)) + digits(day - 28, 2));
}

}  // namespace

std::string_view demo_first_document_type(std::size_t member_index) {
    return member_index % 13 == 0 ? kDocumentTypes[1].code : kDocumentTypes[0].code;
}

DemoMemberPlace DemoLoans::member_place(std::size_t member_index) {
    const std::size_t i = member_index;
    const bool no_parts = i % 5 == 0;
    return DemoMemberPlace{kStreets[i % kStreets.size()],
                           no_parts ? "" : std::string_view(i % 2 == 0 ? "123" : "45"),
                           i % 3 == 0 ? "B" : "",
                           i % 3 == 0 ? std::string_view(i % 2 == 0 ? "7" : "12") : "",
                           i % 4 == 1 ? "2" : "",
                           kMemberLocations[(i / 2) % kMemberLocations.size()],
                           i % 9 == 4 ? "" : kActivities[(i / 3) % kActivities.size()].code};
}

std::string DemoLoans::date_of_year(std::uint64_t year) {
    const std::uint64_t month = 1 + pick(12);
    const std::uint64_t day = 1 + pick(28);
    return digits(year, 4) + digits(month, 2) + digits(day, 2);
}

DemoLoans::DemoLoans(std::uint64_t seed, Sink sink) : rng_(seed ^ kStreamSalt), sink_(sink) {}

std::string DemoLoans::status_number(std::size_t member_index) {
    return digits(member_index % 100000, layouts::member_status_record::kStatusNumber.width);
}

void DemoLoans::reference_records(std::string_view coop) {
    for (const DemoCreditProduct& p : all_products()) {
        Record r(product::layout());
        r.set(product::kCooperative, coop)
            .set(product::kProductCode, p.code)
            .set(product::kProductName, p.name)
            .set(product::kAnnualRate, p.rate)
            .set(product::kCapitalAccount, p.capital_account)
            .set(product::kInterestAccount, p.interest_account)
            .set(product::kSuspendedInterestAccount, p.suspended_interest_account)
            .set(product::kReceivableAccount, p.receivable_account)
            .set(product::kRegulatorCreditType, p.credit_type)
            .set(product::kCreditType, p.credit_type);
        sink_("OCREA03", r.bytes());
        if (p.code == kRareProduct.code)
            continue;
        const std::string product_key = std::string(coop) + std::string(p.code);
        Record refinanced(layouts::refinanced_product_record::layout());
        refinanced.set(layouts::refinanced_product_record::kProductKey, product_key)
            .set(layouts::refinanced_product_record::kRefinancedCapitalAccount,
                 kRefinancedCapitalAccount)
            .set(layouts::refinanced_product_record::kRefinancedInterestAccount,
                 kRefinancedInterestAccount);
        sink_("OCREA05", refinanced.bytes());
        Record judicial(layouts::judicial_product_record::layout());
        judicial.set(layouts::judicial_product_record::kProductKey, product_key)
            .set(layouts::judicial_product_record::kJudicialCapitalAccount,
                 kJudicialCapitalAccount);
        sink_("OCREA210", judicial.bytes());
    }
    for (const DemoLocation& l : kLocations) {
        std::string key(coop);
        for (std::string_view level : l.levels)
            key += level;
        Record r(layouts::location_record::layout());
        r.set(layouts::location_record::kLocationKey, key)
            .set(layouts::location_record::kLocationName, l.name);
        sink_("OCLIA18", r.bytes());
        if (l.postal_code.empty())
            continue;
        Record p(layouts::postal_code_record::layout());
        p.set(layouts::postal_code_record::kLocationKey, key)
            .set(layouts::postal_code_record::kPostalCode, l.postal_code);
        sink_("OCLIA90", p.bytes());
    }
    for (const DemoActivity& a : kActivities) {
        if (a.description.empty())
            continue;
        Record r(layouts::activity_record::layout());
        r.set(layouts::activity_record::kCooperative, coop)
            .set(layouts::activity_record::kActivityCode, a.code)
            .set(layouts::activity_record::kDescription, a.description);
        sink_("OCLIA07", r.bytes());
    }
    for (std::size_t i = 0; i < kOfficeNames.size(); ++i) {
        Record r(layouts::office_record::layout());
        r.set(layouts::office_record::kCooperative, coop)
            .set(layouts::office_record::kOfficeCode, digits(i + 1, 3))
            .set(layouts::office_record::kOfficeName, kOfficeNames[i]);
        sink_("SCONA05", r.bytes());
    }
    for (std::size_t i = 0; i < kOfficerNames.size(); ++i) {
        Record r(layouts::officer_record::layout());
        r.set(layouts::officer_record::kCooperative, coop)
            .set(layouts::officer_record::kOfficerCode, "OF" + digits(i + 1, 2))
            .set(layouts::officer_record::kOfficerName, kOfficerNames[i]);
        sink_("OCLIA19", r.bytes());
    }
    for (std::string_view dollars : {kCurrencies[3], kCurrencies[1]}) {
        Record cur(layouts::currency_record::layout());
        cur.set(layouts::currency_record::kCooperative, coop)
            .set(layouts::currency_record::kCurrencyCode, dollars)
            .set(layouts::currency_record::kCurrencyName, kDollars);
        sink_("FCONA15", cur.bytes());
    }
    // Every type and code but type "04" with code "099", and no type "05".
    for (std::size_t t = 0; t < 4; ++t) {
        for (std::size_t c = 0; c < kGuaranteeCodes.size(); ++c) {
            if (t == 3 && kGuaranteeCodes[c] == "099")
                continue;
            Record r(kind::layout());
            r.set(kind::kCooperative, coop)
                .set(kind::kGuaranteeType, kGuaranteeTypes[t])
                .set(kind::kGuaranteeCode, kGuaranteeCodes[c])
                .set(kind::kSubtype, digits(1 + (t + c) % 4, 2))
                .set(kind::kGuaranteeClass, kGuaranteeCodes[c]);
            sink_("OCLIA08", r.bytes());
        }
    }
}

void DemoLoans::member(std::string_view coop, std::string_view member_number, std::size_t index) {
    // Every member has a status record, the credit base export needs it: most "01" active,
    // some "03" and "07", whose loans the provision evaluation leaves out.
    {
        const std::uint64_t r = percent(4) ? kActiveDraw : pick(100);
        Record st(layouts::member_status_record::layout());
        st.set(layouts::member_status_record::kCooperative, coop)
            .set(layouts::member_status_record::kStatusNumber, status_number(index))
            .set(layouts::member_status_record::kMemberStatus, r < 4   ? "03"
                                                               : r < 7 ? "07"
                                                                       : "01")
            .set(layouts::member_status_record::kDocumentTypeTable, document_type_table());
        sink_("OCLIA12", st.bytes());
    }
    const std::uint64_t r = pick(100);
    const int loans = r < 55 ? 0 : r < 85 ? 1 : 2;
    if (loans > 0)
        ratings(coop, member_number);
    for (int i = 0; i < loans; ++i)
        loan(coop, member_number);
}

void DemoLoans::stranger_loan(std::string_view coop, std::string_view member_number) {
    const Sink kept = sink_;
    sink_ = [](std::string_view, std::string_view) {};
    loan(coop, member_number);
    sink_ = kept;
}

void DemoLoans::ratings(std::string_view coop, std::string_view member_number) {
    namespace rating = layouts::rating_record;
    // Half the members are rated on the demo's date; the others by earlier ratings only.
    const bool on_the_day = percent(50);
    const int earlier = static_cast<int>(pick(3));
    for (int i = 0; i <= earlier; ++i) {
        const bool today = on_the_day && i == earlier;
        Record r(rating::layout());
        r.set(rating::kCooperative, coop)
            .set(rating::kMemberNumber, member_number)
            .set(rating::kRatingDate, today ? std::string(kDemoDate)
                                            : date_of_year(2022 + static_cast<std::uint64_t>(i)))
            .set(rating::kRatingLetter, kRatingLetters.substr(pick(kRatingLetters.size()), 1));
        sink_("OCREA91", r.bytes());
    }
}

void DemoLoans::loan(std::string_view coop, std::string_view member_number) {
    const std::uint64_t sequence = ++sequence_;
    const std::uint64_t s = pick(100);
    const std::string credit_status = s < 85 ? "00" : s < 95 ? "01" : "  ";
    const bool active = credit_status == "00";
    const std::string product_code =
        percent(2) ? std::string(kRareProduct.code)
                   : std::string(kCreditProducts[pick(kCreditProducts.size())].code);
    const std::uint64_t year = 2018 + pick(8);
    // A few loans are disbursed after the demo's date, in its last month.
    const std::string disbursed =
        percent(3) ? "202512" + digits(1 + pick(28), 2) : date_of_year(year);
    const std::uint64_t instalments = percent(2) ? 0 : 6 + pick(55);
    const std::uint64_t frequency = std::array<std::uint64_t, 3>{30, 15, 7}[pick(3)];
    const std::int64_t lent = static_cast<std::int64_t>(100000 + pick(5000000)) * 10;
    const std::int64_t balance = percent(5) ? 0 : lent * static_cast<std::int64_t>(pick(101)) / 100;
    const std::string promissory = "PG" + digits(sequence, 8);
    // Most credits are in soles; the first cancelled one, and a few others, in dollars.
    if (!active)
        ++cancelled_;
    const std::size_t currency = !active && cancelled_ == 1 ? 3
                                 : percent(88)              ? 0
                                 : percent(40)              ? 3
                                 : percent(70)              ? 1
                                                            : 2;
    // Part of the balance of some active credits is overdue; the interest accrued and overdue.
    const std::int64_t overdue = active && balance > 0 && percent(30)
                                     ? balance * static_cast<std::int64_t>(5 + pick(50)) / 100
                                     : 0;
    const std::int64_t accrued = balance * static_cast<std::int64_t>(pick(4)) / 100;
    const std::int64_t overdue_interest = overdue * static_cast<std::int64_t>(pick(3)) / 100;
    // Most cancelled credits were cancelled in the demo's month, so the report shows them; an
    // active credit that was cancelled once and taken up again keeps that earlier date.
    const std::string cancelled_on =
        !active      ? (percent(70) ? "202511" + digits(1 + pick(28), 2) : date_of_year(2025))
        : percent(5) ? date_of_year(2019 + pick(5))
                     : "00000000";

    Record r(loan_rec::layout());
    r.set(loan_rec::kCooperative, coop)
        .set(loan_rec::kMemberNumber, member_number)
        .set(loan_rec::kCreditStatus, credit_status)
        .set(loan_rec::kProductType, product_code.substr(0, 2))
        .set(loan_rec::kProductSubtype, product_code.substr(2))
        .set(loan_rec::kLoanSerial, digits(year, 4))
        .set(loan_rec::kLoanSequence, digits(sequence % 10000, 4))
        .set(loan_rec::kLoanSuffix, digits(sequence / 10000 % 100, 2))
        .set(loan_rec::kCurrencyCode, kCurrencies[currency])
        .set(loan_rec::kPromissoryNumber, promissory)
        .set(loan_rec::kInstalmentCount, digits(instalments, 4))
        .set(loan_rec::kLoanAmount, amount(lent))
        .set(loan_rec::kDisbursementDate, disbursed)
        .set(loan_rec::kFirstPaymentDate, month_after(disbursed))
        .set(loan_rec::kFirstInstalmentDays, digits(frequency + pick(30), 8))
        .set(loan_rec::kInstalmentFrequency, digits(frequency, 8))
        .set(loan_rec::kGraceInstalments, digits(pick(3), 4))
        .set(loan_rec::kPaidInstalments, digits(instalments * pick(101) / 100, 4))
        .set(loan_rec::kMaturityDate, percent(2) ? "00000000" : date_of_year(2026 + pick(5)))
        .set(loan_rec::kRescheduleCount, digits(percent(30) ? 1 + pick(3) : 0, 4))
        .set(loan_rec::kCancellationDate, cancelled_on)
        .set(loan_rec::kBalance, amount(balance))
        .set(loan_rec::kAccruedInterest, amount(accrued))
        .set(loan_rec::kOverdueInterest, amount(overdue_interest))
        .set(loan_rec::kOverdueCapital, amount(overdue))
        .set(loan_rec::kOfficeCode, digits(1 + pick(kOfficeNames.size()), 3))
        .set(loan_rec::kOfficerCode, "OF" + digits(1 + pick(kOfficerNames.size()), 2));
    sink_("OCREA38", r.bytes());

    const std::string credit_key =
        r.field(loan_rec::kMemberCode) + r.field(loan_rec::kCreditKeyTail);
    // The rarer cases come at least once, however small the demo.
    if (percent(2) || sequence == kFirstExcluded) {
        Record x(layouts::loan_exclusion_record::layout());
        x.set(layouts::loan_exclusion_record::kCreditKey, credit_key);
        sink_("OCREA149", x.bytes());
    }
    if (percent(5) || sequence == kFirstTermChange) {
        Record c(layouts::loan_condition_record::layout());
        c.set(layouts::loan_condition_record::kCreditKey, credit_key);
        sink_("OCREA105", c.bytes());
    }
    // Most credits have a state record; those without it are in the first state.
    if (percent(85)) {
        const std::uint64_t st = pick(100);
        Record c(layouts::credit_state_record::layout());
        c.set(layouts::credit_state_record::kCreditNumber,
              r.field(loan_rec::kMemberCode) + product_code + promissory)
            .set(layouts::credit_state_record::kStateCode,
                 kStateCodes[st < 55 ? 0 : 1 + (st - 55) % (kStateCodes.size() - 1)]);
        sink_("OCREA21", c.bytes());
    }
    if (percent(40)) {
        Record c(layouts::interest_receivable_record::layout());
        c.set(layouts::interest_receivable_record::kCreditKey, credit_key)
            .set(layouts::interest_receivable_record::kReceivable,
                 amount(balance / 100 + static_cast<std::int64_t>(pick(5000))));
        sink_("OCREA92", c.bytes());
    }
    // The overdue capital of most overdue credits has its accounts; the rest stays current.
    if (overdue != 0 && percent(70)) {
        Record c(layouts::overdue_record::layout());
        c.set(layouts::overdue_record::kCreditKey, credit_key)
            .set(layouts::overdue_record::kOverdueCapitalAccount, kOverdueCapitalAccount)
            .set(layouts::overdue_record::kOverdueInterestAccount, kOverdueInterestAccount);
        sink_("OCREA70", c.bytes());
    }
    if (percent(4) || sequence == kFirstJudicial) {
        Record c(layouts::judicial_record::layout());
        c.set(layouts::judicial_record::kCreditKey, credit_key);
        sink_("OCREA102", c.bytes());
    }
    instalment_records(credit_key, !active, lent, instalments);
    if (percent(70)) {
        const std::string head = r.field(loan_rec::kMemberCode) + digits(sequence % 10000, 4);
        const std::string tail = r.field(loan_rec::kCreditKeyTail);
        const std::uint64_t c = pick(100);
        const std::size_t k = c < 60 ? 0 : c < 75 ? 1 : c < 85 ? 2 : c < 93 ? 3 : 4;
        const std::int64_t required = balance * static_cast<std::int64_t>(pick(60)) / 100;
        Record l(link::layout());
        l.set(link::kProvisionHead, head)
            .set(link::kProvisionDate, "20251031")
            .set(link::kProvisionTail, tail)
            .set(link::kCreditKey, credit_key)
            .set(link::kClassification, kClassifications.substr(k, 1))
            .set(link::kDoubtfulProvision, amount(k == 2 ? required : 0))
            .set(link::kSuspendedInterest, amount(percent(25) ? balance / 300 + 1 : 0));
        sink_("OCREA93", l.bytes());
        if (percent(85)) {
            Record p(provision::layout());
            p.set(provision::kProvisionHead, head)
                .set(provision::kProvisionDate, kDemoDate)
                .set(provision::kProvisionTail, tail);
            const std::int64_t constituted = required * static_cast<std::int64_t>(pick(130)) / 100;
            // The provision of the credit's classification, in two of its four parts.
            constexpr std::array<const layouts::FieldSpec*, 5> kFirstParts{
                &provision::kClassAPart1, &provision::kClassBPart1, &provision::kClassCPart1,
                &provision::kClassDPart1, &provision::kClassEPart1};
            constexpr std::array<const layouts::FieldSpec*, 5> kSecondParts{
                &provision::kClassAPart2, &provision::kClassBPart2, &provision::kClassCPart2,
                &provision::kClassDPart2, &provision::kClassEPart2};
            p.set(*kFirstParts[k], amount(required - required / 4))
                .set(*kSecondParts[k], amount(required / 4));
            p.set(provision::kRequired1, amount(required / 2))
                .set(provision::kRequired2, amount(required - required / 2))
                .set(provision::kConstituted1, amount(constituted))
                .set(provision::kSurplus1, amount(constituted - required))
                .set(provision::kInterest, amount(balance / 50))
                .set(provision::kSuspendedInterest, amount(percent(20) ? balance / 200 : 0));
            sink_("OCREA147", p.bytes());
        }
    }
    const std::uint64_t g = pick(100);
    const int guarantees = g < 55 ? 0 : g < 90 ? 1 : 2;
    for (int i = 0; i < guarantees; ++i) {
        Record gr(guarantee::layout());
        gr.set(guarantee::kCooperative, coop)
            .set(guarantee::kMemberNumber, member_number)
            .set(guarantee::kProductCode, product_code)
            .set(guarantee::kPromissoryNumber, promissory)
            .set(guarantee::kGuaranteeType, kGuaranteeTypes[pick(kGuaranteeTypes.size())])
            .set(guarantee::kGuaranteeCode, kGuaranteeCodes[pick(kGuaranteeCodes.size())])
            .set(guarantee::kSerial, digits(static_cast<std::uint64_t>(i + 1), 13))
            .set(guarantee::kAmount, amount(lent * static_cast<std::int64_t>(1 + pick(150)) / 100));
        sink_("OCREA37", gr.bytes());
    }
}

void DemoLoans::instalment_records(const std::string& credit_key, bool cancelled, std::int64_t lent,
                                   std::uint64_t count) {
    // The last instalments of the schedule: some due before the demo's date, pending, late or
    // settled, then the next one due after it. A cancelled credit's are all settled.
    namespace ins = layouts::instalment_record;
    namespace mov = layouts::movement_record;
    const std::int64_t each = lent / static_cast<std::int64_t>(std::max<std::uint64_t>(count, 1));
    const std::uint64_t shown = pick(5);
    for (std::uint64_t i = 0; i <= shown; ++i) {
        const bool last = i == shown;
        const std::string due = last ? "20251215" : "2025" + digits(6 + i, 2) + "15";
        const std::uint64_t st = pick(100);
        const std::string_view state = cancelled          ? "2"
                                       : last || st >= 70 ? "0"
                                       : st < 30          ? "2"
                                                          : "1";
        Record in(ins::layout());
        in.set(ins::kCreditKey, credit_key)
            .set(ins::kInstalmentNumber, digits(i + 1, 7))
            .set(ins::kDueDate, due)
            .set(ins::kState, state)
            .set(ins::kInstalmentAmount,
                 amount(last && percent(30) ? each + static_cast<std::int64_t>(pick(1000)) : each));
        sink_("OCREA48", in.bytes());
        if (!cancelled)
            continue;
        // The movements of a cancelled credit's instalment: none now and then, else one or two
        // settling movements, each of the three settlement forms, on the due date or days
        // after it; now and then a late-interest charge (type "12") or a reversed movement.
        const std::uint64_t m = pick(100);
        const int settling = m < 10 ? 0 : m < 80 ? 1 : 2;
        std::uint64_t late = 0;
        for (int k = 0; k < settling; ++k) {
            late += percent(40) ? 1 + pick(20) : 0;
            const std::uint64_t form = pick(3);
            const std::int64_t interest = each / 50;
            Record mv(mov::layout());
            mv.set(mov::kCreditKey, credit_key)
                .set(mov::kMovementDate, late == 0 ? due : days_after(due, late))
                .set(mov::kMovementType, "08")
                .set(mov::kDueDate, due)
                .set(mov::kChannelCode, form == 1 ? kFormTwoChannel : kOtherChannel)
                .set(mov::kActiveFlag, "1")
                .set(mov::kComponent0, amount(k + 1 == settling ? each - each / 3 : each / 3))
                .set(mov::kComponent1, amount(percent(30) ? each / 100 : 0))
                .set(mov::kComponent2, amount(interest))
                .set(mov::kComponent3, amount(interest / 10))
                .set(mov::kComponent4, amount(late > 0 ? interest / 5 : 0))
                .set(mov::kComponent5, amount(percent(30) ? 250 : 0))
                .set(mov::kComponent7, amount(percent(20) ? 120 : 0))
                .set(mov::kSettlementKind, form == 0 ? kFormOneMark : " ");
            sink_("OCREA58", mv.bytes());
        }
        if (percent(20)) {
            Record mv(mov::layout());
            mv.set(mov::kCreditKey, credit_key)
                .set(mov::kMovementDate, days_after(due, late + 1))
                .set(mov::kMovementType, percent(70) ? "12" : "08")
                .set(mov::kDueDate, due)
                .set(mov::kChannelCode, kOtherChannel)
                .set(mov::kActiveFlag, percent(50) ? "1" : "0")
                .set(mov::kComponent3, amount(each / 200 + 1))
                .set(mov::kComponent4, amount(each / 300 + 1))
                .set(mov::kComponent8, amount(percent(50) ? 300 : 0));
            sink_("OCREA58", mv.bytes());
        }
    }
}

}  // namespace coopmod::demo
