#pragma once
// Indexed work files: fixed-length records under one primary key without duplicates, stored
// through the keyed record manager, which is called by name ("_BTRV") like any other routine.
// The record manager keeps a file's records and its index in one file under the file's name,
// so the data and index parts of a work file are both that one file.
//
// The file position is kept here as a key, not as the record manager's current record, so that
// writes and rewrites between two reads next leave the sequence where it was: read next asks
// for the first key after the last one read, or, right after a start, for the first key not
// less than the one the start found.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "common/text.h"
#include "runtime/runtime.h"

namespace coopmod::filehandler {

// Where the records of an indexed file keep their key.
struct KeyLayout {
    std::size_t record_length;
    std::size_t key_offset;
    std::size_t key_length;
};

// One open indexed file.
class RecordManagerFile {
  public:
    // Creates the file anew, empty (replacing one of the same name), and opens it; `status`
    // receives the file status.
    static std::unique_ptr<RecordManagerFile> create(runtime::Runtime& rt, std::string_view name,
                                                     KeyLayout layout, std::string_view& status);
    // Opens an existing file; "35" when it does not exist.
    static std::unique_ptr<RecordManagerFile> open(runtime::Runtime& rt, std::string_view name,
                                                   KeyLayout layout, std::string_view& status);

    // Adds a record; "22" when its key is in the file already.
    std::string_view write(runtime::Runtime& rt, common::ConstField record);
    // Replaces the record with the same key; "23" when there is none.
    std::string_view rewrite(runtime::Runtime& rt, common::ConstField record);
    // Reads the record whose key is the one in `record`; "23" when there is none.
    std::string_view read_key(runtime::Runtime& rt, common::Field record);
    // Positions before the first record whose key is not less than the one in `record`.
    std::string_view start(runtime::Runtime& rt, common::ConstField record);
    // Reads the record that follows the position; "10" after the last.
    std::string_view read_next(runtime::Runtime& rt, common::Field record);
    // Closes the file.
    std::string_view close(runtime::Runtime& rt);

  private:
    // Where the next read next continues.
    enum class Position {
        First,     // after open: the first record
        NotLess,   // after a start: the first key not less than position_key_
        After,     // after a read: the first key greater than position_key_
        Undefined  // after the end, or a failed start or read by key
    };

    RecordManagerFile(std::string_view name, KeyLayout layout);
    // One call of the record manager; returns its status. The key number is the primary key's,
    // 0, which for a create also means that a file of the same name is replaced; for an open it
    // is the open mode.
    std::int16_t call(runtime::Runtime& rt, std::int16_t operation, common::Field data,
                      common::Field key, std::int16_t key_number = 0);
    // The key part of a record.
    std::string_view key_of(common::ConstField record) const;

    KeyLayout layout_;
    std::string name_;  // the name field, handed to open, close and create
    std::array<char, 128> position_block_;
    std::array<char, 15> rm_text_;  // the record manager's text and word arguments:
    std::array<char, 2> rm_word_;   // spaces, as no value of them is declared
    std::string record_;            // record read, before it goes to the caller
    std::string key_;               // key buffer of a call
    std::string position_key_;
    Position position_ = Position::First;
};

}  // namespace coopmod::filehandler
