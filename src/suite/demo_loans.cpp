/*
 * Writes the credit side of the demo as fixed-layout records, each handed to the sink under its
 * routine's name. Reference records come from the constant tables without touching the random
 * stream; a member's status, ratings and loans are all drawn from it. A loan is built first, and
 * the records that hang on it take their keys from its finished bytes, so they match it exactly.
 * The random stream and the loan counter are shared by all calls, so the order of calls, and the
 * number and order of draws inside them, decide every later byte.
 */
#include "suite/demo_loans.h"

#include <algorithm>
#include <stdexcept>

#include "common/decimal.h"
#include "common/display.h"
#include "suite/demo_generator.h"
#include "suite/layouts/credit_product_record.h"
#include "suite/layouts/currency_record.h"
#include "suite/layouts/field_values.h"
#include "suite/layouts/guarantee_kind_record.h"
#include "suite/layouts/guarantee_record.h"
#include "suite/layouts/instalment_record.h"
#include "suite/layouts/loan_condition_record.h"
#include "suite/layouts/loan_exclusion_record.h"
#include "suite/layouts/loan_record.h"
#include "suite/layouts/member_status_record.h"
#include "suite/layouts/office_record.h"
#include "suite/layouts/officer_record.h"
#include "suite/layouts/provision_link_record.h"
#include "suite/layouts/provision_record.h"
#include "suite/layouts/rating_record.h"

namespace coopmod::suite {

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

// The code is six characters because a loan stores it in two pieces: "010001" becomes type "01"
// and subtype "0001".
struct DemoCreditProduct {
    std::string_view code;
    std::string_view name;
    std::string_view rate;
    std::string_view credit_type;
};
// The last product's type letter lies outside "A" to "D".
constexpr std::array<DemoCreditProduct, 5> kCreditProducts{{
    {"010001", "CREDITO COMERCIAL", "18.0000", "A"},
    {"020001", "CREDITO DE CONSUMO", "24.0000", "B"},
    {"030001", "CREDITO HIPOTECARIO", "12.5000", "C"},
    {"040001", "CREDITO MYPE", "30.2500", "D"},
    {"050001", "CREDITO ESPECIAL", "9.9900", "E"},
}};
// A product few loans have, drawn apart from the others.
constexpr DemoCreditProduct kRareProduct{"090001", "CREDITO PROMOCIONAL", "15.0000", "A"};
// Every office and officer a loan names has its record: the credit base export cannot report a
// credit without them.
constexpr std::array<std::string_view, 4> kOfficeNames{"AGENCIA CENTRAL", "AGENCIA NORTE",
                                                       "AGENCIA SUR", "AGENCIA ESTE"};
// The position gives the code, "OF01" to "OF06". A loan draws its officer by the size of this
// table, so adding a name changes which officers existing seeds give.
constexpr std::array<std::string_view, 6> kOfficerNames{
    "LOPEZ RAMIRO", "QUISPE ELENA", "TORRES JUAN", "ROJAS CARMEN", "VARGAS LUIS", "MENDOZA ANA"};
// Currency "978" is in no currency record.
constexpr std::array<std::string_view, 3> kCurrencies{"000", "840", "978"};
// Belongs to kCurrencies[1], the one currency reference_records writes; loans in "000" find no
// currency record either.
constexpr std::string_view kDollars = "DOLARES AMERICANOS";
// The order matters: reference_records covers the first four entries only. "01" stands twice, so a
// guarantee draws it two times in six.
constexpr std::array<std::string_view, 6> kGuaranteeTypes{"01", "02", "03", "04", "01", "05"};
constexpr std::array<std::string_view, 8> kGuaranteeCodes{"004", "007", "008", "012",
                                                          "013", "099", "001", "016"};
// One letter is drawn per rating, each position equally likely.
constexpr std::string_view kRatingLetters = "ABCDEX";
// The document types every status admits, the member file's two, with the regulator's digit
// of each.
struct DemoDocumentType {
    std::string_view code;
    char regulator_digit;
};
constexpr std::array<DemoDocumentType, 2> kDocumentTypes{{{"01", '1'}, {"06", '6'}}};
// A status draw that gives "01".
constexpr std::uint64_t kActiveDraw = 99;
// The loans, in the order made, that are excluded and whose term was changed in any demo.
constexpr std::uint64_t kFirstExcluded = 4;
constexpr std::uint64_t kFirstTermChange = 2;

// A record under construction: a buffer of the layout's full length whose fields are set by name,
// in a chain. The sink gets a view of it that ends with the Record, so a sink that keeps the data
// must copy it.
class Record {
  public:
    // put_empty gives the fields their empty values before the first set, so a field that nobody
    // sets still holds what the layout expects.
    explicit Record(const layouts::RecordLayout& layout) : bytes_(layout.length, ' ') {
        layouts::put_empty(layout, {bytes_.data(), bytes_.size()});
    }
    Record& set(const layouts::FieldSpec& f, std::string_view value) {
        // put_value answers with a reason, or with empty text when the value was stored. A refused
        // value is a mistake in this code's tables or ranges, hence logic_error.
        if (const std::string why = layouts::put_value(f, {bytes_.data(), bytes_.size()}, value);
            !why.empty())
            throw std::logic_error("demo record field " + std::string(f.name) + ": " + why);
        return *this;
    }
    // The raw bytes of the field, padding included, so that keys put together from them equal the
    // stored ones byte for byte.
    std::string field(const layouts::FieldSpec& f) const {
        return bytes_.substr(f.offset, f.width);
    }
    const std::string& bytes() const { return bytes_; }

