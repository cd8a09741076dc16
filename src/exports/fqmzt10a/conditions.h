#pragma once
// The credit condition steps of FQMZT10A's per-credit step: the member's rating digit, the
// refinancing, overdue-capital, judicial-collection and interest columns of ED01 with their
// accounts, the adding of the interest receivable to the account reconciliation, and the two
// text steps of the member block (the space squeeze and the document-type search).

#include <cstddef>

#include "common/text.h"
#include "exports/fqmzt10a/credit.h"
#include "exports/rating_digit.h"

namespace coopmod::exports::fqmzt10a {

// Copies `source` into `target` (cleared to spaces) keeping of each run of spaces only its last
// one and dropping trailing spaces, looking at source characters 1 to `limit` only; `source`
// must be longer than `limit`.
void squeeze(common::ConstField source, std::size_t limit, common::Field target);

// Looks the member's first, then second document type up in the document-type table of the
// member status record: the first entry matching either gives the regulator's digit and the
// document number of that document. No match leaves both as they are.
void search_document_type(common::ConstField member, common::ConstField member_status, char& digit,
                          common::Field document_number);

// The rating step: leaves the member's rating digit in byte 20 of the rating record area, from
// the rating on the report date (an active credit) or from the last rating on or before the
// cancellation date (a cancelled credit).
void rating_step(CreditContext& c);

// The refinancing step: sets the refinanced flag, keeping the refinanced product in hand.
void refinancing_step(CreditContext& c);

// Clears the overdue record area to zeros for the key and spaces after it, so that it holds no
// overdue-capital account: done for every credit, as the interest step reads it.
void reset_overdue(CreditContext& c);

// The overdue-capital step (credits with overdue capital): KVE and CCCVE, or KVI and CCCVI.
void overdue_step(CreditContext& c, common::Field line);

// The judicial-collection step: KVI, CCCVI, KJU and CCJU of a credit in judicial collection.
void judicial_step(CreditContext& c, common::Field line);

// The interest step: SIN and CCIN, or SIS and CCSIS.
void interest_step(CreditContext& c, common::Field line);

// Adds the credit's interest receivable (signed) to its sub-account, then its account group in
// the account work file.
void accumulate_receivable(CreditContext& c);

}  // namespace coopmod::exports::fqmzt10a
