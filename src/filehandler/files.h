#pragma once
// Typed files for the export programs. An object holds one file's control block and record
// area, as the program's static data holds them, and passes every operation to EXTFH by name,
// so a test can stand in for the handler. Each operation answers the file status the handler
// left ("00" done, file_status.h), which the program copies or tests as its steps say; the
// program's own return code is not touched, as file operations are not calls of the program.
//
// Cancel: an export program closes the files it still has open before its static data goes,
// by calling close_if_open on each of them from its Program::on_cancel:
//
//     void on_cancel(runtime::Runtime& rt) override {
//         export_file_.close_if_open(rt);
//         work_file_.close_if_open(rt);
//     }

#include <array>
#include <string>
#include <string_view>

#include "common/text.h"
#include "filehandler/control_block.h"
#include "filehandler/file_status.h"
#include "runtime/runtime.h"

namespace coopmod::filehandler {

// What both kinds of file share: name, open, close, delete, the record area and the status.
class File {
  public:
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    // Puts a Windows file name into the name field (blank-padded), for the next open or delete.
    void assign(std::string_view windows_name);
    // Opens for input.
    FileStatus open_input(runtime::Runtime& rt);
    // Creates the file anew, empty, and opens it for output.
    FileStatus open_output(runtime::Runtime& rt);
    // Closes the file.
    FileStatus close(runtime::Runtime& rt);
    // Closes the file when it is open (a cancelled program's files); otherwise does nothing.
    void close_if_open(runtime::Runtime& rt);
    // Deletes the closed file (for an indexed file its data and index together).
    FileStatus remove(runtime::Runtime& rt);
    // Creates the named file, empty, when no file has that name yet, and leaves it closed;
    // "92" when one has. A name taken so is no other run's.
    FileStatus create_new(runtime::Runtime& rt);

    // True from a successful open to the close.
    bool is_open() const;
    // The status of the last operation.
    FileStatus status() const;
    // The record area: the record length, spaces at first.
    common::Field record() { return {record_.data(), record_.size()}; }
    // The record area, read only.
    common::ConstField record() const { return {record_.data(), record_.size()}; }

  protected:
    File(Organisation organisation, std::size_t record_length, std::size_t key_offset,
         std::size_t key_length);
    ~File() = default;
    // Calls EXTFH with one operation on this file.
    FileStatus perform(runtime::Runtime& rt, Operation op);

  private:
    std::array<char, kControlBlockSize> block_;
    std::string record_;
};

// A line-sequential file: export files and the snapshot work files.
class LineFile : public File {
  public:
    // A closed file of `record_length`-byte records.
    explicit LineFile(std::size_t record_length);

    // Writes the record area as one line.
    FileStatus write(runtime::Runtime& rt);
    // Moves `from` into the record area (cut or padded with spaces) and writes it.
    FileStatus write(runtime::Runtime& rt, common::ConstField from);
    // Reads the next line into the record area; "10" at the end.
    FileStatus read_next(runtime::Runtime& rt);
};

// An indexed work file with one primary key without duplicates.
class IndexedFile : public File {
  public:
    // A closed file of `record_length`-byte records keyed by their bytes [key_offset,
    // key_offset + key_length).
    IndexedFile(std::size_t record_length, std::size_t key_offset, std::size_t key_length);

    // Opens for input-output.
    FileStatus open_input_output(runtime::Runtime& rt);
    // Creates the file empty and leaves it open for input-output: open for output, close,
    // open for input-output. Answers the status of the first of them that fails, else "00".
    FileStatus create(runtime::Runtime& rt);

    // The key part of the record area.
    common::Field key();
    // Writes the record area; "22" when its key is in the file already.
    FileStatus write(runtime::Runtime& rt);
    // Moves `from` into the record area and writes it.
    FileStatus write(runtime::Runtime& rt, common::ConstField from);
    // Replaces the record whose key is the record area's with the record area; "23" when none.
    FileStatus rewrite(runtime::Runtime& rt);
    // Moves `key` into the key part and reads that record into the record area; "23" when none.
    FileStatus read_key(runtime::Runtime& rt, std::string_view key);
    // Moves `key` into the key part and positions before the first record whose key is not
    // less than it; "23" when there is none.
    FileStatus start(runtime::Runtime& rt, std::string_view key);
    // Reads the record after the position into the record area; "10" at the end.
    FileStatus read_next(runtime::Runtime& rt);

  private:
    std::size_t key_offset_;
    std::size_t key_length_;
};

}  // namespace coopmod::filehandler
