#pragma once
// CONTEXT-AREA, the suite's common area: 250,542 bytes owned by the suite's menu and passed by
// reference to every program. Each accessor gives the field at its fixed offset as a span of the
// caller's storage; the codecs of display.h, binary.h and text.h read and write it.

#include <cstddef>
#include <vector>

#include "common/text.h"

namespace coopmod::common {

class ContextArea {
  public:
    static constexpr std::size_t kSize = 250542;

    // A view of the caller's common area; the span must be kSize bytes long.
    explicit ContextArea(Field bytes);

    // The whole area, as handed on to the routines the programs call.
    Field bytes() const { return bytes_; }

    // "0" and the caller's operation code, kept while the catalog is looked up (6 digits).
    Field saved_operation() const { return at(5, 6); }
    // The cooperative's code (4 characters).
    Field cooperative() const { return at(24, 4); }
    // The process date YYYYMMDD.
    Field process_date() const { return at(98, 8); }
    // The second date YYYYMMDD beside the process date.
    Field second_date() const { return at(106, 8); }
    // "1" or "2": how the table's file name is taken from the catalog.
    Field path_mode() const { return at(122, 1); }
    // The user's code (8 characters).
    Field user_code() const { return at(165, 8); }
    // Identification copied into the usage record (8 characters).
    Field log_ident() const { return at(181, 8); }
    // A block the export programs copy into their own data (88 bytes).
    Field saved_block() const { return at(216, 88); }
    // The name of the suite's calling program (15 characters).
    Field calling_program() const { return at(363, 15); }
    // Text copied into the usage record (100 characters).
    Field log_text() const { return at(378, 100); }
    // The name of the running process (80 characters).
    Field process_name() const { return at(999, 80); }
    // The installation's drive letter.
    Field drive() const { return at(1338, 1); }
    // The running program or option (35 characters).
    Field running_program() const { return at(1898, 35); }
    // The name of the local currency (20 characters).
    Field currency_name() const { return at(1974, 20); }
    // Ninth argument of every record-manager call (2-byte integer).
    Field rm_word() const { return at(2059, 2); }
    // Eighth argument of every record-manager call (15 bytes).
    Field rm_text() const { return at(2061, 15); }
    // Number of the message the suite's message routine shows (9 digits).
    Field message_number() const { return at(2104, 9); }
    // The suite's error flag: "0" no error.
    Field error_flag() const { return at(2122, 1); }
    // Length handed by value to CBL_TOUPPER (2-byte integer).
    Field upper_length() const { return at(2797, 2); }
    // Result byte of CBL_TOUPPER.
    Field upper_result() const { return at(2799, 1); }
    // "S" while the report of a failed catalog lookup is made, "N" after it.
    Field abort_report() const { return at(2881, 1); }
    // Owner buffer of the first family's tables (9 bytes).
    Field owner_1() const { return at(249175, 9); }
    // Owner buffer of the second family's tables (9 bytes).
    Field owner_2() const { return at(249202, 9); }
    // Identification that starts the usage record (18 bytes).
    Field log_head() const { return at(250459, 18); }
    // The caller's operation code, kept while the catalog is looked up (5 digits).
    Field save_operation() const { return at(250478, 5); }
    // The caller's key number, kept while the catalog is looked up (4 digits).
    Field save_key_number() const { return at(250483, 4); }
    // The caller's open mode, kept while the catalog is looked up (signed 3 digits).
    Field save_open_mode() const { return at(250487, 3); }
    // Text shown while SCONR01 runs: the running program and 17 spaces (52 characters).
    Field report_text() const { return at(250490, 52); }

  private:
    Field at(std::size_t offset, std::size_t width) const { return bytes_.subspan(offset, width); }

    Field bytes_;
};

// A common area of our own, for the command, the C entry points' callers and tests: all spaces.
class ContextBuffer {
  public:
    ContextBuffer();
    // The owned bytes as the area's view.
    ContextArea area() { return ContextArea{Field{bytes_.data(), bytes_.size()}}; }
    // The owned bytes as a field to pass to a program.
    Field bytes() { return Field{bytes_.data(), bytes_.size()}; }

  private:
    std::vector<char> bytes_;
};

}  // namespace coopmod::common
