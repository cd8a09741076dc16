#pragma once
// FQMZT13A, member roster with contribution balances: the file
// "Padron_Socios_con_Aportaciones.txt" in the export folder, a title line and, for each active
// member of the cooperative in name order, one line per contribution account with a balance,
// or one line with a zero balance when the member has none. Called with CONTEXT-AREA as its
// only argument.

#include "runtime/runtime.h"

namespace coopmod::exports {

// The program's name.
inline constexpr std::string_view kFqmzt13a = "FQMZT13A";

// Makes FQMZT13A callable by name.
void add_fqmzt13a(runtime::Runtime& rt);

}  // namespace coopmod::exports
