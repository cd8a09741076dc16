#pragma once
// The suite's module libraries that the table access programs load by name: the system library
// before each catalog lookup, and the fixed list of module libraries before the first family
// creates a table's file, so that every routine the creation may reach is callable. The loads
// return addresses that nobody uses.

#include <array>
#include <string_view>

namespace coopmod::table_access {

// The suite's system library, which holds the catalog routines.
inline constexpr std::string_view kSystemLibrary = "SCON";

// The number of module libraries loaded before a first-family creation.
inline constexpr std::size_t kModuleLibraryCount = 53;

// The module libraries, in the order in which they are loaded.
extern const std::array<std::string_view, kModuleLibraryCount> kModuleLibraries;

// The runtime's database-access module, loaded once by each file-creation routine.
inline constexpr std::string_view kDatabaseAccessModule = "odbcrw32";

}  // namespace coopmod::table_access
