#include "suite/layouts/field_values.h"

#include <algorithm>

#include "common/decimal.h"
#include "common/display.h"
#include "common/packed.h"

namespace coopmod::suite::layouts {

namespace {

constexpr unsigned char kMinusSign = 0x0D;

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

bool all_digits(std::string_view s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), is_digit);
}

std::string quoted(std::string_view s) {
    return std::string("\"").append(s).append("\"");
}

bool leap(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

// Needs the eight digits that put_date has already checked, which keeps std::stoi from throwing.
// Year 0000 is refused; 20000229 passes while 19000229 fails, since 1900 divides by 100 but not by
// 400.
bool calendar_date(std::string_view d) {
    const int year = std::stoi(std::string(d.substr(0, 4)));
    const int month = std::stoi(std::string(d.substr(4, 2)));
    const int day = std::stoi(std::string(d.substr(6, 2)));
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (year < 1 || month < 1 || month > 12 || day < 1)
        return false;
    const int last = kDays[month - 1] + (month == 2 && leap(year) ? 1 : 0);
    return day <= last;
}

std::string put_text(const FieldSpec& f, common::Field field, std::string_view value) {
    for (char c : value) {
        // Plain char may be signed: without the cast, bytes from 0x80 up could compare as negative
        // and be refused as control characters.
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F)
            return "holds a control character";
    }
    if (value.size() > f.width)
        return "is " + std::to_string(value.size()) + " characters long, wider than its " +
               std::to_string(f.width);
    common::move_text(field, value);
    return {};
}

std::string put_digits(const FieldSpec& f, common::Field field, std::string_view value) {
    if (!all_digits(value))
        return quoted(value) + " is not made of digits only";
    if (value.size() > f.width)
        return quoted(value) + " has more digits than its " + std::to_string(f.width);
    // The width check above keeps the copy's start inside the field: "604" in four bytes becomes
    // "0604".
    std::fill(field.begin(), field.end(), '0');
    std::copy(value.begin(), value.end(), field.end() - static_cast<std::ptrdiff_t>(value.size()));
    return {};
}

std::string put_date(common::Field field, std::string_view value) {
    if (value.size() != 8 || !all_digits(value))
        return quoted(value) + " is not a date YYYYMMDD";
    if (value != "00000000" && !calendar_date(value))
        return quoted(value) + " is not a calendar date";
    std::copy(value.begin(), value.end(), field.begin());
    return {};
}

std::string put_packed(const FieldSpec& f, common::Field field, std::string_view value) {
    std::string_view rest = value;
    bool negative = false;
    if (!rest.empty() && (rest.front() == '-' || rest.front() == '+')) {
        negative = rest.front() == '-';
        rest.remove_prefix(1);
    }
    const std::size_t point = rest.find('.');
    std::string_view whole = rest.substr(0, point);
    const std::string_view decimals =
        point == std::string_view::npos ? std::string_view{} : rest.substr(point + 1);
    // ".5" and "-7" pass this test; "", "+", "5." and "1.2.3" are refused, the last because its
    // decimals still hold a point.
    if ((whole.empty() && decimals.empty()) || (!whole.empty() && !all_digits(whole)) ||
        (!decimals.empty() && !all_digits(decimals)) ||
        (point != std::string_view::npos && decimals.empty()))
        return quoted(value) + " is not an amount";
    if (decimals.size() > static_cast<std::size_t>(f.scale))
        return quoted(value) + " has more decimals than its " + std::to_string(f.scale);
    // Leading zeros must not count against the width; one is kept, so "000" becomes "0".
    while (whole.size() > 1 && whole.front() == '0')
        whole.remove_prefix(1);
    // Eight bytes hold 15 packed digits, so scale 2 leaves 13 integer places.
    const int integer_places = common::packed::digits_of(f.width) - f.scale;
    // A lone "0" is exempt, so "0.5" still fits a field whose digits are all decimals.
    if (whole != "0" && !whole.empty() && whole.size() > static_cast<std::size_t>(integer_places))
        return quoted(value) + " has more integer digits than its " +
               std::to_string(integer_places);
    // This also refuses "-0" for an unsigned field, so the sign change below is reached only for
    // signed ones.
    if (negative && !f.is_signed)
        return quoted(value) + " is negative in a field without a sign";
    common::Decimal amount;
    if (!common::Decimal::parse(value, f.scale, amount))
        return quoted(value) + " is not an amount";
    common::packed::write_decimal(field, amount, f.scale, f.is_signed);
    if (negative && amount.is_zero()) {
        // A minus zero: the digits stay zero, the sign half-byte says minus.
        auto& last = reinterpret_cast<unsigned char&>(field.back());
        last = static_cast<unsigned char>((last & 0xF0) | kMinusSign);
    }
    return {};
}

}  // namespace

bool is_calendar_date(std::string_view yyyymmdd) {
    return yyyymmdd.size() == 8 && all_digits(yyyymmdd) && calendar_date(yyyymmdd);
}

void put_empty(const RecordLayout& layout, common::Field record) {
    // The blanks settle text fields and uncovered bytes, so the loop has only to overwrite the
    // numeric kinds.
    common::fill(record, ' ');
    for (const FieldSpec& f : layout.fields) {
        const common::Field field = f.in(record);
        switch (f.kind) {
            case FieldKind::Digits:
            case FieldKind::Date:
                common::fill(field, '0');
                break;
            case FieldKind::Packed:
                common::packed::write(field, 0, f.is_signed);
                break;
            case FieldKind::Text:
            // A group shares its bytes with its members; blanking it here would wipe zeros already
            // written for members listed before it.
            case FieldKind::Group:
                break;
        }
    }
}

std::string put_value(const FieldSpec& f, common::Field record, std::string_view value) {
    const common::Field field = f.in(record);
    switch (f.kind) {
        case FieldKind::Text:
            return put_text(f, field, value);
        case FieldKind::Digits:
            return put_digits(f, field, value);
        case FieldKind::Date:
            return put_date(field, value);
        case FieldKind::Packed:
            return put_packed(f, field, value);
        case FieldKind::Group:
            break;
    }
    return "is made of other fields; give those instead";
}

std::string value_text(const FieldSpec& f, common::ConstField record) {
    const common::ConstField field = f.in(record);
    switch (f.kind) {
        case FieldKind::Text:
            return std::string(common::trim_right(common::view(field)));
        case FieldKind::Packed: {
            const common::Decimal amount = common::packed::read_decimal(field, f.scale);
            const auto sign = static_cast<unsigned char>(field.back()) & 0x0F;
            const bool minus_zero = amount.is_zero() && (sign == 0x0B || sign == 0x0D);
            return std::string(minus_zero ? "-" : "").append(amount.to_string());
        }
        case FieldKind::Digits:
        case FieldKind::Date:
        case FieldKind::Group:
            break;
    }
    return std::string(common::view(field));
}

}  // namespace coopmod::suite::layouts
