#pragma once
// FQMZT11A, loan-provision evaluation: the file "Evaluacion_Exigencias_Provisiones_Creditos.txt"
// in the export folder, a title line and one line per loan in force of the cooperative, with
// the member, the loan's conditions, its instalments in arrears, the member's classification,
// the provisions and the loan's first guarantee. The loans are first selected into the work
// file "Ocrea38.Dat" and evaluated from there. Called with CONTEXT-AREA as its only argument.

#include "runtime/runtime.h"

namespace coopmod::exports {

// The program's name.
inline constexpr std::string_view kFqmzt11a = "FQMZT11A";

// Makes FQMZT11A callable by name.
void add_fqmzt11a(runtime::Runtime& rt);

}  // namespace coopmod::exports
