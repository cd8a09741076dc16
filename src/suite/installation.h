#pragma once
// A new installation: the folders of its drive, the suite's file catalog with one entry per
// reporting table, and the usage log, so that the module's programs can be called on it.

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/runtime.h"

namespace coopmod::suite {

// One program's entry in the file catalog.
struct CatalogEntry {
    std::string_view table_name;  // the program's name, the catalog key
    std::string_view file_name;   // the table's file, a Windows name
    std::size_t record_length;
    std::int16_t page_size;
};

// The catalog of a new installation: the fourteen reporting tables, their files under
// "C:\kelu\datos\".
std::span<const CatalogEntry> initial_catalog();

// A step of the installation that failed, with what failed in its message.
class InstallationError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// What an installation run made; what was already there is left as it was.
struct InstallationReport {
    std::vector<std::string> created_files;  // Windows names of the files made
    std::size_t catalog_entries_added = 0;
};

// Makes the installation under the runtime's root: the folders of the catalog's files, of the
// suite data, "\kelu\sistemas\temp\" and "\kelu\exportar\"; the catalog file with an entry for
// each table and the usage log file. Run on an existing installation it adds what is missing and
// changes nothing it finds. The runtime must answer "_BTRV" and the record routines (SCONA02).
// Throws InstallationError naming the folder, file or entry that failed.
InstallationReport init_installation(runtime::Runtime& rt);

}  // namespace coopmod::suite
