#pragma once
// Adds records to a record routine's keyed file inside one transaction of the record manager's
// file: how the loader and the demo generator fill the suite's data, so that a load is whole
// or absent and a large installation is written at the speed of a single transaction.

#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <string_view>

#include "recman/record_file.h"
#include "recman/status.h"
#include "runtime/paths.h"
#include "suite/record_routine.h"

namespace coopmod::loader {

class RoutineFileWriter {
  public:
    // Opens the routine's file of the installation, making it and its folder when missing, and
    // begins a transaction; error() says why when it cannot.
    RoutineFileWriter(const runtime::PathMapper& paths, const suite::RoutineConfig& config);
    // Drops what was added and not committed.
    ~RoutineFileWriter();
    RoutineFileWriter(const RoutineFileWriter&) = delete;
    RoutineFileWriter& operator=(const RoutineFileWriter&) = delete;

    // True when records can be added.
    bool ok() const { return error_.empty(); }
    // True when the file held no record before this writer's inserts.
    bool was_empty() const { return was_empty_; }
    // Why the file could not be opened, made or written.
    const std::string& error() const { return error_; }

    // Adds one record of the routine's record length: recman::kDuplicateKey when a unique key
    // of the file already holds one of its values.
    recman::Status insert(std::string_view record);
    // The number of the first unique key whose value in `record` the file already holds, or
    // -1 (to name the key of a refused insert).
    int taken_key(std::string_view record);
    // How many records of the file, this writer's own included, are these very bytes: what
    // lets a load that was stopped be run again.
    std::size_t count_same(std::string_view record);
    // Keeps what was added.
    recman::Status commit();
    // Drops what was added, and the file itself when this writer made it.
    void rollback();

  private:
    const suite::RoutineConfig& config_;
    std::filesystem::path path_;
    recman::RecordFile file_;
    bool made_file_ = false;
    // True when the file held no record when this writer opened it.
    bool was_empty_ = false;
    bool in_transaction_ = false;
    std::string error_;
    // New records get versions drawn at random, as the record manager gives its inserts, so
    // that a version read before a delete never matches a record that reuses its row.
    std::mt19937_64 versions_;
};

}  // namespace coopmod::loader
