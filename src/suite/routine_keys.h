#pragma once
// Entries of the routine table: a routine's record layout, key areas and keys, described by the
// record layouts' fields.

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "suite/layouts/record_layout.h"
#include "suite/record_routine.h"
#include "suite/routine_table.h"

namespace coopmod::suite {

// A key over one field whose value the caller puts into the record area at the field's place.
inline RoutineKey key_on(const layouts::FieldSpec& field, bool duplicates = false) {
    return RoutineKey{{Segment{field.offset, field.width}}, duplicates, {}};
}

// The lengths of a record's key areas as a routine entry lists them.
template <std::size_t N>
std::vector<std::size_t> key_area_lengths(const std::array<std::size_t, N>& areas) {
    return {areas.begin(), areas.end()};
}

// A routine whose records follow `layout`, in its file of the suite data folder.
inline RoutineConfig routine_of(std::string name, const layouts::RecordLayout& layout,
                                std::vector<std::size_t> key_areas, std::vector<RoutineKey> keys) {
    RoutineConfig c;
    c.file_name = suite_data_file(name);
    c.name = std::move(name);
    c.record_length = layout.length;
    c.key_areas = std::move(key_areas);
    c.keys = std::move(keys);
    c.layout = &layout;
    return c;
}

// The key areas of a routine that is called with none.
inline constexpr std::array<std::size_t, 0> kNoKeyAreas{};

// A routine keyed on one field of its record, not repeated.
template <std::size_t N>
RoutineConfig single_key(std::string name, const layouts::RecordLayout& layout,
                         const std::array<std::size_t, N>& key_areas,
                         const layouts::FieldSpec& key) {
    return routine_of(std::move(name), layout, key_area_lengths(key_areas), {key_on(key)});
}

}  // namespace coopmod::suite
