#include "exports/fqmzt10a/ed01_row.h"

#include <array>
#include <cstdlib>
#include <string>
#include <utility>

#include "common/display.h"
#include "common/export_forms.h"
#include "common/packed.h"
#include "exports/fqmzt10a/columns.h"
#include "exports/fqmzt10a/conditions.h"
#include "exports/fqmzt10a/ed02a_row.h"
#include "exports/fqmzt10a/lookups.h"

namespace coopmod::exports::fqmzt10a {

namespace {

using common::ConstField;
using common::Field;
namespace loan = layouts::loan_record;
namespace member = layouts::member_record;
namespace product = layouts::credit_product_record;
namespace state = layouts::credit_state_record;
namespace link = layouts::provision_link_record;
namespace provision = layouts::provision_record;
namespace rating = layouts::rating_record;
namespace receivable = layouts::interest_receivable_record;
namespace refinanced = layouts::refinanced_product_record;
namespace activity = layouts::activity_record;
namespace office = layouts::office_record;
namespace officer = layouts::officer_record;

constexpr std::string_view kLocalCurrencyCode = "000";
constexpr std::string_view kLocalCurrency = "PEN";
constexpr std::string_view kDollarCode = "001";
constexpr std::string_view kDollar = "USD";
constexpr std::string_view kNoGrace = "0000";
constexpr std::string_view kRefinancedText = "Refinanciado";
constexpr std::string_view kNewText = "Nuevo";
constexpr std::string_view kFundingText = "Recursos Propios";
constexpr char kRefinancedFlag = '1';
constexpr std::size_t kDicWidth = 150;
constexpr std::int64_t kFourDigits = 10000;
constexpr std::string_view kActivityKeyTail = "   ";
constexpr std::string_view kOfficeKeyHead = "00000";
constexpr char kDoubtfulClass = 'C';

// The amount columns, zero after the reset.
constexpr std::array kAmountColumns{kMorg, kSkcr, kPci, kKvi, kKre, kKrf,
                                    kKve,  kKju,  kKco, kSin, kSid, kSis};
// The date columns, "00/00/0000" after the reset.
constexpr std::array kDateColumns{kFot, kFppk, kFveg, kFvep, kFuk};
// The columns that start from a fixed text other than spaces.
constexpr std::array<std::pair<Ed01, std::string_view>, 13> kFixedTexts{{
    {kCal, "  0"},
    {kCalint, "     0"},
    {kDak, "   0"},
    {kDakr, "   0"},
    {kDapr, "   0"},
    {kFcc, "  0"},
    {kEsam, "   0"},
    {kDgr, "   0"},
    {kPcuo, "   0"},
    {kNcpr, "   0"},
    {kNcpa, "   0"},
    {kRfa, "  0"},
    {kPesp, "  0.0000"},
}};
constexpr std::string_view kNrprgText = "    0";

// The regulator's credit type of the product's credit-type letter; empty for another letter.
std::string_view credit_type_text(char letter) {
    switch (letter) {
        case 'A':
            return "  7";
        case 'B':
            return " 11";
        case 'C':
            return " 13";
        case 'D':
            return "  9";
        default:
            return {};
    }
}

// The ESAM value of a credit state code; empty for a state that leaves the column as it is.
std::string_view state_text(std::string_view code) {
    if (code == "01" || code == "04" || code == "06" || code == "07")
        return "   3";
    if (code == "02")
        return "   4";
    if (code == "05")
        return "   7";
    return {};
}

common::Decimal amount(const layouts::FieldSpec& f, ConstField record) {
    return common::packed::read_decimal(f.in(record), f.scale);
}

std::int64_t number(ConstField digits) {
    return static_cast<std::int64_t>(common::display::read_unsigned(digits));
}

void put_text(Field column, std::string_view text) {
    common::move_text(column, text);
}

// Steps 1 and 2: the member, credit and rating columns, the interest receivable.
void member_and_credit_columns(CreditContext& c, Field line) {
    const LineLayout& l = ed01_layout();
    const CreditAreas& a = c.areas;
    const ConstField snap = c.snapshot();
    put_member_number(snap, l.column(line, kCcl));
    put_text(l.column(line, kTid), std::string(1, a.document_digit));
    put_text(l.column(line, kNid), " " + std::string{common::view(ConstField{a.document_number})});
    put_text(l.column(line, kNcl), common::view(ConstField{a.name}));
    put_credit_number(snap, l.column(line, kCcr));
    const std::string_view currency = common::view(loan::kCurrencyCode.in(snap));
    if (currency == kLocalCurrencyCode)
        put_text(l.column(line, kMon), kLocalCurrency);
    else if (currency == kDollarCode)
        put_text(l.column(line, kMon), kDollar);

    edit_amount(amount(loan::kLoanAmount, snap), l.column(line, kMorg));
    edit_amount(amount(loan::kBalance, snap), l.column(line, kSkcr));
    const std::string_view type =
        credit_type_text(product::kRegulatorCreditType.in(a.product.cfield())[0]);
    if (!type.empty())
        put_text(l.column(line, kTcr), type);
    const char digit = rating::kRatingLetter.in(a.rating.cfield())[0];
    if (digit >= '0' && digit <= '4') {
        put_text(l.column(line, kCal), std::string("  ") + digit);
        put_text(l.column(line, kCalint), std::string("     ") + digit);
    }
    for (Ed01 col : {kDak, kDakr, kDapr})
        put_text(l.column(line, col), kSmallZeroText);
    edit_amount(amount(receivable::kReceivable, a.receivable.cfield()), l.column(line, kPci));
    accumulate_receivable(c);
}

// Steps 3 to 7: the capital columns and their accounts.
void capital_columns(CreditContext& c, Field line) {
    const LineLayout& l = ed01_layout();
    const CreditAreas& a = c.areas;
    const ConstField snap = c.snapshot();
    const common::Decimal balance = amount(loan::kBalance, snap);
    const common::Decimal overdue = amount(loan::kOverdueCapital, snap);
    edit_amount(balance - overdue, l.column(line, kKvi));
    if (read_amount(l.column(line, kKvi)).is_zero())
        common::fill(l.column(line, kCccvi), ' ');
    else
        put_account(product::kCapitalAccount.in(a.product.cfield()), l.column(line, kCccvi));

    edit_amount(common::Decimal{}, l.column(line, kKre));
    common::fill(l.column(line, kCcre), ' ');
    refinancing_step(c);
    if (a.refinanced == kRefinancedFlag) {
        edit_amount(balance, l.column(line, kKre));
        put_account(refinanced::kRefinancedCapitalAccount.in(a.refinanced_product.cfield()),
                    l.column(line, kCcre));
    }

    for (Ed01 col : {kKrf, kKve})
        edit_amount(common::Decimal{}, l.column(line, col));
    for (Ed01 col : {kCcrf, kCccve})
        common::fill(l.column(line, col), ' ');
    // The interest step of a refinanced credit reads the overdue record area: it must hold
    // this credit's overdue record or none, never an earlier credit's.
    reset_overdue(c);
    if (!overdue.is_zero())
        overdue_step(c, line);

    edit_amount(common::Decimal{}, l.column(line, kKju));
    common::fill(l.column(line, kCcju), ' ');
    judicial_step(c, line);

    for (Ed01 col : {kKco, kSin, kSis})
        edit_amount(common::Decimal{}, l.column(line, col));
    for (Ed01 col : {kCcco, kCcin, kCcsis})
        common::fill(l.column(line, col), ' ');
    put_text(l.column(line, kFcc), "  0");
}

// Step 10: dates, counts, product, office, officer and address columns.
void closing_columns(CreditContext& c, Field line) {
    const LineLayout& l = ed01_layout();
    const CreditAreas& a = c.areas;
    const ConstField snap = c.snapshot();
    const ConstField prod = a.product.cfield();
    common::edit_full_date(loan::kDisbursementDate.in(snap), l.column(line, kFot));
    const std::string_view esam =
        state_text(common::view(state::kStateCode.in(a.credit_state.cfield())));
    if (!esam.empty())
        put_text(l.column(line, kEsam), esam);
    const std::int64_t frequency = number(loan::kInstalmentFrequency.in(snap));
    if (common::view(loan::kGraceInstalments.in(snap)) != kNoGrace)
        common::edit_small_number(
            number(loan::kGraceInstalments.in(snap)) * frequency % kFourDigits,
            l.column(line, kDgr));
    else
        put_text(l.column(line, kDgr), kSmallZeroText);
    common::edit_full_date(loan::kFirstPaymentDate.in(snap), l.column(line, kFppk));
    common::edit_full_date(loan::kMaturityDate.in(snap), l.column(line, kFveg));
    common::edit_small_number(frequency % kFourDigits, l.column(line, kPcuo));
    put_count_text(loan::kInstalmentCount.in(snap), l.column(line, kNcpr));
    common::edit_small_number(std::llabs(number(loan::kInstalmentCount.in(snap)) -
                                         number(loan::kPaidInstalments.in(snap))) %
                                  kFourDigits,
                              l.column(line, kNcpa));
    put_text(l.column(line, kCiiu), common::view(member::kActivityCode.in(a.member.cfield())));
    put_text(l.column(line, kTpr), common::view(product::kProductName.in(prod)));
    put_text(l.column(line, kRfa), "  0");
    put_text(l.column(line, kCage), common::view(loan::kOfficeCode.in(snap)));
    put_text(l.column(line, kCsec), common::view(loan::kOfficerCode.in(snap)));
    kRatePicture.edit(common::packed::read_decimal(product::kRate.in(prod), product::kRate.scale),
                      l.column(line, kTea));
    put_text(l.column(line, kMdcr), a.refinanced == kRefinancedFlag ? kRefinancedText : kNewText);
    put_text(l.column(line, kPesp), "  0.0000");
    put_text(l.column(line, kLfin), kFundingText);
    put_text(l.column(line, kDicl), common::view(ConstField{a.address}.first(kDicWidth)));
    kLocationCodePicture.edit(number(ConstField{a.location_code}), l.column(line, kUcl));
    common::fill(l.column(line, kDiemp), ' ');
    common::fill(l.column(line, kUemp), ' ');
    common::edit_full_date(loan::kCancellationDate.in(snap), l.column(line, kFuk));
    put_text(l.column(line, kNrprg), kNrprgText);
}

// Step 13: the credit's activity, office and officer in the catalog work files; a key already
// present keeps its first entry.
void catalog_entries(CreditContext& c) {
    const CreditAreas& a = c.areas;
    RunFiles& f = c.run.files;
    const ConstField act = a.activity.cfield();
    Field rec = f.ciiu_i.record();
    put_text(
        activity_work::kActivityCode.in(rec),
        std::string{common::view(activity::kActivityCode.in(act))} + std::string{kActivityKeyTail});
    put_text(activity_work::kDescription.in(rec), common::view(activity::kDescription.in(act)));
    c.run.track(f.ciiu_i.write(c.rt));

    const ConstField off = a.office.cfield();
    rec = f.oficinas_i.record();
    put_text(office_work::kOfficeCode.in(rec),
             std::string{kOfficeKeyHead} + std::string{common::view(office::kOfficeCode.in(off))});
    put_text(office_work::kOfficeName.in(rec), common::view(office::kOfficeName.in(off)));
    c.run.track(f.oficinas_i.write(c.rt));

    const ConstField ofr = a.officer.cfield();
    rec = f.sectoristas_i.record();
    copy_field(officer::kOfficerCode.in(ofr), officer_work::kOfficerCode.in(rec));
    put_text(officer_work::kOfficerName.in(rec), common::view(officer::kOfficerName.in(ofr)));
    c.run.track(f.sectoristas_i.write(c.rt));
}

// Step 14: the credit's provision and balance into its credit type's annex record, under its
// classification.
void add_to_annex(CreditContext& c) {
    const CreditAreas& a = c.areas;
    filehandler::IndexedFile& file = c.run.files.cc01mc_i;
    const std::string key = std::string(1, product::kCreditType.in(a.product.cfield())[0]) + "   ";
    if (!c.run.track(file.read_key(c.rt, key)).ok())
        return;
    const char letter = link::kClassification.in(a.provision_link.cfield())[0];
    const Field rec = file.record();
    if (is_rating_letter(letter)) {
        const std::size_t k = static_cast<std::size_t>(letter - 'A');
        common::Decimal provided;
        if (letter == kDoubtfulClass) {
            provided = amount(link::kDoubtfulProvision, a.provision_link.cfield());
        } else {
            const ConstField pro{c.run.provision_record.data(), c.run.provision_record.size()};
            for (std::size_t part = 0; part < provision::kPartsPerClass; ++part)
                provided += amount(provision::class_provision_part(k, part), pro);
        }
        const auto add = [&](const layouts::FieldSpec& f, common::Decimal value) {
            common::packed::write_decimal(f.in(rec), amount(f, rec) + value, f.scale);
        };
        add(annex_work::provision_amount(k), provided);
        add(annex_work::ed01_amount(k), amount(loan::kBalance, c.snapshot()));
    }
    c.run.track(file.rewrite(c.rt));
}

// Step 15: each amount column with its account into the account work file, group first.
void add_to_accounts(CreditContext& c, Field line) {
    const LineLayout& l = ed01_layout();
    constexpr std::array<std::pair<Ed01, Ed01>, 9> kPairs{{
        {kKvi, kCccvi},
        {kKre, kCcre},
        {kKrf, kCcrf},
        {kKve, kCccve},
        {kKju, kCcju},
        {kKco, kCcco},
        {kSin, kCcin},
        {kSid, kCcsid},
        {kSis, kCcsis},
    }};
    for (const auto& [amount_column, account_column] : kPairs) {
        const common::Decimal value = read_amount(l.column(line, amount_column));
        if (value.is_zero())
            continue;
        const ConstField account = l.column(line, account_column);
        const std::string group = group_key(account);
        if (!add_to_account(c, group, value))
            continue;
        // An account whose characters 5-6 are "00" is its group's own record: counted once.
        const std::string sub_account = sub_account_key(account);
        if (sub_account != group)
            add_to_account(c, sub_account, value);
    }
}

}  // namespace

void reset_ed01(Field line) {
    const LineLayout& l = ed01_layout();
    l.put_separators(line);
    for (Ed01 col : kAmountColumns)
        put_text(l.column(line, col), kZeroAmountText);
    for (Ed01 col : kDateColumns)
        put_text(l.column(line, col), kZeroDateText);
    for (const auto& [col, text] : kFixedTexts)
        put_text(l.column(line, col), text);
    put_text(l.column(line, kNrprg), kNrprgText);
}

void build_ed01(CreditContext& c) {
    const Field line = c.run.files.bdc01.record();
    member_and_credit_columns(c, line);
    capital_columns(c, line);
    instalment_rows(c);
    interest_step(c, line);
    const LineLayout& l = ed01_layout();
    edit_amount(common::Decimal{}, l.column(line, kSid));
    common::fill(l.column(line, kCcsid), ' ');
    closing_columns(c, line);
    reset_ed02a(c.run.files.bdc02a.record());
    c.run.track(c.run.files.bdc01.write(c.rt));
    catalog_entries(c);
    add_to_annex(c);
    add_to_accounts(c, line);
}

}  // namespace coopmod::exports::fqmzt10a
