#pragma once
// The accounting side of the demo cooperative: its chart of accounts for the loan, provision
// and income accounts that the credit base export reconciles, their balances of the year, and
// the credit types of the provision annex. Fixed records, the same for every seed and size.

#include <array>
#include <functional>
#include <string_view>

namespace coopmod::demo {

// The routines whose records the accounting side makes.
inline constexpr std::array<std::string_view, 3> kDemoAccountRoutines{"FCONA01", "FCONA03",
                                                                      "OCREA473"};

// Hands the accounting records of a cooperative to `sink`, with the name of their routine.
void demo_accounting_records(
    std::string_view coop,
    const std::function<void(std::string_view routine, std::string_view record)>& sink);

}  // namespace coopmod::demo
