#pragma once
// The code catalogs of FQMZT10A: the activity codes (CIIU), offices (OFICINAS) and loan
// officers (SECTORISTAS) that the run's credits use, each listed once from its work file, in
// code order, without a title line.

#include "exports/export_line.h"
#include "exports/fqmzt10a/run.h"
#include "runtime/runtime.h"

namespace coopmod::exports::fqmzt10a {

// The CIIU line: activity code (10) and description (80).
const LineLayout& ciiu_layout();
// The OFICINAS line: office code (8, edited) and name (30).
const LineLayout& oficinas_layout();
// The SECTORISTAS line: officer code (10) and name (40).
const LineLayout& sectoristas_layout();

// Writes the three catalogs from their work files, CIIU, OFICINAS and SECTORISTAS in order.
void write_catalogs(runtime::Runtime& rt, Fqmzt10aRun& run);

}  // namespace coopmod::exports::fqmzt10a
