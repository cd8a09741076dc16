/*
 * Titles and detail lines share the file's one record area, so the order of the steps matters.
 */
#include "exports/export_file.h"

#include "exports/export_names.h"

namespace coopmod::exports {

void create_export_file(runtime::Runtime& rt, filehandler::LineFile& file, const LineLayout& layout,
                        const common::ContextArea& ctx, std::string_view file_name) {
    file.assign(export_name(ctx.drive()[0], file_name));
    file.open_output(rt);
    layout.put_titles(file.record());
    file.write(rt);
    // Comes after the write, because it wipes the titles.
    layout.put_separators(file.record());
}

}  // namespace coopmod::exports
