#pragma once
// The arguments the credit base export takes after the common area: its three dates and the
// seven fields it writes the leading characters of its file names into.

#include <array>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/runtime.h"

namespace coopmod::cli {

// The program that takes these arguments.
inline constexpr std::string_view kCreditBaseExport = "FQMZT10A";

struct CreditBaseArguments {
    // The month of the report date from its first day, instalments compared with the report date.
    explicit CreditBaseArguments(std::string_view report_date);
    // Given dates, YYYYMMDD each.
    CreditBaseArguments(std::string period_start, std::string report_date, std::string due_date);

    // Appends the ten arguments, the name fields filled with spaces.
    void append_to(std::vector<runtime::Arg>& args);
    // Prints one line per name field: the file it names and what the program left in it.
    void print_names(std::ostream& out) const;

    std::string period_start;
    std::string report_date;
    std::string due_date;
    std::array<std::string, 7> names;
};

}  // namespace coopmod::cli
