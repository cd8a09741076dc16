#include "exports/fqmzt10a/ed04_row.h"

#include <array>
#include <string>

#include "common/export_forms.h"
#include "common/packed.h"
#include "common/record_access.h"
#include "exports/fqmzt10a/columns.h"
#include "exports/fqmzt10a/conditions.h"
#include "exports/fqmzt10a/ed02b_row.h"
#include "exports/fqmzt10a/lookups.h"

namespace coopmod::exports::fqmzt10a {

namespace {

using common::ConstField;
using common::Field;
namespace loan = layouts::loan_record;
namespace member = layouts::member_record;
namespace rating = layouts::rating_record;

constexpr std::string_view kLocalCurrencyCode = "000";
constexpr std::string_view kLocalCurrency = "PEN  ";
constexpr std::string_view kDollarCode = "001";
constexpr std::string_view kDollar = "USD  ";

void fill_columns(CreditContext& c, Field line) {
    const LineLayout& l = ed04_layout();
    const CreditAreas& a = c.areas;
    const ConstField snap = c.snapshot();
    put_member_number(snap, l.column(line, kCCcl));
    common::move_text(l.column(line, kCNcl), common::view(ConstField{a.name}));
    common::move_text(l.column(line, kCTid), std::string("    ") + a.document_digit);
    common::move_text(l.column(line, kCNid), common::view(ConstField{a.document_number}));
    put_credit_number(snap, l.column(line, kCCcr));
    const std::string_view currency = common::view(loan::kCurrencyCode.in(snap));
    if (currency == kLocalCurrencyCode)
        common::move_text(l.column(line, kCMon), kLocalCurrency);
    else if (currency == kDollarCode)
        common::move_text(l.column(line, kCMon), kDollar);
    edit_amount(common::packed::read_decimal(loan::kLoanAmount.in(snap), loan::kLoanAmount.scale),
                l.column(line, kCMorg));
    put_count_text(loan::kInstalmentCount.in(snap), l.column(line, kCNcpr));
    common::edit_full_date(loan::kDisbursementDate.in(snap), l.column(line, kCFot));
    common::edit_full_date(loan::kCancellationDate.in(snap), l.column(line, kCFcan));
    common::move_text(l.column(line, kCCal),
                      std::string("    ") + rating::kRatingLetter.in(a.rating.cfield())[0]);
}

}  // namespace

void reset_ed04(Field line) {
    const LineLayout& l = ed04_layout();
    l.put_separators(line);
    common::move_text(l.column(line, kCTid), "    0");
    common::move_text(l.column(line, kCNcpr), "     0");
    common::move_text(l.column(line, kCMcpa), "     0");
    for (Ed04 col : {kCMorg, kCMck, kCMct})
        common::move_text(l.column(line, col), kZeroAmountText);
    for (Ed04 col : {kCFot, kCFcan})
        common::move_text(l.column(line, col), kZeroDateText);
    common::move_text(l.column(line, kCCal), "    0");
    common::move_text(l.column(line, kCDaac), "     0");
    common::move_text(l.column(line, kCDak), "    0");
}

bool cancelled_credit(CreditContext& c) {
    if (common::view(loan::kMemberCode.in(ConstField{c.snapshot()})) !=
            common::view(member::kMemberCode.in(c.areas.member.cfield())) &&
        !look_up_member(c))
        return false;
    if (!look_up_document(c))
        return false;
    rating_step(c);
    // Of the provision link only the status counts here.
    if (!look_up_provision_link(c))
        return false;
    const Field line = c.run.files.bdc04.record();
    fill_columns(c, line);
    cancelled_instalments(c);
    c.run.track(c.run.files.bdc04.write(c.rt));
    return true;
}

}  // namespace coopmod::exports::fqmzt10a
