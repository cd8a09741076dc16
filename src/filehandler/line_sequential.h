#pragma once
// Line-sequential files: one record a line, the record written up to its last byte that is not
// a space and followed by CR LF; a line read back is padded with spaces to the record length.
//
// Work files carry packed-decimal bytes, so every byte value must come back as written. The
// four bytes a line reader could take for something else than data, NUL, LF, CR and Ctrl-Z (the
// end of a text file for older readers), are written as NUL followed by the byte with its bit
// 0x40 flipped ("@", "J", "M", "Z"); NUL is that escape itself. Every other byte is written as
// it is, so a record of plain text (tabs and letters above 127 included) is written unchanged,
// and a file holds LF only at the ends of its lines. A reader also takes a line ended by LF
// alone, and a last line without an end.
//
// A file opened for output is written under a temporary name in its own folder and takes its
// name only when it is closed, in one rename: whoever reads the name finds the earlier file or
// the new one, whole, never a file being written; a run killed while writing leaves the earlier
// file; of two runs writing one name at once, the one that closes last is the one that stands.
// The temporary name is "." + name + "." + process id + "-" + a number + ".tmp", and its writer
// holds a lock on it; the next open for output of the same name removes the temporaries of
// processes that are gone.

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/text.h"

namespace coopmod::filehandler {

// Appends the line form of a record (escaped, without its trailing spaces, ended by CR LF).
void encode_line(std::string_view record, std::string& out);

// Decodes the content of one line (its end removed) into a record, padded with spaces; false
// when the line holds more bytes than the record, which then holds the first of them.
bool decode_line(std::string_view line, common::Field record);

// True when `file` (a name without its folder) is the temporary name of a file being written
// under a temporary name, or left by a writer that was killed.
bool is_temporary_name(std::string_view file);

// The name of the file that `entry`, a temporary name of a file this process is writing,
// takes when it is closed; empty when `entry` is no temporary name of this process's.
std::string_view own_temporary_target(std::string_view entry);

// Creates an empty file under a name that no file has yet and closes it; the file status ("00",
// "92" when a file has that name).
std::string_view create_new_file(const std::filesystem::path& path);

// One open line-sequential file on the host.
class LineSequentialFile {
  public:
    // Opens for reading; `status` receives the file status ("00", "35" missing, ...).
    static std::unique_ptr<LineSequentialFile> open_input(const std::filesystem::path& path,
                                                          std::string_view& status);
    // Creates anew, empty, for writing, under a temporary name until the close; `status`
    // receives the file status.
    static std::unique_ptr<LineSequentialFile> open_output(const std::filesystem::path& path,
                                                           std::string_view& status);
    // Closes the file when it is still open (an output file then takes its name).
    ~LineSequentialFile();
    LineSequentialFile(const LineSequentialFile&) = delete;
    LineSequentialFile& operator=(const LineSequentialFile&) = delete;

    // Writes one record as a line.
    std::string_view write(common::ConstField record);
    // Reads the next line into the record.
    std::string_view read_next(common::Field record);
    // Closes the file, writing out what is buffered. An output file written whole takes its
    // name; one whose writing failed is dropped, and the earlier file of that name stays.
    std::string_view close();

  private:
    explicit LineSequentialFile(std::FILE* file) : file_(file) {}
    // Fills the read buffer; false at the end of the file or on a read error.
    bool refill();

    std::FILE* file_;
    std::filesystem::path name_;       // output: the name the close gives the file
    std::filesystem::path temporary_;  // output: the name it is written under
    std::string line_;                 // the line being written or read
    std::vector<char> buffer_;         // bytes read ahead
    std::size_t next_ = 0;             // first unread byte of buffer_
    bool ended_ = false;               // the end of the file was reported
    bool failed_ = false;              // a read or write failed
};

}  // namespace coopmod::filehandler
