/*
 * Holds the storage for the credit base export's dates and name fields. A caller constructs the
 * object, appends its arguments after the common area, runs the program, and can then print the
 * names it left.
 */
#include "cli/credit_base_arguments.h"

#include <ostream>
#include <utility>

namespace coopmod::cli {

namespace {

constexpr std::string_view kFirstDayOfMonth = "01";
constexpr std::size_t kYearMonthWidth = 6;
// The files the name fields are for, and the width of each field.
constexpr std::array<std::string_view, 7> kNamedFiles{"BDC01", "BDC02-A", "BDC02-B", "BDC03",
                                                      "BDC04", "CC01BC",  "CC01MC"};
constexpr std::array<std::size_t, 7> kNameWidths{34, 35, 35, 34, 34, 35, 35};

}  // namespace

// Cuts the date to year and month and adds day 01: 20240131 gives a period start of 20240101.
CreditBaseArguments::CreditBaseArguments(std::string_view date)
    : CreditBaseArguments(
          std::string(date.substr(0, kYearMonthWidth)) + std::string(kFirstDayOfMonth),
          std::string(date), std::string(date)) {}

CreditBaseArguments::CreditBaseArguments(std::string start, std::string report, std::string due)
    : period_start(std::move(start)), report_date(std::move(report)), due_date(std::move(due)) {
    // The fields need their full width before the call, since the program writes into existing
    // storage.
    for (std::size_t i = 0; i < names.size(); ++i)
        names[i].assign(kNameWidths[i], ' ');
}

// The arguments refer to this object's strings, so it must outlive the call.
void CreditBaseArguments::append_to(std::vector<runtime::Arg>& args) {
    args.emplace_back(period_start);
    args.emplace_back(report_date);
    args.emplace_back(due_date);
    for (std::string& n : names)
        args.emplace_back(n);
}

void CreditBaseArguments::print_names(std::ostream& out) const {
    for (std::size_t i = 0; i < names.size(); ++i)
        out << kCreditBaseExport << " name of " << kNamedFiles[i] << ": \"" << names[i] << "\"\n";
}

}  // namespace coopmod::cli
