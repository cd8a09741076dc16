#pragma once
// The snapshot of FQMZT10A's run: the cooperative's loans of the report period that the suite
// does not exclude, copied unchanged from the loan routine into the snapshot work file, which
// the per-credit loop then reads instead of the live loans.

#include <array>

#include "exports/fqmzt10a/run.h"
#include "exports/suite_access.h"
#include "runtime/runtime.h"
#include "suite/layouts/loan_exclusion_record.h"
#include "suite/layouts/loan_record.h"

namespace coopmod::exports::fqmzt10a {

// The loan routine's key areas and the exclusion routine's record area (static data).
struct SnapshotAreas {
    SnapshotAreas() { exclusion.fill(' '); }
    UnsetKeyAreas loan_key_areas{suite::layouts::loan_record::kRoutineKeyAreas};
    std::array<char, suite::layouts::loan_exclusion_record::kLength> exclusion;
};

// Writes the kept loans to the open snapshot work file, in the loan routine's order. Reads the
// loans through `run.snapshot`. Ends quietly at the first failed call or foreign record.
void extract_snapshot(runtime::Runtime& rt, Fqmzt10aRun& run, SnapshotAreas& areas);

}  // namespace coopmod::exports::fqmzt10a
