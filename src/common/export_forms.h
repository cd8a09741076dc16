#pragma once
// The column forms the export files share: amounts, dates, member codes and small numbers, each
// written into a fixed-width column of an export line.

#include <cstdint>

#include "common/edit_picture.h"
#include "common/text.h"

namespace coopmod::common {

// Amounts of FQMZT10A's files: no sign, no thousands separators, the units digit always written.
inline constexpr EditPicture kAmountPicture = EditPicture::parse("ZZZZZZZZZZZZ9.99");
// Signed amounts of FQMZT10A's listings (balances and their differences).
inline constexpr EditPicture kSignedAmountPicture = EditPicture::parse("------------9.99");
// Signed amounts with thousands separators of FQMZT11A, FQMZT12A and FQMZT13A.
inline constexpr EditPicture kGroupedSignedAmountPicture =
    EditPicture::parse("-,---,---,---,--9.99");
// Dates of FQMZT12A and FQMZT13A, day first (FQMZT11A puts B positions before the same form).
inline constexpr EditPicture kDatePicture = EditPicture::parse("ZZ/ZZ/ZZZZ");

// Writes a YYYYMMDD date as DD/MM/YYYY with every character moved as it is (FQMZT10A's dates).
void edit_full_date(ConstField yyyymmdd, Field out);

// Writes a YYYYMMDD date day first through a Z date picture: the day's leading zero and a zero
// date become spaces (the dates of FQMZT11A, FQMZT12A and FQMZT13A).
void edit_suppressed_date(const EditPicture& picture, ConstField yyyymmdd, Field out);

// Writes a member code as four spaces and its last eight digits, leading zeros as spaces.
void edit_member_code(ConstField member_code, Field out);

// Writes a count in four positions, leading zeros as spaces and the last digit always written.
void edit_small_number(std::int64_t value, Field out);

// Turns the leading "0" characters of a column into spaces, keeping its last character.
void blank_leading_zeros(Field column);

}  // namespace coopmod::common
