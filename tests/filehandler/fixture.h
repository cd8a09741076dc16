#pragma once
// A runtime over a fresh installation folder with the file handler and the record manager.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <random>
#include <string>

#include "filehandler/file_handler.h"
#include "filehandler/file_status.h"
#include "recman/btrv_routine.h"
#include "runtime/runtime.h"

namespace coopmod::filehandler {

// Shows a file status in a failed expectation.
inline void PrintTo(const FileStatus& s, std::ostream* os) {
    *os << '"' << s.text() << '"';
}

namespace testing {

struct Installation : ::testing::Test {
    std::filesystem::path root = std::filesystem::temp_directory_path() /
                                 ("coopmod-fh-" + std::to_string(std::random_device{}()));
    std::unique_ptr<runtime::Runtime> rt;

    void SetUp() override {
        std::filesystem::create_directories(root / "C" / "kelu" / "exportar");
        std::filesystem::create_directories(root / "C" / "kelu" / "sistemas" / "temp");
        rt = std::make_unique<runtime::Runtime>(runtime::PathMapper{root});
        add_file_handler(*rt);
        recman::add_record_manager(*rt);
    }
    void TearDown() override {
        rt.reset();
        std::filesystem::remove_all(root);
    }

    // The host path of a file of the export folder.
    std::filesystem::path exported(const std::string& name) const {
        return root / "C" / "kelu" / "exportar" / name;
    }
    // The host path of a file of the work-file folder.
    std::filesystem::path work(const std::string& name) const {
        return root / "C" / "kelu" / "sistemas" / "temp" / name;
    }
    // The bytes of a file.
    static std::string bytes_of(const std::filesystem::path& p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // Writes a file's bytes.
    static void write_bytes(const std::filesystem::path& p, const std::string& bytes) {
        std::ofstream(p, std::ios::binary) << bytes;
    }
};

}  // namespace testing
}  // namespace coopmod::filehandler
