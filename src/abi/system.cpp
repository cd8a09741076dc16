#include "abi/system.h"

#include <cstdlib>

#include "runtime/services.h"

namespace coopmod {

std::filesystem::path default_root() {
    const char* env = std::getenv("COOPMOD_ROOT");
    return (env != nullptr && *env != '\0') ? std::filesystem::path(env)
                                            : std::filesystem::path("coopmod-root");
}

std::unique_ptr<runtime::Runtime> make_runtime(const std::filesystem::path& root) {
    auto rt = std::make_unique<runtime::Runtime>(runtime::PathMapper{root});
    runtime::add_services(*rt);
    return rt;
}

}  // namespace coopmod