  private:
    std::string bytes_;
};

// Fixed-width digits, as dates and codes need: 7 in width 2 is "07". Callers with an open-ended
// number cut it by remainder first.
std::string digits(std::uint64_t value, std::size_t width) {
    return common::display::unsigned_text(value, width);
}

// The document-type table of a status record: an entry per admitted type, the rest spaces.
std::string document_type_table() {
    namespace st = layouts::member_status_record;
    std::string table(st::kDocumentTypeTable.width, ' ');
    for (std::size_t i = 0; i < kDocumentTypes.size(); ++i) {
        std::string entry(st::kDocumentTypeEntryLength, ' ');
        // The code must be exactly as wide as its field; a shorter or longer one would change the
        // entry's length and shift what follows. Offsets count from the start of the entry, not of
        // the table.
        entry.replace(st::kEntryDocumentType.offset, st::kEntryDocumentType.width,
                      kDocumentTypes[i].code);
        entry[st::kEntryRegulatorDigit.offset] = kDocumentTypes[i].regulator_digit;
        table.replace(i * st::kDocumentTypeEntryLength, entry.size(), entry);
    }
    return table;
}

// The regular products followed by the rare one. They are joined only here, for the reference
// records, so that a loan's even draw over kCreditProducts cannot reach the rare product.
std::array<DemoCreditProduct, kCreditProducts.size() + 1> all_products() {
    std::array<DemoCreditProduct, kCreditProducts.size() + 1> all{};
    std::copy(kCreditProducts.begin(), kCreditProducts.end(), all.begin());
    all.back() = kRareProduct;
    return all;
}

// Takes whole hundredths, so no amount passes through floating point: 12345 stands for 123.45.
std::string amount(std::int64_t cents) {
    return common::Decimal(cents, 2).to_string();
}

}  // namespace

// Month and day are drawn in separate statements because the operands of + have no fixed order of
// evaluation; drawn inside the return expression, the same seed could give different dates on
// another compiler.
std::string DemoLoans::date_of_year(std::uint64_t year) {
    const std::uint64_t month = 1 + pick(12);
    const std::uint64_t day = 1 + pick(28);
    return digits(year, 4) + digits(month, 2) + digits(day, 2);
}

// Nothing is drawn here. Seed 1 starts the stream at 1 ^ 11 = 10, and different seeds keep
// different starting values.
DemoLoans::DemoLoans(std::uint64_t seed, Sink sink) : rng_(seed ^ kStreamSalt), sink_(sink) {}

// The remainder keeps the number within five digits: index 123456 gives 23456. The member record
// and the status record must both take the number from here, with the same index, to find each
// other.
std::string DemoLoans::status_number(std::size_t member_index) {
    return digits(member_index % 100000, layouts::member_status_record::kStatusNumber.width);
}

