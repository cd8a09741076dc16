#pragma once
// The suite's credit movement record (267 bytes), as OCREA58 keeps it: one payment or other
// movement on an instalment of a credit.

#include "suite/layouts/record_layout.h"

namespace coopmod::suite::layouts::movement_record {

inline constexpr std::size_t kLength = 267;

inline constexpr FieldSpec kCreditKey = text("credit_key", 0, 28);
inline constexpr FieldSpec kMovementDate = date("movement_date", 28);
// "08" a settling payment, "12" another payment.
inline constexpr FieldSpec kMovementType = text("movement_type", 39, 2);
// Due date of the instalment the movement belongs to.
inline constexpr FieldSpec kDueDate = date("due_date", 66);
// The code of the payment's origin; "009989" is a settlement of its own form.
inline constexpr FieldSpec kChannelCode = text("channel_code", 74, 6);
// "0" for a movement that does not count.
inline constexpr FieldSpec kActiveFlag = text("active_flag", 83, 1);
// Fifteen amounts P0 to P14 by component, Pk at byte 117 + 8k.
inline constexpr FieldSpec kComponent0 = packed("component_0", 117, 8, 2);
inline constexpr FieldSpec kComponent1 = packed("component_1", 125, 8, 2);
inline constexpr FieldSpec kComponent2 = packed("component_2", 133, 8, 2);
inline constexpr FieldSpec kComponent3 = packed("component_3", 141, 8, 2);
inline constexpr FieldSpec kComponent4 = packed("component_4", 149, 8, 2);
inline constexpr FieldSpec kComponent5 = packed("component_5", 157, 8, 2);
inline constexpr FieldSpec kComponent6 = packed("component_6", 165, 8, 2);
inline constexpr FieldSpec kComponent7 = packed("component_7", 173, 8, 2);
inline constexpr FieldSpec kComponent8 = packed("component_8", 181, 8, 2);
inline constexpr FieldSpec kComponent9 = packed("component_9", 189, 8, 2);
inline constexpr FieldSpec kComponent10 = packed("component_10", 197, 8, 2);
inline constexpr FieldSpec kComponent11 = packed("component_11", 205, 8, 2);
inline constexpr FieldSpec kComponent12 = packed("component_12", 213, 8, 2);
inline constexpr FieldSpec kComponent13 = packed("component_13", 221, 8, 2);
inline constexpr FieldSpec kComponent14 = packed("component_14", 229, 8, 2);
// The kind of settlement; "3" is one of its own form.
inline constexpr FieldSpec kSettlementKind = text("settlement_kind", 245, 1);
inline constexpr std::array kComponents{kComponent0,  kComponent1,  kComponent2,  kComponent3,
                                        kComponent4,  kComponent5,  kComponent6,  kComponent7,
                                        kComponent8,  kComponent9,  kComponent10, kComponent11,
                                        kComponent12, kComponent13, kComponent14};
inline constexpr std::size_t kComponentCount = kComponents.size();
// Component k of the movement.
constexpr FieldSpec component(std::size_t k) {
    return kComponents[k];
}

inline constexpr std::array kFields{
    kCreditKey,      kMovementDate, kMovementType, kDueDate,    kChannelCode, kActiveFlag,
    kSettlementKind, kComponent0,   kComponent1,   kComponent2, kComponent3,  kComponent4,
    kComponent5,     kComponent6,   kComponent7,   kComponent8, kComponent9,  kComponent10,
    kComponent11,    kComponent12,  kComponent13,  kComponent14};

// Lengths of the key areas that every call of the routine passes after the record.
inline constexpr std::array<std::size_t, 8> kRoutineKeyAreas{56, 56, 83, 38, 88, 42, 83, 56};

// The movement record's table.
const RecordLayout& layout();

}  // namespace coopmod::suite::layouts::movement_record
