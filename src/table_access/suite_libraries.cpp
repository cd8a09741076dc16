#include "table_access/suite_libraries.h"

namespace coopmod::table_access {

// One library per area of the suite: operations (members, loans, savings, contributions, cash,
// ...), finance and accounting, and the system's own services.
const std::array<std::string_view, kModuleLibraryCount> kModuleLibraries = {
    "OCLI", "OCRE", "OAHO", "OAPO", "OCAJ", "OTES", "OINV", "ODPF", "OGAR", "OCOB", "OCAR",
    "OPRO", "OSEG", "OTAR", "OREM", "OCHE", "OBAN", "OSOC", "OEDU", "OCAP", "OREC", "OINT",
    "OMOR", "OCAS", "OREF", "OCAL", "OLIQ", "OTRA", "FCON", "FPRE", "FACT", "FNOM", "FPER",
    "FCOM", "FPRV", "FCXC", "FCXP", "FBIE", "FIMP", "FFAC", "FDOC", "FAUD", "FEST", "FCIE",
    "FHIS", "SMEN", "SPAR", "SSEG", "SUTI", "SREP", "SSUP", "SSER", "SDOC",
};

}  // namespace coopmod::table_access
