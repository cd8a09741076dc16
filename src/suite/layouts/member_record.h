#pragma once
// The suite's member record (894 bytes), as the member routine OCLIA01 keeps it.

#include "suite/layouts/record_layout.h"

namespace coopmod::suite::layouts::member_record {

inline constexpr std::size_t kLength = 894;

inline constexpr FieldSpec kCooperative = digits("cooperative", 0, 4);
inline constexpr FieldSpec kMemberNumber = digits("member_number", 4, 8);
// The member code: cooperative and member number; the primary key.
inline constexpr FieldSpec kMemberCode = group("member_code", kCooperative, kMemberNumber);
// The cooperative again, first part of the name key.
inline constexpr FieldSpec kNameCooperative = digits("name_cooperative", 12, 4);
inline constexpr FieldSpec kName = text("name", 16, 35);
// Cooperative and name: the first alternate key, the order of the member roster.
inline constexpr FieldSpec kNameKey = group("name_key", kNameCooperative, kName);
// The three parts of the full name (surnames and given names).
inline constexpr FieldSpec kNamePart1 = text("name_part_1", 51, 40);
inline constexpr FieldSpec kNamePart2 = text("name_part_2", 91, 40);
inline constexpr FieldSpec kNamePart3 = text("name_part_3", 171, 40);
inline constexpr FieldSpec kStreet = text("street", 211, 40);
// Number, block ("Mz"), lot ("Lt") and interior of the address.
inline constexpr FieldSpec kHouseNumber = text("house_number", 283, 5);
inline constexpr FieldSpec kBlock = text("block", 288, 5);
inline constexpr FieldSpec kLot = text("lot", 293, 5);
inline constexpr FieldSpec kInterior = text("interior", 298, 5);
// The four levels of the member's location (department, province, district, town), "0000"
// for a level not set.
inline constexpr FieldSpec kLocationLevel1 = digits("location_level_1", 307, 4);
inline constexpr FieldSpec kLocationLevel2 = digits("location_level_2", 311, 4);
inline constexpr FieldSpec kLocationLevel3 = digits("location_level_3", 315, 4);
inline constexpr FieldSpec kLocationLevel4 = digits("location_level_4", 319, 4);
inline constexpr FieldSpec kAdmissionDate = date("admission_date", 323);
// "00000000" while the member has not withdrawn; only such members are listed in the roster.
// Eight digits rather than a date: the suite also keeps other markers there.
inline constexpr FieldSpec kWithdrawalDate = digits("withdrawal_date", 384, 8);
inline constexpr FieldSpec kDocumentCooperative = digits("document_cooperative", 392, 4);
inline constexpr FieldSpec kDocumentType = text("document_type", 396, 2);
inline constexpr FieldSpec kDocumentNumber = text("document_number", 398, 18);
// Cooperative, document type and number of the first document (key number "0004").
inline constexpr FieldSpec kDocumentKey =
    group("document_key", kDocumentCooperative, kDocumentNumber);
inline constexpr FieldSpec kSecondDocumentCooperative =
    digits("second_document_cooperative", 416, 4);
inline constexpr FieldSpec kSecondDocumentType = text("second_document_type", 420, 2);
inline constexpr FieldSpec kSecondDocumentNumber = text("second_document_number", 422, 18);
// The same for the second document (key number "0005").
inline constexpr FieldSpec kSecondDocumentKey =
    group("second_document_key", kSecondDocumentCooperative, kSecondDocumentNumber);
// The number of the member's status record (OCLIA12).
inline constexpr FieldSpec kStatusNumber = digits("status_number", 460, 5);
// "N" for a member the roster lists.
inline constexpr FieldSpec kInactiveFlag = text("inactive_flag", 479, 1);
// The member's economic activity code (OCLIA07).
inline constexpr FieldSpec kActivityCode = text("activity_code", 592, 7);

inline constexpr std::array kFields{
    kCooperative,
    kMemberNumber,
    kMemberCode,
    kNameCooperative,
    kName,
    kNameKey,
    kAdmissionDate,
    kWithdrawalDate,
    kDocumentCooperative,
    kDocumentType,
    kDocumentNumber,
    kDocumentKey,
    kSecondDocumentCooperative,
    kSecondDocumentType,
    kSecondDocumentNumber,
    kSecondDocumentKey,
    kStatusNumber,
    kInactiveFlag,
    kNamePart1,
    kNamePart2,
    kNamePart3,
    kStreet,
    kHouseNumber,
    kBlock,
    kLot,
    kInterior,
    kLocationLevel1,
    kLocationLevel2,
    kLocationLevel3,
    kLocationLevel4,
    kActivityCode,
};

// Lengths of the key areas that every call of the member routine passes after the record.
inline constexpr std::array<std::size_t, 12> kRoutineKeyAreas{15, 30, 92, 52, 52, 132,
                                                              22, 22, 22, 22, 11, 49};

// The member record's table.
const RecordLayout& layout();

}  // namespace coopmod::suite::layouts::member_record
