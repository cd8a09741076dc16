/*
 * Owns a uniquely named folder under the system's temporary directory for as long as the object
 * lives.
 */
#pragma once
// A fresh installation folder for one test, removed at its end.

#include <cstdlib>
#include <filesystem>
#include <string>

namespace coopmod::suite::testing {

class TempRoot {
  public:
    TempRoot() {
        // mkdtemp overwrites the six X's in this buffer with the name it made.
        std::string pattern =
            (std::filesystem::temp_directory_path() / "coopmod-suite-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~TempRoot() {
        // The error code keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempRoot(const TempRoot&) = delete;
    TempRoot& operator=(const TempRoot&) = delete;

    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

}  // namespace coopmod::suite::testing
