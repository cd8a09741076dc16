#pragma once
// The suite's accounting balance record (323 bytes), as FCONA03 keeps it: an account's opening
// amounts and its amounts of each of thirteen months, two per month.

#include "suite/layouts/record_layout.h"

namespace coopmod::suite::layouts::account_balance_record {

inline constexpr std::size_t kLength = 323;

inline constexpr FieldSpec kCooperative = digits("cooperative", 0, 4);
// The field between the cooperative and the account code; "000000" in a start key.
inline constexpr FieldSpec kPeriod = digits("period", 4, 6);
inline constexpr FieldSpec kAccountCode = text("account_code", 10, 30);
// The field after the account code; "0000000" in a start key.
inline constexpr FieldSpec kSubledger = digits("subledger", 40, 7);
// Bytes 0-46: the primary key.
inline constexpr FieldSpec kBalanceKey = group("balance_key", kCooperative, kSubledger);
inline constexpr FieldSpec kOpeningFirst = packed("opening_first", 55, 8, 2);
inline constexpr FieldSpec kOpeningSecond = packed("opening_second", 63, 8, 2);

// The thirteen month pairs: month i (1 to 13) holds a first and a second amount.
inline constexpr std::size_t kMonths = 13;
inline constexpr std::size_t kFirstMonthOffset = 95;
inline constexpr std::size_t kMonthStep = 16;
// The first amount of month i.
constexpr FieldSpec month_first(std::size_t month) {
    return packed("month_first", kFirstMonthOffset + kMonthStep * (month - 1), 8, 2);
}
// The second amount of month i.
constexpr FieldSpec month_second(std::size_t month) {
    return packed("month_second", kFirstMonthOffset + kMonthStep * (month - 1) + 8, 8, 2);
}

// A month field under its own name, for the loader's field names.
constexpr FieldSpec named(std::string_view name, FieldSpec field) {
    field.name = name;
    return field;
}

inline constexpr std::array kFields{
    kCooperative,
    kPeriod,
    kAccountCode,
    kSubledger,
    kBalanceKey,
    kOpeningFirst,
    kOpeningSecond,
    named("month_01_first", month_first(1)),
    named("month_01_second", month_second(1)),
    named("month_02_first", month_first(2)),
    named("month_02_second", month_second(2)),
    named("month_03_first", month_first(3)),
    named("month_03_second", month_second(3)),
    named("month_04_first", month_first(4)),
    named("month_04_second", month_second(4)),
    named("month_05_first", month_first(5)),
    named("month_05_second", month_second(5)),
    named("month_06_first", month_first(6)),
    named("month_06_second", month_second(6)),
    named("month_07_first", month_first(7)),
    named("month_07_second", month_second(7)),
    named("month_08_first", month_first(8)),
    named("month_08_second", month_second(8)),
    named("month_09_first", month_first(9)),
    named("month_09_second", month_second(9)),
    named("month_10_first", month_first(10)),
    named("month_10_second", month_second(10)),
    named("month_11_first", month_first(11)),
    named("month_11_second", month_second(11)),
    named("month_12_first", month_first(12)),
    named("month_12_second", month_second(12)),
    named("month_13_first", month_first(13)),
    named("month_13_second", month_second(13)),
};
static_assert(month_second(kMonths).end() == 303);

// Lengths of the key areas that every call of the routine passes after the record.
inline constexpr std::array<std::size_t, 4> kRoutineKeyAreas{47, 47, 47, 33};

// The balance record's table.
const RecordLayout& layout();

}  // namespace coopmod::suite::layouts::account_balance_record
