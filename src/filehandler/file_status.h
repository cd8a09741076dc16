#pragma once
// The two-character file statuses the file handler leaves in a file's control block after every
// operation. The first character is the class: "0" done, "1" end of file, "2" key condition,
// "3" the file itself failed, "4" the operation does not fit the file's state, "9" a request the
// handler could not carry out.

#include <array>
#include <string_view>

namespace coopmod::filehandler {

namespace file_status {
inline constexpr std::string_view kDone = "00";
// A line longer than the record: the record holds the line's first bytes.
inline constexpr std::string_view kRecordTooLong = "04";
// Read next found no further record.
inline constexpr std::string_view kAtEnd = "10";
// Write of a key the indexed file already holds; the record in the file stays as it was.
inline constexpr std::string_view kDuplicateKey = "22";
// Read by key, rewrite or start found no record for the key.
inline constexpr std::string_view kNotFound = "23";
// The host or the record manager failed to read or write the file.
inline constexpr std::string_view kIoError = "30";
// The name field is blank or names no file of the installation.
inline constexpr std::string_view kInvalidName = "31";
// Open for input or input-output of a file that does not exist, or delete of one.
inline constexpr std::string_view kFileMissing = "35";
// An open mode the file's organisation does not have, or one the host refuses (permissions).
inline constexpr std::string_view kModeNotAllowed = "37";
// The file on disk does not fit the control block (not an indexed file, other record length).
inline constexpr std::string_view kAttributeConflict = "39";
// Open or delete of a file that is open.
inline constexpr std::string_view kAlreadyOpen = "41";
// Close of a file that is not open.
inline constexpr std::string_view kNotOpen = "42";
// Read next after the end of file or after a failed start or read by key.
inline constexpr std::string_view kNoNextRecord = "46";
// Read or start on a file not open for input or input-output.
inline constexpr std::string_view kNotOpenForReading = "47";
// Write on a file not open for output or input-output.
inline constexpr std::string_view kNotOpenForWriting = "48";
// Rewrite on a file not open for input-output.
inline constexpr std::string_view kNotOpenForRewrite = "49";
// A call the handler cannot carry out as given: an unknown operation, a control block that
// describes no file, a record area shorter than the record, or an operation the file's
// organisation does not have.
inline constexpr std::string_view kInvalidRequest = "90";
// The record manager answered a status the handler has no meaning for, or is not there.
inline constexpr std::string_view kRecordManagerFailure = "91";
// Create new of a name that a file already has; that file stays as it is.
inline constexpr std::string_view kNameInUse = "92";
}  // namespace file_status

// A file status as a value, for the programs that copy it into a status field of their own.
class FileStatus {
  public:
    // The status held in the first two bytes of `text`.
    explicit FileStatus(std::string_view text) : code_{text[0], text[1]} {}

    // The two characters.
    std::string_view text() const { return {code_.data(), code_.size()}; }
    // The class of the status (its first character).
    char first() const { return code_[0]; }
    // True for "00".
    bool ok() const { return text() == file_status::kDone; }

    // Compares with a status text such as "00".
    friend bool operator==(const FileStatus& a, std::string_view b) { return a.text() == b; }

  private:
    std::array<char, 2> code_;
};

}  // namespace coopmod::filehandler
