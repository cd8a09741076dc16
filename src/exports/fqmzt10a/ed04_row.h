#pragma once
// The cancelled credits file ED04 of FQMZT10A: the row of a credit cancelled within the period,
// written after its cancelled-instalment rows.

#include "common/text.h"
#include "exports/fqmzt10a/credit.h"

namespace coopmod::exports::fqmzt10a {

// Sets an ED04 record to the values every credit starts from.
void reset_ed04(common::Field line);

// The branch of a cancelled credit: its member, document and rating, its ED02-B rows and its
// ED04 row. False when the run goes to its end.
bool cancelled_credit(CreditContext& c);

}  // namespace coopmod::exports::fqmzt10a
