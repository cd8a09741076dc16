#pragma once
// A work file's name of its own for each run: the name carries the time of day, and the run
// takes it by creating the file new; while a file of that name exists (another run's, started
// in the same hundredth of a second), the time in the name is moved on one hundredth and the
// next name tried. So two runs at once never share a work file, whoever started them.

#include <functional>
#include <string>
#include <string_view>

#include "filehandler/files.h"
#include "runtime/runtime.h"

namespace coopmod::exports {

// Builds a work file's name from a time of day HHMMSSCC.
using WorkNameAt = std::function<std::string(std::string_view time)>;

// Takes the first name, from `time` on, that no file has: creates it empty through `file`,
// which is left closed holding the name, and answers the name. When the create fails for
// another reason than a name in use, answers that name and leaves the failure to the open.
std::string reserve_work_name(runtime::Runtime& rt, filehandler::File& file, std::string_view time,
                              const WorkNameAt& name_at);

// The time of day HHMMSSCC one hundredth of a second later; after 23595999 comes 00000000.
std::string next_hundredth(std::string_view time);

}  // namespace coopmod::exports
