#pragma once
// FQMZT10A, the credit base export: in one run, the credits file ED01, the instalments files
// ED02-A and ED02-B, the guarantees file ED03 (its title line), the cancelled credits file
// ED04, the reconciliation listings CC01BC and CC01MC and the code catalogs CIIU, OFICINAS and
// SECTORISTAS of the report month, in the export folder. Called with CONTEXT-AREA, the period
// start date, the report date, the instalments' comparison date and seven fields that receive
// the leading characters of the names of ED01 to ED04, CC01BC and CC01MC.

#include <string_view>

#include "runtime/runtime.h"

namespace coopmod::exports {

// The program's name.
inline constexpr std::string_view kFqmzt10a = "FQMZT10A";

// Makes FQMZT10A callable by name.
void add_fqmzt10a(runtime::Runtime& rt);

}  // namespace coopmod::exports
