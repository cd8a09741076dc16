#pragma once
// The suite's credit provision record (694 bytes), as OCREA93 keeps it: for each credit, the
// key of its provision amounts.

#include "suite/layouts/record_layout.h"

namespace coopmod::suite::layouts::provision_link_record {

inline constexpr std::size_t kLength = 694;

inline constexpr FieldSpec kProvisionHead = text("provision_head", 0, 16);
inline constexpr FieldSpec kProvisionDate = date("provision_date", 16);
inline constexpr FieldSpec kProvisionTail = text("provision_tail", 24, 16);
// Head, date and tail: the primary key.
inline constexpr FieldSpec kProvisionKey = group("provision_key", kProvisionHead, kProvisionTail);
// The credit key: the first alternate key, whose value a read takes from the first key area.
inline constexpr FieldSpec kCreditKey = text("credit_key", 40, 28);
// The credit's provision classification letter, "A" to "E".
inline constexpr FieldSpec kClassification = text("classification", 78, 1);
// The provision of a credit in classification "C".
inline constexpr FieldSpec kDoubtfulProvision = packed("doubtful_provision", 79, 8, 2);
// Not zero while the credit's interest is suspended.
inline constexpr FieldSpec kSuspendedInterest = packed("suspended_interest", 602, 8, 2);

inline constexpr std::array kFields{kProvisionHead,     kProvisionDate,    kProvisionTail,
                                    kProvisionKey,      kCreditKey,        kClassification,
                                    kDoubtfulProvision, kSuspendedInterest};

// Lengths of the key areas that every call of the routine passes after the record; the first
// holds the credit key of a read by key number "0001".
inline constexpr std::array<std::size_t, 4> kRoutineKeyAreas{28, 36, 40, 40};

// The credit provision record's table.
const RecordLayout& layout();

}  // namespace coopmod::suite::layouts::provision_link_record
