#pragma once
// Names of the export programs' files: the installation drive, ":", the folder and the file name,
// in a name field of fixed length padded with blanks. The runtime maps such a name to the
// installation's folders and drops the padding.

#include <cstddef>
#include <string>
#include <string_view>

#include "common/text.h"

namespace coopmod::exports {

// The folder of every export file.
inline constexpr std::string_view kExportFolder = "\\kelu\\exportar\\";
// The folder of the export programs' work files.
inline constexpr std::string_view kTempFolder = "\\kelu\\sistemas\\temp\\";
// Width of the name field of the fixed names of FQMZT11A, FQMZT12A and FQMZT13A.
inline constexpr std::size_t kFixedNameWidth = 80;

// Fills a name field with the drive letter, ":", the folder and the file name, blank-padded
// (cut when the field is shorter).
void put_name(common::Field name_field, char drive, std::string_view folder, std::string_view file);

// The name of an export file in a field of `width` characters.
std::string export_name(char drive, std::string_view file, std::size_t width = kFixedNameWidth);

// The name of a work file in a field of `width` characters.
std::string temp_name(char drive, std::string_view file, std::size_t width = kFixedNameWidth);

}  // namespace coopmod::exports
