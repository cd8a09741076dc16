/*
 * Assembles the argument lists for the record-access routines from fields that stay in the program
 * between calls. A program sets the operation and key number, passes the list to the routine, then
 * reads the status, which the routine writes back into the same object. The list therefore must
 * not outlive that object.
 */
#include "exports/suite_access.h"

namespace coopmod::exports {

bool is_alternative_caller(const common::ContextArea& ctx) {
    return common::view(ctx.calling_program()) == kAlternativeCaller;
}

RecordAccessFields::RecordAccessFields() {
    common::fill(operation_, ' ');
    common::fill(status_, ' ');
    common::fill(key_number_, ' ');
    // Every call releases the record locks.
    common::move_text(open_mode_, common::kModeUnlocking);
}

void RecordAccessFields::set(std::string_view operation, std::string_view key_number) {
    common::move_text(operation_, operation);
    common::move_text(key_number_, key_number);
}

void RecordAccessFields::set_operation(std::string_view operation) {
    common::move_text(operation_, operation);
}

void RecordAccessFields::set_open_mode(std::string_view open_mode) {
    common::move_text(open_mode_, open_mode);
}

std::vector<runtime::Arg> RecordAccessFields::arguments(const common::ContextArea& ctx,
                                                        common::Field record,
                                                        std::span<const common::Field> key_areas) {
    std::vector<runtime::Arg> args;
    // Six arguments are fixed; two key areas make eight, with status, key number and open mode
    // sixth to eighth.
    args.reserve(6 + key_areas.size());
    args.push_back(ctx.bytes());
    args.push_back(operation_);
    args.push_back(record);
    for (common::Field k : key_areas)
        args.push_back(k);
    args.push_back(status_);
    args.push_back(key_number_);
    args.push_back(open_mode_);
    return args;
}

UnsetKeyAreas::UnsetKeyAreas(std::span<const std::size_t> lengths) {
    std::size_t total = 0;
    for (std::size_t n : lengths)
        total += n;
    // The buffer gets its full size before fields point into it, since growing it later could move
    // the bytes. Lengths 8 and 40 give fields at offsets 0 and 8.
    bytes_.assign(total, ' ');
    std::size_t at = 0;
    for (std::size_t n : lengths) {
        fields_.emplace_back(bytes_.data() + at, n);
        at += n;
    }
}

}  // namespace coopmod::exports
