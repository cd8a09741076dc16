#pragma once
// The suite's provision amounts record (694 bytes), as OCREA147 keeps it: a credit's provision
// required, constituted, its surplus or shortfall and its interest, as of a date.

#include "suite/layouts/record_layout.h"

namespace coopmod::suite::layouts::provision_record {

inline constexpr std::size_t kLength = 694;

inline constexpr FieldSpec kProvisionHead = text("provision_head", 0, 16);
inline constexpr FieldSpec kProvisionDate = date("provision_date", 16);
inline constexpr FieldSpec kProvisionTail = text("provision_tail", 24, 16);
// Head, date and tail: the primary key.
inline constexpr FieldSpec kProvisionKey = group("provision_key", kProvisionHead, kProvisionTail);
// Four parts each of the provision required, the provision constituted and the surplus or
// shortfall, then the interest and the suspended interest.
inline constexpr FieldSpec kRequired1 = packed("required_1", 498, 8, 2);
inline constexpr FieldSpec kRequired2 = packed("required_2", 506, 8, 2);
inline constexpr FieldSpec kRequired3 = packed("required_3", 514, 8, 2);
inline constexpr FieldSpec kRequired4 = packed("required_4", 522, 8, 2);
inline constexpr FieldSpec kConstituted1 = packed("constituted_1", 530, 8, 2);
inline constexpr FieldSpec kConstituted2 = packed("constituted_2", 538, 8, 2);
inline constexpr FieldSpec kConstituted3 = packed("constituted_3", 546, 8, 2);
inline constexpr FieldSpec kConstituted4 = packed("constituted_4", 554, 8, 2);
inline constexpr FieldSpec kSurplus1 = packed("surplus_1", 562, 8, 2);
inline constexpr FieldSpec kSurplus2 = packed("surplus_2", 570, 8, 2);
inline constexpr FieldSpec kSurplus3 = packed("surplus_3", 578, 8, 2);
inline constexpr FieldSpec kSurplus4 = packed("surplus_4", 586, 8, 2);
inline constexpr FieldSpec kInterest = packed("interest", 594, 8, 2);
inline constexpr FieldSpec kSuspendedInterest = packed("suspended_interest", 602, 8, 2);

inline constexpr std::array kFields{
    kProvisionHead, kProvisionDate, kProvisionTail,     kProvisionKey, kRequired1,
    kRequired2,     kRequired3,     kRequired4,         kConstituted1, kConstituted2,
    kConstituted3,  kConstituted4,  kSurplus1,          kSurplus2,     kSurplus3,
    kSurplus4,      kInterest,      kSuspendedInterest,
};

// The amount fields, in record order.
inline constexpr std::array kAmounts{kRequired1,    kRequired2,        kRequired3,    kRequired4,
                                     kConstituted1, kConstituted2,     kConstituted3, kConstituted4,
                                     kSurplus1,     kSurplus2,         kSurplus3,     kSurplus4,
                                     kInterest,     kSuspendedInterest};

// Lengths of the key areas that every call of the routine passes after the record.
inline constexpr std::array<std::size_t, 2> kRoutineKeyAreas{43, 35};

// The provision amounts record's table.
const RecordLayout& layout();

}  // namespace coopmod::suite::layouts::provision_record
