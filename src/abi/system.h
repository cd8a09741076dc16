#pragma once
// The whole module wired together: a runtime on an installation with every program of the
// module, the record manager, the file handler and the suite's stand-ins callable by name.

#include <filesystem>
#include <memory>

#include "runtime/runtime.h"

namespace coopmod {

// The installation folder used when none is given: COOPMOD_ROOT, else "./coopmod-root".
std::filesystem::path default_root();

// A runtime over the installation at `root` with everything registered.
std::unique_ptr<runtime::Runtime> make_runtime(const std::filesystem::path& root);

}  // namespace coopmod
