/*
 * Builds the date, member code and small number columns of an export line, writing into storage
 * the caller provides. The date functions share one reordering step, after which a date is either
 * moved character by character or read as a number and edited through a picture. Member codes and
 * small numbers go through pictures compiled as constants.
 */
#include "common/export_forms.h"

#include <algorithm>
#include <array>
#include <stdexcept>

#include "common/display.h"

namespace coopmod::common {

namespace {

constexpr std::size_t kDateLength = 8;      // YYYYMMDD
constexpr std::size_t kFullDateWidth = 10;  // DD/MM/YYYY
constexpr EditPicture kMemberCodePicture = EditPicture::parse("BBBBZZZZZZZZ");
constexpr EditPicture kSmallNumberPicture = EditPicture::parse("ZZZ9");

// The date's characters reordered to DDMMYYYY.
std::array<char, kDateLength> day_first(ConstField yyyymmdd) {
    if (yyyymmdd.size() != kDateLength)
        throw std::invalid_argument("date field is not 8 bytes");
    const auto& d = yyyymmdd;
    return {d[6], d[7], d[4], d[5], d[0], d[1], d[2], d[3]};
}

}  // namespace

void edit_full_date(ConstField yyyymmdd, Field out) {
    if (out.size() != kFullDateWidth)
        throw std::invalid_argument("full date column is not 10 bytes");
    const auto d = day_first(yyyymmdd);
    const std::array<char, kFullDateWidth> text = {d[0], d[1], '/',  d[2], d[3],
                                                   '/',  d[4], d[5], d[6], d[7]};
    std::copy(text.begin(), text.end(), out.begin());
}

void edit_suppressed_date(const EditPicture& picture, ConstField yyyymmdd, Field out) {
    // Reading the eight digits as one number lets the picture blank the day's leading zero:
    // "20240305" becomes "05032024", then 5032024, which ZZ/ZZ/ZZZZ writes as " 5/03/2024".
    const auto d = day_first(yyyymmdd);
    picture.edit(static_cast<std::int64_t>(display::read_unsigned(ConstField(d.data(), d.size()))),
                 out);
}

void edit_member_code(ConstField member_code, Field out) {
    kMemberCodePicture.edit(static_cast<std::int64_t>(display::read_unsigned(member_code)), out);
}

void edit_small_number(std::int64_t value, Field out) {
    kSmallNumberPicture.edit(value, out);
}

void blank_leading_zeros(Field column) {
    // Testing i + 1 spares the last character, so "0000" becomes "   0", and an empty column is
    // left alone without size() - 1 wrapping around.
    for (std::size_t i = 0; i + 1 < column.size() && column[i] == '0'; ++i)
        column[i] = ' ';
}

}  // namespace coopmod::common
