#pragma once
// The credits file ED01 of FQMZT10A: the row of an active credit, written with its instalment
// rows, its catalog work-file entries and its additions to the two reconciliation work files.

#include "common/text.h"
#include "exports/fqmzt10a/credit.h"

namespace coopmod::exports::fqmzt10a {

// Sets an ED01 record to the values every credit starts from.
void reset_ed01(common::Field line);

// Builds and writes the ED01 row of the active credit in hand, its ED02-A rows and its
// work-file entries; the lookups have filled the record areas.
void build_ed01(CreditContext& c);

}  // namespace coopmod::exports::fqmzt10a
