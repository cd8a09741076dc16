#pragma once
// The start of an export file: created anew in the export folder of the installation drive, its
// title line written, and its line area left blank with the separators in place, so that each
// detail line only fills its columns.

#include <string_view>

#include "common/context_area.h"
#include "exports/export_line.h"
#include "filehandler/files.h"
#include "runtime/runtime.h"

namespace coopmod::exports {

// Creates `file` anew as `file_name` in the export folder on CTX-DRIVE, writes the title line of
// `layout` and prepares the line area for the detail lines.
void create_export_file(runtime::Runtime& rt, filehandler::LineFile& file, const LineLayout& layout,
                        const common::ContextArea& ctx, std::string_view file_name);

}  // namespace coopmod::exports
