#pragma once
// The provision annex reconciliation of FQMZT10A: the annex work file CC01MC-I, one record per
// credit type of the cooperative with a provision and an ED01 amount per risk classification,
// and the listing CC01MC written from it, five lines per credit type.

#include <array>

#include "exports/export_line.h"
#include "exports/fqmzt10a/run.h"
#include "exports/suite_access.h"
#include "runtime/runtime.h"
#include "suite/layouts/credit_type_record.h"

namespace coopmod::exports::fqmzt10a {

// The credit-type routine's record and key areas (static data).
struct AnnexAreas {
    AnnexAreas() { credit_type.fill(' '); }
    std::array<char, suite::layouts::credit_type_record::kLength> credit_type;
    UnsetKeyAreas credit_type_key_areas{suite::layouts::credit_type_record::kRoutineKeyAreas};
};

// The CC01MC line: credit type, classification, provision, ED01 amount, difference,
// observations.
const LineLayout& cc01mc_layout();

// Creates one CC01MC-I record with zero amounts per credit type of the cooperative.
void fill_annex_work(runtime::Runtime& rt, Fqmzt10aRun& run, AnnexAreas& areas);

// Writes five CC01MC lines per CC01MC-I record, in key order.
void write_annex_listing(runtime::Runtime& rt, Fqmzt10aRun& run);

}  // namespace coopmod::exports::fqmzt10a
