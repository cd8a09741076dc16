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

// The provision of each classification "A" to "E" (class 0 to 4), in four parts (0 to 3) at
// byte 144 + 64 x class + 16 x part, packed like the other amounts.
inline constexpr FieldSpec kClassAPart1 = packed("class_a_part_1", 144, 8, 2);
inline constexpr FieldSpec kClassAPart2 = packed("class_a_part_2", 160, 8, 2);
inline constexpr FieldSpec kClassAPart3 = packed("class_a_part_3", 176, 8, 2);
inline constexpr FieldSpec kClassAPart4 = packed("class_a_part_4", 192, 8, 2);
inline constexpr FieldSpec kClassBPart1 = packed("class_b_part_1", 208, 8, 2);
inline constexpr FieldSpec kClassBPart2 = packed("class_b_part_2", 224, 8, 2);
inline constexpr FieldSpec kClassBPart3 = packed("class_b_part_3", 240, 8, 2);
inline constexpr FieldSpec kClassBPart4 = packed("class_b_part_4", 256, 8, 2);
inline constexpr FieldSpec kClassCPart1 = packed("class_c_part_1", 272, 8, 2);
inline constexpr FieldSpec kClassCPart2 = packed("class_c_part_2", 288, 8, 2);
inline constexpr FieldSpec kClassCPart3 = packed("class_c_part_3", 304, 8, 2);
inline constexpr FieldSpec kClassCPart4 = packed("class_c_part_4", 320, 8, 2);
inline constexpr FieldSpec kClassDPart1 = packed("class_d_part_1", 336, 8, 2);
inline constexpr FieldSpec kClassDPart2 = packed("class_d_part_2", 352, 8, 2);
inline constexpr FieldSpec kClassDPart3 = packed("class_d_part_3", 368, 8, 2);
inline constexpr FieldSpec kClassDPart4 = packed("class_d_part_4", 384, 8, 2);
inline constexpr FieldSpec kClassEPart1 = packed("class_e_part_1", 400, 8, 2);
inline constexpr FieldSpec kClassEPart2 = packed("class_e_part_2", 416, 8, 2);
inline constexpr FieldSpec kClassEPart3 = packed("class_e_part_3", 432, 8, 2);
inline constexpr FieldSpec kClassEPart4 = packed("class_e_part_4", 448, 8, 2);
inline constexpr std::array kClassProvisionParts{
    kClassAPart1, kClassAPart2, kClassAPart3, kClassAPart4, kClassBPart1,
    kClassBPart2, kClassBPart3, kClassBPart4, kClassCPart1, kClassCPart2,
    kClassCPart3, kClassCPart4, kClassDPart1, kClassDPart2, kClassDPart3,
    kClassDPart4, kClassEPart1, kClassEPart2, kClassEPart3, kClassEPart4};
inline constexpr std::size_t kPartsPerClass = 4;
// Part `part` of the provision of classification `classification`.
constexpr FieldSpec class_provision_part(std::size_t classification, std::size_t part) {
    return kClassProvisionParts[classification * kPartsPerClass + part];
}

inline constexpr std::array kFields{
    kProvisionHead, kProvisionDate, kProvisionTail,     kProvisionKey, kRequired1,
    kRequired2,     kRequired3,     kRequired4,         kConstituted1, kConstituted2,
    kConstituted3,  kConstituted4,  kSurplus1,          kSurplus2,     kSurplus3,
    kSurplus4,      kInterest,      kSuspendedInterest, kClassAPart1,  kClassAPart2,
    kClassAPart3,   kClassAPart4,   kClassBPart1,       kClassBPart2,  kClassBPart3,
    kClassBPart4,   kClassCPart1,   kClassCPart2,       kClassCPart3,  kClassCPart4,
    kClassDPart1,   kClassDPart2,   kClassDPart3,       kClassDPart4,  kClassEPart1,
    kClassEPart2,   kClassEPart3,   kClassEPart4,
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
