#include "abi/system.h"

#include <cstdlib>

#include "exports/programs.h"
#include "filehandler/file_handler.h"
#include "recman/btrv_routine.h"
#include "runtime/services.h"
#include "suite/stand_ins.h"
#include "table_access/programs.h"

namespace coopmod {

std::filesystem::path default_root() {
    const char* env = std::getenv("COOPMOD_ROOT");
    // A variable that is set but empty counts as unset, so the relative default folder applies.
    return (env != nullptr && *env != '\0') ? std::filesystem::path(env)
                                            : std::filesystem::path("coopmod-root");
}

std::unique_ptr<runtime::Runtime> make_runtime(const std::filesystem::path& root) {
    auto rt = std::make_unique<runtime::Runtime>(runtime::PathMapper{root});
    runtime::add_services(*rt);
    recman::add_record_manager(*rt);
    table_access::add_programs(*rt);
    suite::add_stand_ins(*rt);
    filehandler::add_file_handler(*rt);
    exports::add_programs(*rt);
    return rt;
}

}  // namespace coopmod
