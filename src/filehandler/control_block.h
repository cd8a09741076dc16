#pragma once
// The file control block: one per file, owned by the calling program (in its static data), and
// the operation codes of EXTFH.
//
// A call of EXTFH takes three arguments by reference:
//   1. operation: 2-byte native integer, one of `Operation` below;
//   2. the file control block, kControlBlockSize (96) bytes:
//
//      offset width  field                                                  set by
//      0      2      file status, two characters ("00" done, file_status.h)  handler, every call
//      2      1      organisation: "L" line sequential, "I" indexed          caller
//      3      1      open mode: " " closed, "I" input, "O" output,           handler (open, close)
//                    "U" input-output
//      4      2      record length in bytes, 2-byte native integer           caller
//      6      2      key offset in the record, from 0, 2-byte (indexed)      caller
//      8      2      key length in bytes, 2-byte (indexed)                   caller
//      10     4      handle of the open file, 4-byte native integer          handler (open, close)
//      14     2      unused
//      16     80     file name, Windows form ("C:\kelu\exportar\X.txt"),     caller
//                    blank-padded (a NUL also ends it)
//
//   3. the record area: at least the record length; read by write and rewrite, filled by read
//      next and read by key, its key part read by read by key, rewrite and start. Open, close,
//      create new and delete need no record area.
//
// Organisation, lengths, key and name are taken at open (and the name at delete); changing
// them while the file is open changes nothing. The handle refers to the handler's table of open
// files; a value that names no open file counts as closed, so a block whose bytes start out as
// spaces is a closed file.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "common/text.h"

namespace coopmod::filehandler {

inline constexpr std::size_t kControlBlockSize = 96;

// Offsets and widths of the control block's fields.
namespace fcb {
inline constexpr std::size_t kStatus = 0;
inline constexpr std::size_t kStatusWidth = 2;
inline constexpr std::size_t kOrganisation = 2;
inline constexpr std::size_t kOpenMode = 3;
inline constexpr std::size_t kRecordLength = 4;
inline constexpr std::size_t kKeyOffset = 6;
inline constexpr std::size_t kKeyLength = 8;
inline constexpr std::size_t kHandle = 10;
inline constexpr std::size_t kName = 16;
inline constexpr std::size_t kNameWidth = 80;
}  // namespace fcb

enum class Organisation : char { LineSequential = 'L', Indexed = 'I' };

enum class OpenMode : char { Closed = ' ', Input = 'I', Output = 'O', InputOutput = 'U' };

enum Operation : std::int16_t {
    kOpenInput = 1,
    kOpenOutput = 2,  // creates the file anew, empty, replacing one of the same name
    kOpenInputOutput = 3,
    kClose = 4,
    kWrite = 5,
    kRewrite = 6,  // indexed: replaces the record with the record area's key
    kReadNext = 7,
    kReadKey = 8,      // indexed: the record with the record area's key
    kStart = 9,        // indexed: positions at the first key not less than the record area's key
    kDeleteFile = 10,  // removes the closed file named in the block
    kCreateNew = 11,   // creates the file named in the block, empty and closed, when no file
                       // has that name yet: a name taken this way is no one else's
};

// A typed view of a control block in the caller's storage.
class ControlBlock {
  public:
    // A view of `bytes`, which must hold at least kControlBlockSize bytes.
    explicit ControlBlock(common::Field bytes) : bytes_(bytes) {}

    // Sets up a closed file's block: spaces, then organisation, record length and key.
    static void init(common::Field bytes, Organisation organisation, std::size_t record_length,
                     std::size_t key_offset = 0, std::size_t key_length = 0);

    // The organisation byte as the caller set it.
    char organisation() const { return bytes_[fcb::kOrganisation]; }
    // The open mode byte.
    OpenMode open_mode() const { return static_cast<OpenMode>(bytes_[fcb::kOpenMode]); }
    // Sets the open mode byte.
    void set_open_mode(OpenMode mode) { bytes_[fcb::kOpenMode] = static_cast<char>(mode); }
    // The record length as the caller set it (negative values read as 0).
    std::size_t record_length() const;
    // The key offset as the caller set it.
    std::size_t key_offset() const;
    // The key length as the caller set it.
    std::size_t key_length() const;
    // The handle slot.
    std::int32_t handle() const;
    // Sets the handle slot.
    void set_handle(std::int32_t handle);
    // The name field, padding included.
    std::string_view name() const;
    // Puts a name into the name field, blank-padded.
    void set_name(std::string_view name);
    // The file status.
    std::string_view status() const;
    // Sets the file status.
    void set_status(std::string_view status);

  private:
    common::Field bytes_;
};

}  // namespace coopmod::filehandler
