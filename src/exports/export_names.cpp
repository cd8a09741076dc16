/*
 * Joins drive, folder and file name into one string and moves it into a field, so the returned
 * names are exactly `width` characters long.
 */
#include "exports/export_names.h"

namespace coopmod::exports {

void put_name(common::Field name_field, char drive, std::string_view folder,
              std::string_view file) {
    std::string full;
    full.reserve(2 + folder.size() + file.size());
    full += drive;
    full += ':';
    full += folder;
    full += file;
    common::move_text(name_field, full);
}

namespace {

std::string name_in(char drive, std::string_view folder, std::string_view file, std::size_t width) {
    // Has its full width before put_name() runs, which fills the existing bytes and cannot
    // lengthen the string.
    std::string field(width, ' ');
    put_name(common::Field{field.data(), field.size()}, drive, folder, file);
    return field;
}

}  // namespace

std::string export_name(char drive, std::string_view file, std::size_t width) {
    return name_in(drive, kExportFolder, file, width);
}

std::string temp_name(char drive, std::string_view file, std::size_t width) {
    return name_in(drive, kTempFolder, file, width);
}

}  // namespace coopmod::exports
