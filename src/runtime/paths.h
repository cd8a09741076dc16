#pragma once
// Windows paths of the module ("D:\kelu\exportar\...") mapped to the installation's folders:
// the drive letter picks a folder under the root (<root>/D), "\" and "/" separate folders, the
// blank padding of a fixed-width name field is dropped. A path without a drive letter lies on
// the default drive. Each name part is kept inside its folder: the names "." and "..", and the
// bytes that the host would read as something other than part of a name (":", control bytes,
// "%", bytes above 127), are written as "%XX", so no text taken from outside input can lead
// out of the folder the program meant. Letter case is kept but does not tell files apart, as on
// the suite's own machines. A mapper is used by one thread at a time, as the runtime holding it.

#include <filesystem>
#include <optional>
#include <string_view>

#include "runtime/folder_spellings.h"

namespace coopmod::runtime {

class PathMapper {
  public:
    // Paths under `root`, with `default_drive` for paths that name no drive.
    explicit PathMapper(std::filesystem::path root = ".", char default_drive = 'C');

    // The installation's folder.
    const std::filesystem::path& root() const { return root_; }

    // The host path of a Windows path; nothing for a blank path or one that names no file.
    std::optional<std::filesystem::path> map(std::string_view windows_path) const;

    // The folder of one drive letter.
    std::filesystem::path drive_folder(char letter) const;

  private:
    std::filesystem::path root_;
    char default_drive_;
    // Kept across calls: a module run opens its files in a few folders many times over.
    mutable FolderSpellings spellings_;
};

}  // namespace coopmod::runtime