// Draws nothing, so it can be called before or after the members without changing their bytes.
void DemoLoans::reference_records(std::string_view coop) {
    for (const DemoCreditProduct& p : all_products()) {
        Record r(product::layout());
        r.set(product::kCooperative, coop)
            .set(product::kProductCode, p.code)
            .set(product::kProductName, p.name)
            .set(product::kAnnualRate, p.rate)
            .set(product::kCreditType, p.credit_type);
        sink_("OCREA03", r.bytes());
    }
    for (std::size_t i = 0; i < kOfficeNames.size(); ++i) {
        Record r(layouts::office_record::layout());
        // Codes count from "001" in table order, the same rule by which a loan draws its office.
        r.set(layouts::office_record::kCooperative, coop)
            .set(layouts::office_record::kOfficeCode, digits(i + 1, 3))
            .set(layouts::office_record::kOfficeName, kOfficeNames[i]);
        sink_("SCONA05", r.bytes());
    }
    for (std::size_t i = 0; i < kOfficerNames.size(); ++i) {
        Record r(layouts::officer_record::layout());
        // "OF01" for the first name; loan builds officer codes in the same form.
        r.set(layouts::officer_record::kCooperative, coop)
            .set(layouts::officer_record::kOfficerCode, "OF" + digits(i + 1, 2))
            .set(layouts::officer_record::kOfficerName, kOfficerNames[i]);
        sink_("OCLIA19", r.bytes());
    }
    Record cur(layouts::currency_record::layout());
    cur.set(layouts::currency_record::kCooperative, coop)
        .set(layouts::currency_record::kCurrencyCode, kCurrencies[1])
        .set(layouts::currency_record::kCurrencyName, kDollars);
    sink_("FCONA15", cur.bytes());
    // Every type and code but type "04" with code "099", and no type "05".
    for (std::size_t t = 0; t < 4; ++t) {
        for (std::size_t c = 0; c < kGuaranteeCodes.size(); ++c) {
            // Guarantees still draw this pair, as they do type "05", so some of them have no
            // matching record here.
            if (t == 3 && kGuaranteeCodes[c] == "099")
                continue;
            // The subtype runs through "01" to "04" and shifts by one with each type: t = 1 and c
            // = 2 give 1 + 3 % 4 = 4, and the next code gives 1 + 4 % 4 = 1.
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

// Emits the status record first, then ratings if there are loans, then the loans. The index must
// be the one the member's own record was numbered with.
void DemoLoans::member(std::string_view coop, std::string_view member_number, std::size_t index) {
    // Every member has a status record, the credit base export needs it: most "01" active,
    // some "03" and "07", whose loans the provision evaluation leaves out.
    {
        // Four times in a hundred the status is active without a second draw. Otherwise 0 to 3
        // give "03", 4 to 6 give "07" and the rest "01", so about 3.8% and 2.9% of members get the
        // two rarer statuses.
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
    // 55 in a hundred members have no loan, 30 have one and 15 have two: a draw of 84 gives one
    // loan, 85 gives two.
    const std::uint64_t r = pick(100);
    const int loans = r < 55 ? 0 : r < 85 ? 1 : 2;
    // Ratings belong to borrowers only; a member without loans draws nothing for them.
    if (loans > 0)
        ratings(coop, member_number);
    for (int i = 0; i < loans; ++i)
        loan(coop, member_number);
}

// Swaps the sink for one that discards, so that loan itself runs unchanged. The loan counter moves
// on too: the next written loan's promissory number skips the one used here.
void DemoLoans::stranger_loan(std::string_view coop, std::string_view member_number) {
    const Sink kept = sink_;
    // The original sink was copied beforehand, since this assignment replaces it.
    sink_ = [](std::string_view, std::string_view) {};
    loan(coop, member_number);
    sink_ = kept;
}

// Writes one to three ratings in ascending date order, each in a year of its own, so no two share
// a date.
void DemoLoans::ratings(std::string_view coop, std::string_view member_number) {
    namespace rating = layouts::rating_record;
    // Half the members are rated on the demo's date; the others by earlier ratings only.
    const bool on_the_day = percent(50);
    // The loop runs to this value inclusive. With 2 drawn and a rating on the day, the dates fall
    // in 2022 and 2023 and then on 20251130; with 0 drawn, that day's rating is the only one.
    const int earlier = static_cast<int>(pick(3));
    for (int i = 0; i <= earlier; ++i) {
        const bool today = on_the_day && i == earlier;
        Record r(rating::layout());
        // The date is drawn before the letter, following the chain, and a rating on the demo's
        // date takes no date draw at all.
        r.set(rating::kCooperative, coop)
            .set(rating::kMemberNumber, member_number)
            .set(rating::kRatingDate, today ? std::string(kDemoDate)
                                            : date_of_year(2022 + static_cast<std::uint64_t>(i)))
            .set(rating::kRatingLetter, kRatingLetters.substr(pick(kRatingLetters.size()), 1));
        sink_("OCREA91", r.bytes());
    }
}

// Makes one loan and what hangs on it: exclusion, term change, instalments, provision and
// guarantees. Each optional part decides by its own draw, so a draw added or removed anywhere
// changes everything made after it.
void DemoLoans::loan(std::string_view coop, std::string_view member_number) {
    // Counts from 1 across all members, so promissory numbers differ from loan to loan.
    const std::uint64_t sequence = ++sequence_;
    // 85 in a hundred loans have status "00", 10 have "01" and 5 have blanks.
    const std::uint64_t s = pick(100);
    const std::string credit_status = s < 85 ? "00" : s < 95 ? "01" : "  ";
    const std::string product_code =
        percent(2) ? std::string(kRareProduct.code)
                   : std::string(kCreditProducts[pick(kCreditProducts.size())].code);
    // From 2018 to 2025. It also becomes the loan's serial, even when the disbursement date below
    // is put in December 2025 instead.
    const std::uint64_t year = 2018 + pick(8);
    // A few loans are disbursed after the demo's date, in its last month.
    const std::string disbursed =
        percent(3) ? "202512" + digits(1 + pick(28), 2) : date_of_year(year);
    // Two loans in a hundred have no instalments; the others have 6 to 60.
    const std::uint64_t instalments = percent(2) ? 0 : 6 + pick(55);
    const std::uint64_t frequency = std::array<std::uint64_t, 3>{30, 15, 7}[pick(3)];
    // In hundredths: from 1000000 to 50999990, which is 10000.00 to 509999.90 in steps of 0.10.
    const std::int64_t lent = static_cast<std::int64_t>(100000 + pick(5000000)) * 10;
    // A whole percentage of the amount lent, 0 to 100, multiplied before dividing so that small
    // shares are not lost. The product can pass 5000 million, which needs the 64-bit type.
    const std::int64_t balance = percent(5) ? 0 : lent * static_cast<std::int64_t>(pick(101)) / 100;
    const std::string promissory = "PG" + digits(sequence, 8);

    Record r(loan_rec::layout());
    // Chained calls are evaluated from left to right, so the order of these lines is the order of
    // the draws; moving one changes the data. Loan number 12345 is stored as sequence "2345" and
    // suffix "01". Currency is "000" for 90 in a hundred loans, "840" for 8 and "978" for 2. A
    // loan of status "00" has a zero cancellation date and draws none, while blanks and "01" get a
    // date in 2025.
    r.set(loan_rec::kCooperative, coop)
        .set(loan_rec::kMemberNumber, member_number)
        .set(loan_rec::kCreditStatus, credit_status)
        .set(loan_rec::kProductType, product_code.substr(0, 2))
        .set(loan_rec::kProductSubtype, product_code.substr(2))
        .set(loan_rec::kLoanSerial, digits(year, 4))
        .set(loan_rec::kLoanSequence, digits(sequence % 10000, 4))
        .set(loan_rec::kLoanSuffix, digits(sequence / 10000 % 100, 2))
        .set(loan_rec::kCurrencyCode, kCurrencies[percent(90)   ? 0
                                                  : percent(80) ? 1
                                                                : 2])
        .set(loan_rec::kPromissoryNumber, promissory)
        .set(loan_rec::kInstalmentCount, digits(instalments, 4))
        .set(loan_rec::kLoanAmount, amount(lent))
        .set(loan_rec::kDisbursementDate, disbursed)
        .set(loan_rec::kFirstInstalmentDays, digits(frequency + pick(30), 8))
        .set(loan_rec::kInstalmentFrequency, digits(frequency, 8))
        .set(loan_rec::kGraceInstalments, digits(pick(3), 4))
        .set(loan_rec::kMaturityDate, percent(2) ? "00000000" : date_of_year(2026 + pick(5)))
        .set(loan_rec::kRescheduleCount, digits(percent(30) ? 1 + pick(3) : 0, 4))
        .set(loan_rec::kCancellationDate, credit_status == "00" ? "00000000" : date_of_year(2025))
        .set(loan_rec::kBalance, amount(balance))
        .set(loan_rec::kOfficeCode, digits(1 + pick(kOfficeNames.size()), 3))
        .set(loan_rec::kOfficerCode, "OF" + digits(1 + pick(kOfficerNames.size()), 2));
    sink_("OCREA38", r.bytes());

    // Cut from the finished record rather than put together again from the values, so the
    // dependent records carry the key just as the loan stores it.
    const std::string credit_key =
        r.field(loan_rec::kMemberCode) + r.field(loan_rec::kCreditKeyTail);
    // The rarer cases come at least once, however small the demo.
    if (percent(2) || sequence == kFirstExcluded) {
        Record x(layouts::loan_exclusion_record::layout());
        x.set(layouts::loan_exclusion_record::kCreditKey, credit_key);
        sink_("OCREA149", x.bytes());
    }
    // As in the exclusion test above, percent stands to the left of ||, so its draw is made for
    // every loan. With the sides swapped, the forced loan would skip the draw and shift all later
    // data.
    if (percent(5) || sequence == kFirstTermChange) {
        Record c(layouts::loan_condition_record::layout());
        c.set(layouts::loan_condition_record::kCreditKey, credit_key);
        sink_("OCREA105", c.bytes());
    }
    // The last instalments of the schedule: some due before the demo's date, unpaid or paid,
    // then the next one due after it.
    namespace ins = layouts::instalment_record;
    // One to five instalments are written. With 2 drawn they fall due on 20250615, 20250715 and
    // 20251215; with 4, the earlier ones reach September.
    const std::uint64_t shown = pick(5);
    for (std::uint64_t i = 0; i <= shown; ++i) {
        Record in(ins::layout());
        const bool last = i == shown;
        // Earlier instalments have state "1" 40 times in a hundred. The last stays "0" and,
        // because && stops early, draws nothing.
        in.set(ins::kCreditKey, credit_key)
            .set(ins::kInstalmentNumber, digits(i + 1, 7))
            .set(ins::kDueDate, last ? "20251215" : "2025" + digits(6 + i, 2) + "15")
            .set(ins::kState, !last && percent(40) ? "1" : "0");
        sink_("OCREA48", in.bytes());
    }
    if (percent(70)) {
        // The provision's key is made of this head, a date and the tail. The link record pairs it
        // with the credit key, so both records must use the same head and tail.
        const std::string head = r.field(loan_rec::kMemberCode) + digits(sequence % 10000, 4);
        const std::string tail = r.field(loan_rec::kCreditKeyTail);
        Record l(link::layout());
        // The link is dated a month before the provision below, so the two agree in head and tail
        // but not in date.
        l.set(link::kProvisionHead, head)
            .set(link::kProvisionDate, "20251031")
            .set(link::kProvisionTail, tail)
            .set(link::kCreditKey, credit_key);
        sink_("OCREA93", l.bytes());
        // 15 in a hundred links are left without a provision record.
        if (percent(85)) {
            Record p(provision::layout());
            p.set(provision::kProvisionHead, head)
                .set(provision::kProvisionDate, kDemoDate)
                .set(provision::kProvisionTail, tail);
            // Up to 59% of the balance is required, and up to 129% of that is constituted. With a
            // balance of 1000000, draws of 30 and 50 give 300000 required and 150000 constituted.
            const std::int64_t required = balance * static_cast<std::int64_t>(pick(60)) / 100;
            const std::int64_t constituted = required * static_cast<std::int64_t>(pick(130)) / 100;
            // The second half is taken by subtraction so that the two add up to the total even
            // when it is odd: 101 splits into 50 and 51. The surplus is negative when less is
            // constituted than required, -150000 in the example above.
            p.set(provision::kRequired1, amount(required / 2))
                .set(provision::kRequired2, amount(required - required / 2))
                .set(provision::kConstituted1, amount(constituted))
                .set(provision::kSurplus1, amount(constituted - required))
                .set(provision::kInterest, amount(balance / 50))
                .set(provision::kSuspendedInterest, amount(percent(20) ? balance / 200 : 0));
            sink_("OCREA147", p.bytes());
        }
    }
    // 55 in a hundred loans have no guarantee, 35 have one and 10 have two.
    const std::uint64_t g = pick(100);
    const int guarantees = g < 55 ? 0 : g < 90 ? 1 : 2;
    for (int i = 0; i < guarantees; ++i) {
        Record gr(guarantee::layout());
        // Product code and promissory number tie the guarantee to its loan, and the serial tells
        // two guarantees of one loan apart. The amount is 1% to 150% of the amount lent, so it may
        // fall short of the loan or exceed it.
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

}  // namespace coopmod::suite
