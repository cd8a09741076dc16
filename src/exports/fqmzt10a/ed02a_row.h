#pragma once
// The instalments file ED02-A of FQMZT10A: one row per row of an active credit's instalment
// table, and the ED01 columns FVEP, DAK, DAKR and DAPR worked out on the way.

#include "common/text.h"
#include "exports/fqmzt10a/credit.h"

namespace coopmod::exports::fqmzt10a {

// Sets an ED02-A record to the values every credit starts from.
void reset_ed02a(common::Field line);

// Writes the ED02-A rows of the active credit in hand from its instalment table, in row order,
// and sets FVEP, DAK, DAKR and DAPR of its ED01 row.
void instalment_rows(CreditContext& c);

// The suite's day count: the days from the first date to the second.
std::int64_t day_count(CreditContext& c, common::ConstField from, common::ConstField to);

}  // namespace coopmod::exports::fqmzt10a
