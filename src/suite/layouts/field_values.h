#pragma once
// Field values given as text, as the loader reads them and the demo generator makes them, put
// into a record through its layout after checking that they fit the field's kind and width.
//
//   text    single-byte characters, left-aligned and blank-padded; longer than the field: refused
//   digits  "0" to "9" only, right-aligned with leading zeros; more digits than the field: refused
//   date    "YYYYMMDD", a calendar date, or "00000000" for no date
//   packed  an amount such as "-1234.5" or "17": optional sign, digits, optional point and
//           decimals; more decimals than the field's scale or more integer digits than it holds:
//           refused; "-0" keeps its minus sign, since the suite's records hold minus zeros too
//   group   refused: a group is filled through the fields it covers

#include <string>
#include <string_view>

#include "common/text.h"
#include "suite/layouts/record_layout.h"

namespace coopmod::suite::layouts {

// Sets every field of a record to its empty value: spaces, zero digits, a zero date, packed
// zero; bytes no field covers become spaces.
void put_empty(const RecordLayout& layout, common::Field record);

// Puts a value into its field of a record; returns why it does not fit (nothing is written
// then), or an empty text when it was put.
std::string put_value(const FieldSpec& field, common::Field record, std::string_view value);

// The value of a field as text in the form put_value takes (text without its blank padding).
std::string value_text(const FieldSpec& field, common::ConstField record);

// True when a text is eight digits YYYYMMDD naming a day of the calendar (year 1 on).
bool is_calendar_date(std::string_view yyyymmdd);

}  // namespace coopmod::suite::layouts
