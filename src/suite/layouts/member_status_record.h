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
// The document types the member's status admits: 15 entries of 27 bytes, each the suite's
// document-type code (entry bytes 0-1) and the regulator's document-type digit (entry byte 22).
inline constexpr std::size_t kDocumentTypeEntries = 15;
inline constexpr std::size_t kDocumentTypeEntryLength = 27;
inline constexpr FieldSpec kDocumentTypeTable =
    text("document_type_table", 41, kDocumentTypeEntries* kDocumentTypeEntryLength);
inline constexpr FieldSpec kEntryDocumentType = text("entry_document_type", 0, 2);
inline constexpr FieldSpec kEntryRegulatorDigit = text("entry_regulator_digit", 22, 1);

inline constexpr std::array kFields{kCooperative, kStatusNumber, kStatusKey, kMemberStatus,
                                    kDocumentTypeTable};

// Length of the key area that every call of the status routine passes after the record.
inline constexpr std::array<std::size_t, 1> kRoutineKeyAreas{34};

// The member status record's table.
const RecordLayout& layout();

}  // namespace coopmod::suite::layouts::member_status_record
