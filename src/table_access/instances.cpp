/*
 * Describes the table access programs as constant rows and finds a row by program name. The
 * helpers fill in what the rows of a family share, so an entry in the list states only what
 * differs. Callers get pointers and references into this one static array, which lasts until the
 * process ends.
 */
#include "table_access/instances.h"

#include <array>

namespace coopmod::table_access {

namespace {

using common::ContextArea;

constexpr std::string_view kFirstCreation = "FVDRR01";
constexpr std::string_view kSecondCreation = "FQMZR01";

// The key area length decides the variant: 110 makes a keyed table, 0 a plain one without that
// argument.
constexpr TableInstance first(std::string_view program, std::string_view table_name,
                              std::string_view usage_name, std::size_t record_length,
                              std::size_t key_area_length) {
    return TableInstance{.program = program,
                         .table_name = table_name,
                         .usage_name = usage_name,
                         .variant = key_area_length == 0 ? Variant::Plain : Variant::Keyed,
                         .record_length = record_length,
                         .key_area_length = key_area_length,
                         .family = Family::First,
                         .owner = &ContextArea::owner_1,
                         .creation_routine = kFirstCreation};
}

// Keyed whatever the length; the usage name is the program name in capitals, unlike the first
// family's.
constexpr TableInstance second(std::string_view program, std::string_view table_name,
                               std::size_t record_length, std::size_t key_area_length,
                               std::size_t text_offset, bool rereads_on_key_1) {
    return TableInstance{.program = program,
                         .table_name = table_name,
                         .usage_name = program,
                         .variant = Variant::Keyed,
                         .record_length = record_length,
                         .key_area_length = key_area_length,
                         .family = Family::Second,
                         .owner = &ContextArea::owner_2,
                         .creation_routine = kSecondCreation,
                         .text_offset = text_offset,
                         .rereads_on_key_1 = rereads_on_key_1};
}

constexpr TableInstance temporary(TableInstance row) {
    row.temporary_file = true;
    return row;
}

// A key area holds key 1's segments joined, so its length must equal their sum in the creation
// layout: 4 + 240 = 244 for FVDRA06. A text field must end inside the record: 33 + 150 = 183 of
// 204 bytes for FQMZA01.
const std::array<TableInstance, 14> kInstances = {
    first("FVDRA01", "FVDRA01 ", "Fvdra01", 135, 110),
    first("FVDRA02", "FVDRA02 ", "Fvdra02", 91, 0),
    first("FVDRA03", "FVDRA03 ", "Fvdra03", 42, 0),
    first("FVDRA04", "FVDRA04 ", "Fvdra04", 135, 110),
    first("FVDRA05", "FVDRA05 ", "Fvdra05", 96, 0),
    first("FVDRA06", "FVDRA06 ", "Fvdra06", 275, 244),
    first("FVDRA07", "FVDRA07 ", "Fvdra07", 103, 0),
    first("FVDRA08", "FVDRA08 ", "Fvdra08", 43, 0),
    first("FVDRA09", "FVDRA09 ", "Fvdra09", 1414, 0),
    first("FVDRA10", "FVDRA10 ", "Fvdra10", 135, 46),
    temporary(first("FVDRA99", "FVDRA99 ", "Fvdra99", 240, 0)),
    // Text fields: bytes 34-183 of FQMZA01's record, 13-162 of FQMZA02's.
    second("FQMZA01", "FQMZA01 ", 204, 29, 33, false),
    second("FQMZA02", "FQMZA02 ", 183, 158, 12, true),
    second("FQMZA03", "FQMZA03 ", 72, 42, kNoTextField, true),
};

}  // namespace

std::span<const TableInstance> table_instances() {
    return kInstances;
}

// Compares the whole name, case included: "FVDRA01" is found, "FVDRA01 " with the table name's
// space is not.
const TableInstance* find_instance(std::string_view program) {
    for (const TableInstance& row : kInstances)
        if (row.program == program)
            return &row;
    return nullptr;
}

}  // namespace coopmod::table_access
