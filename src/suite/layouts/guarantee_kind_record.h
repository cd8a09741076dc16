#pragma once
// The suite's guarantee sub-table record (140 bytes), as OCLIA08 keeps it: the sub-type and
// class of each guarantee type and code.

#include "suite/layouts/record_layout.h"

namespace coopmod::suite::layouts::guarantee_kind_record {

inline constexpr std::size_t kLength = 140;

inline constexpr FieldSpec kCooperative = digits("cooperative", 0, 4);
inline constexpr FieldSpec kGuaranteeType = text("guarantee_type", 4, 2);
inline constexpr FieldSpec kGuaranteeCode = text("guarantee_code", 6, 3);
// Cooperative, type and code: the primary key.
inline constexpr FieldSpec kKindKey = group("kind_key", kCooperative, kGuaranteeCode);
// "01" self-liquidating, "02" slow to realise, "03" other.
inline constexpr FieldSpec kSubtype = text("subtype", 34, 2);
// "004" to "017" and "099", the supervisor's guarantee classes.
inline constexpr FieldSpec kGuaranteeClass = text("guarantee_class", 36, 3);

inline constexpr std::array kFields{kCooperative, kGuaranteeType, kGuaranteeCode,
                                    kKindKey,     kSubtype,       kGuaranteeClass};

// Length of the key area that every call of the sub-table routine passes after the record.
inline constexpr std::array<std::size_t, 1> kRoutineKeyAreas{29};

// The guarantee sub-table record's table.
const RecordLayout& layout();

}  // namespace coopmod::suite::layouts::guarantee_kind_record
