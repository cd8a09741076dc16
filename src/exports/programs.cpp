#include "exports/programs.h"

#include "exports/fqmzt10a/program.h"
#include "exports/fqmzt11a/program.h"
#include "exports/fqmzt12a.h"
#include "exports/fqmzt13a.h"

namespace coopmod::exports {

void add_programs(runtime::Runtime& rt) {
    add_fqmzt10a(rt);
    add_fqmzt11a(rt);
    add_fqmzt12a(rt);
    add_fqmzt13a(rt);
}

}  // namespace coopmod::exports
