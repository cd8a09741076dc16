#include "exports/fqmzt10a/conditions.h"

#include <algorithm>
#include <string>

#include "common/packed.h"
#include "common/record_access.h"
#include "exports/fqmzt10a/columns.h"
#include "exports/fqmzt10a/lookups.h"

namespace coopmod::exports::fqmzt10a {

namespace {

using common::ConstField;
using common::Field;
namespace loan = layouts::loan_record;
namespace member = layouts::member_record;
namespace status_rec = layouts::member_status_record;
namespace rating = layouts::rating_record;
namespace link = layouts::provision_link_record;
namespace product = layouts::credit_product_record;
namespace overdue = layouts::overdue_record;
namespace judicial = layouts::judicial_record;
namespace judicial_product = layouts::judicial_product_record;
namespace refinanced = layouts::refinanced_product_record;

constexpr std::string_view kRatingRoutine = "OCREA91";
constexpr std::string_view kRefinancingRoutine = "OCREA105";
constexpr std::string_view kRefinancedProductRoutine = "OCREA05";
constexpr std::string_view kOverdueRoutine = "OCREA70";
constexpr std::string_view kJudicialRoutine = "OCREA102";
constexpr std::string_view kJudicialProductRoutine = "OCREA210";

constexpr char kDefaultRatingLetter = 'A';
constexpr std::string_view kActiveCredit = "00";
constexpr char kRefinanced = '1';
constexpr char kNotRefinanced = '0';
// The overdue record area is cleared to zeros for the key and spaces after it.
constexpr std::size_t kOverdueClearedSpaces = 30;
// Bytes 28-31 of the overdue record: blank when it holds no overdue-capital account.
constexpr std::size_t kAccountHeadWidth = 4;

common::Decimal amount(const layouts::FieldSpec& f, ConstField record) {
    return common::packed::read_decimal(f.in(record), f.scale);
}

bool is_active(CreditContext& c) {
    return common::view(loan::kCreditStatus.in(ConstField{c.snapshot()})) == kActiveCredit;
}

// The cancelled-credit search: the digit of the member's last rating dated on or before the
// cancellation date.
void cancelled_rating(CreditContext& c) {
    const ConstField snap = c.snapshot();
    const Field rec = c.areas.rating.field();
    const ConstField code = loan::kMemberCode.in(snap);
    char result = kNoRating;
    common::fill(rating::kRatingKey.in(rec), '0');
    copy_field(code, rating::kMemberCode.in(rec));
    c.run.access.set(common::kStartNotLessCode, common::kPrimaryKey);
    for (;;) {
        c.call_record_routine(kRatingRoutine, rec);
        if (!c.run.access.found())
            break;
        if (common::view(rating::kMemberCode.in(ConstField{rec})) != common::view(code) ||
            common::view(rating::kRatingDate.in(ConstField{rec})) >
                common::view(loan::kCancellationDate.in(snap)))
            break;
        const char letter = rating::kRatingLetter.in(rec)[0];
        if (is_rating_letter(letter))
            result = rating_digit(letter);
        c.run.access.set(common::kReadNextCode, common::kPrimaryKey);
    }
    rating::kRatingLetter.in(rec)[0] = result;
}

}  // namespace

void squeeze(ConstField source, std::size_t limit, Field target) {
    common::fill(target, ' ');
    std::size_t j = 0;
    for (std::size_t i = 0; i < limit; ++i) {
        if (source[i] != ' ' || source[i + 1] != ' ')
            target[j++] = source[i];
    }
}

void search_document_type(ConstField mem, ConstField status, char& digit, Field number) {
    const ConstField table = status_rec::kDocumentTypeTable.in(status);
    for (std::size_t i = 0; i < status_rec::kDocumentTypeEntries; ++i) {
        const ConstField entry = common::sub(table, i * status_rec::kDocumentTypeEntryLength,
                                             status_rec::kDocumentTypeEntryLength);
        const std::string_view code = common::view(status_rec::kEntryDocumentType.in(entry));
        if (code == common::view(member::kDocumentType.in(mem))) {
            digit = status_rec::kEntryRegulatorDigit.in(entry)[0];
            copy_field(member::kDocumentNumber.in(mem), number);
            return;
        }
        if (code == common::view(member::kSecondDocumentType.in(mem))) {
            digit = status_rec::kEntryRegulatorDigit.in(entry)[0];
            copy_field(member::kSecondDocumentNumber.in(mem), number);
            return;
        }
    }
}

void rating_step(CreditContext& c) {
    c.areas.rating_from_active = is_active(c);
    if (!is_active(c)) {
        cancelled_rating(c);
        return;
    }
    const ConstField snap = c.snapshot();
    const Field rec = c.areas.rating.field();
    copy_field(loan::kMemberCode.in(snap), rating::kMemberCode.in(rec));
    copy_field(c.run.report_date, rating::kRatingDate.in(rec));
    c.run.access.set(common::kReadByKeyCode, common::kPrimaryKey);
    c.call_record_routine(kRatingRoutine, rec);
    if (c.run.access.not_found()) {
        rating::kRatingLetter.in(rec)[0] = kDefaultRatingLetter;
        common::packed::write(rating::kRatingAmount.in(rec), 0);
    } else if (!c.run.access.found()) {
        rating::kRatingLetter.in(rec)[0] = kNoRating;
        return;
    }
    const std::string_view date = common::view(rating::kRatingDate.in(ConstField{rec}));
    if (date < common::view(c.run.period_start) || date > common::view(c.run.report_date))
        rating::kRatingLetter.in(rec)[0] =
            link::kClassification.in(c.areas.provision_link.cfield())[0];
    rating::kRatingLetter.in(rec)[0] = rating_digit(rating::kRatingLetter.in(rec)[0]);
}

void refinancing_step(CreditContext& c) {
    CreditAreas& a = c.areas;
    a.refinanced = kNotRefinanced;
    const Field cond = a.refinancing.field();
    put_credit_key(c.snapshot(), layouts::loan_condition_record::kCreditKey.in(cond));
    c.run.access.set(common::kReadByKeyCode, common::kPrimaryKey);
    c.call_record_routine(kRefinancingRoutine, cond, a.refinancing_keys.fields());
    if (!c.run.access.found())
        return;
    const Field prod = a.refinanced_product.field();
    put_product_key(c.snapshot(), refinanced::kProductKey.in(prod));
    c.run.access.set(common::kReadByKeyCode, common::kPrimaryKey);
    c.call_record_routine(kRefinancedProductRoutine, prod);
    if (!c.run.access.found())
        return;
    a.refinanced = kRefinanced;
}

void reset_overdue(CreditContext& c) {
    const Field rec = c.areas.overdue.field();
    common::fill(overdue::kCreditKey.in(rec), '0');
    common::fill(common::sub(rec, overdue::kCreditKey.width, kOverdueClearedSpaces), ' ');
}

void overdue_step(CreditContext& c, Field line) {
    const LineLayout& l = ed01_layout();
    const ConstField snap = c.snapshot();
    const Field rec = c.areas.overdue.field();
    reset_overdue(c);
    put_credit_key(snap, overdue::kCreditKey.in(rec));
    c.run.access.set(common::kReadByKeyCode, common::kPrimaryKey);
    c.call_record_routine(kOverdueRoutine, rec);
    const common::Decimal capital = amount(loan::kOverdueCapital, snap);
    if (c.run.access.found()) {
        edit_amount(capital, l.column(line, kKve));
        put_account(overdue::kOverdueCapitalAccount.in(ConstField{rec}), l.column(line, kCccve));
    } else if (c.run.access.not_found()) {
        edit_amount(capital, l.column(line, kKvi));
        put_account(product::kCapitalAccount.in(c.areas.product.cfield()), l.column(line, kCccvi));
    }
}

void judicial_step(CreditContext& c, Field line) {
    const LineLayout& l = ed01_layout();
    const ConstField snap = c.snapshot();
    const Field rec = c.areas.judicial.field();
    common::fill(judicial::kCreditKey.in(rec), '0');
    put_credit_key(snap, judicial::kCreditKey.in(rec));
    c.run.access.set(common::kReadByKeyCode, common::kPrimaryKey);
    c.call_record_routine(kJudicialRoutine, rec);
    if (!c.run.access.found())
        return;
    const Field prod = c.areas.judicial_product.field();
    put_product_key(snap, judicial_product::kProductKey.in(prod));
    c.run.access.set(common::kReadByKeyCode, common::kPrimaryKey);
    c.call_record_routine(kJudicialProductRoutine, prod);
    if (!c.run.access.found())
        return;
    edit_amount(common::Decimal{}, l.column(line, kKvi));
    common::fill(l.column(line, kCccvi), ' ');
    edit_amount(amount(loan::kBalance, snap), l.column(line, kKju));
    put_account(judicial_product::kJudicialCapitalAccount.in(ConstField{prod}),
                l.column(line, kCcju));
}

void interest_step(CreditContext& c, Field line) {
    const LineLayout& l = ed01_layout();
    const ConstField snap = c.snapshot();
    const ConstField prod = c.areas.product.cfield();
    const common::Decimal interest =
        amount(loan::kAccruedInterest, snap) + amount(loan::kOverdueInterest, snap);
    edit_amount(common::Decimal{}, l.column(line, kSin));
    common::fill(l.column(line, kCcin), ' ');
    if (c.areas.refinanced == kRefinanced) {
        edit_amount(interest, l.column(line, kSin));
        const ConstField od = c.areas.overdue.cfield();
        // An overdue record without an overdue-capital account leaves the interest to the
        // refinanced product's account.
        if (common::is_blank(overdue::kOverdueCapitalAccount.in(od).first(kAccountHeadWidth)))
            put_account(
                refinanced::kRefinancedInterestAccount.in(c.areas.refinanced_product.cfield()),
                l.column(line, kCcin));
        else
            put_account(overdue::kOverdueInterestAccount.in(od), l.column(line, kCcin));
    } else if (amount(link::kSuspendedInterest, c.areas.provision_link.cfield()).is_zero()) {
        edit_amount(interest, l.column(line, kSin));
        put_account(product::kInterestAccount.in(prod), l.column(line, kCcin));
    } else {
        edit_amount(interest, l.column(line, kSis));
        put_account(product::kSuspendedInterestAccount.in(prod), l.column(line, kCcsis));
    }
}

void accumulate_receivable(CreditContext& c) {
    const common::Decimal receivable =
        amount(layouts::interest_receivable_record::kReceivable, c.areas.receivable.cfield());
    if (receivable.is_zero())
        return;
    const ConstField account = product::kReceivableAccount.in(c.areas.product.cfield());
    // The sub-account before the group, the reverse of the ED01 column pairs; an account whose
    // characters 5-6 are "00" is its group's own record and is counted once.
    const std::string sub_account = sub_account_key(account);
    const std::string group = group_key(account);
    if (add_to_account(c, sub_account, receivable) && group != sub_account)
        add_to_account(c, group, receivable);
}

}  // namespace coopmod::exports::fqmzt10a
