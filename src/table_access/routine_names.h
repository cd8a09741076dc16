#pragma once
// The names by which the table access programs and their creation routines call the routines
// they share.

#include <string_view>

#include "recman/btrv_routine.h"

namespace coopmod::table_access {

// The record manager.
inline constexpr std::string_view kRecordManager = recman::kBtrvName;
// The report of a failed record-manager operation.
inline constexpr std::string_view kReport = "SCONR31";
// The two routines every call's usage record is handed to, in this order.
inline constexpr std::string_view kUsageView = "Sconr974";
inline constexpr std::string_view kUsageLog = "Smena04";

}  // namespace coopmod::table_access
