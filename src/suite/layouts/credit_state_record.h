#pragma once
// The suite's credit state record (607 bytes), as OCREA21 keeps it: the state of each credit
// in the suite's portfolio.

#include "suite/layouts/record_layout.h"

namespace coopmod::suite::layouts::credit_state_record {

inline constexpr std::size_t kLength = 607;

// Member code, product code and the promissory note's number: the primary key.
inline constexpr FieldSpec kCreditNumber = text("credit_number", 0, 28);
// The credit's state in the portfolio (two digits).
inline constexpr FieldSpec kStateCode = text("state_code", 60, 2);

inline constexpr std::array kFields{kCreditNumber, kStateCode};

// Lengths of the key areas that every call of the routine passes after the record.
inline constexpr std::array<std::size_t, 10> kRoutineKeyAreas{36, 36, 36, 36, 36,
                                                              38, 28, 46, 30, 28};

// The credit state record's table.
const RecordLayout& layout();

}  // namespace coopmod::suite::layouts::credit_state_record
