#pragma once
// The suite's instalment record (187 bytes), as OCREA48 keeps it: one record per instalment of
// a credit's schedule.

#include "suite/layouts/record_layout.h"

namespace coopmod::suite::layouts::instalment_record {

inline constexpr std::size_t kLength = 187;

inline constexpr FieldSpec kCreditKey = text("credit_key", 0, 28);
inline constexpr FieldSpec kInstalmentNumber = digits("instalment_number", 28, 7);
inline constexpr FieldSpec kDueDate = date("due_date", 35);
// Credit key, instalment number and due date: the primary key, the schedule's order.
inline constexpr FieldSpec kInstalmentKey = group("instalment_key", kCreditKey, kDueDate);
// "1" for an instalment still unpaid.
inline constexpr FieldSpec kState = text("state", 51, 1);
inline constexpr FieldSpec kInstalmentAmount = packed("instalment_amount", 62, 8, 2);

inline constexpr std::array kFields{kCreditKey, kInstalmentNumber, kDueDate, kInstalmentKey,
                                    kState,     kInstalmentAmount};

// Lengths of the key areas that every call of the instalment routine passes after the record.
inline constexpr std::array<std::size_t, 3> kRoutineKeyAreas{43, 44, 44};

// The instalment record's table.
const RecordLayout& layout();

}  // namespace coopmod::suite::layouts::instalment_record
