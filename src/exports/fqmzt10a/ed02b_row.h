#pragma once
// The cancelled instalments file ED02-B of FQMZT10A: one row per instalment of a cancelled
// credit, with the amounts of its movements, and the ED04 columns MCPA_C, MCK_C and MCT_C
// gathered from its settling movements.

#include "common/text.h"
#include "exports/fqmzt10a/credit.h"

namespace coopmod::exports::fqmzt10a {

// Sets an ED02-B record to the values every credit starts from.
void reset_ed02b(common::Field line);

// Writes the ED02-B rows of the cancelled credit in hand, walking its instalments and their
// movements, and sets MCPA_C, MCK_C and MCT_C of its ED04 row.
void cancelled_instalments(CreditContext& c);

}  // namespace coopmod::exports::fqmzt10a
