#pragma once
// The suite's member status record (468 bytes), as OCLIA12 keeps it.

#include "suite/layouts/record_layout.h"

namespace coopmod::suite::layouts::member_status_record {

inline constexpr std::size_t kLength = 468;

inline constexpr FieldSpec kCooperative = digits("cooperative", 0, 4);
// The number the member record holds for its status record.
inline constexpr FieldSpec kStatusNumber = digits("status_number", 4, 5);
// Cooperative and status number: the primary key.
inline constexpr FieldSpec kStatusKey = group("status_key", kCooperative, kStatusNumber);
// "03" and "07" keep the member's loans out of the provision evaluation.
inline constexpr FieldSpec kMemberStatus = text("member_status", 39, 2);

inline constexpr std::array kFields{kCooperative, kStatusNumber, kStatusKey, kMemberStatus};

// Length of the key area that every call of the status routine passes after the record.
inline constexpr std::array<std::size_t, 1> kRoutineKeyAreas{34};

// The member status record's table.
const RecordLayout& layout();

}  // namespace coopmod::suite::layouts::member_status_record
