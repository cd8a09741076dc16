#pragma once
// FQMZT12A, savings deposits by member: the file "Detalle_Depositos_por_Socios.txt" in the
// export folder, a title line and one line per savings or term-deposit account of the
// cooperative with a balance, giving its holder, number, dates, term, rate and balance. Called
// with CONTEXT-AREA as its only argument.

#include "runtime/runtime.h"

namespace coopmod::exports {

// The program's name.
inline constexpr std::string_view kFqmzt12a = "FQMZT12A";

// Makes FQMZT12A callable by name.
void add_fqmzt12a(runtime::Runtime& rt);

}  // namespace coopmod::exports
