#pragma once
// The suite's record routines of this installation: one entry per routine name, naming its
// record layout, key areas, keys and file, each answered by the generic keyed routine over its
// file in the suite data folder. What the programs can call by name, the loader can load.

#include <span>
#include <string>
#include <string_view>

#include "runtime/runtime.h"
#include "suite/record_routine.h"

namespace coopmod::suite {

// The folder of the suite's keyed data files.
inline constexpr std::string_view kSuiteDataFolder = "C:\\kelu\\datos\\suite\\";

// The Windows name of a routine's data file: the suite data folder, the name, ".DAT".
std::string suite_data_file(std::string_view routine_name);

// Every configured routine, the file catalog and the usage log first.
std::span<const RoutineConfig> routine_table();

// The configuration of a routine, found by name in any letter case; nullptr when none.
const RoutineConfig* find_routine_config(std::string_view name);

// Makes every routine of the table callable by name.
void add_record_routines(runtime::Runtime& rt);

}  // namespace coopmod::suite
