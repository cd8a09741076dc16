/*
 * Declares the command-line options for the common area and turns their values into its fields.
 * CLI parsing stores raw strings in a ContextOptions; fill_context later checks them and writes
 * them into the area. Values that do not fit raise std::invalid_argument with the option's name,
 * so bad input is refused instead of being cut to size.
 */
#include "cli/context_options.h"

#include <stdexcept>

#include "suite/layouts/field_values.h"

namespace coopmod::cli {

namespace {

constexpr std::string_view kNoError = "0";
constexpr std::string_view kFirstPathMode = "1";
constexpr std::string_view kNoMessage = "000000000";

// Refuses a value longer than its field; a shorter or empty one is accepted, so a nine-character
// user code fails where eight pass.
void put_text(std::string_view option, common::Field field, const std::string& value) {
    if (value.size() > field.size())
        throw std::invalid_argument("--" + std::string(option) + " \"" + value +
                                    "\" is longer than " + std::to_string(field.size()) +
                                    " characters");
    common::move_text(field, value);
}

void put_date(std::string_view option, common::Field field, const std::string& value) {
    // The same rule as for dates of the suite's records.
    const auto date = suite::layouts::date(option, 0);
    // put_value reports a problem as text, and an empty text means the value was stored.
    if (const std::string why = suite::layouts::put_value(date, field, value); !why.empty())
        throw std::invalid_argument("--" + std::string(option) + ": " + why);
}

}  // namespace

void add_context_options(CLI::App& command, ContextOptions& o) {
    command.add_option("--cooperative", o.cooperative,
                       "cooperative code, 4 characters (default 0001)");
    command.add_option("--calling-program", o.calling_program,
                       "the suite's calling program (FCoNT131 selects the alternative routines)");
    command.add_option("--drive", o.drive, "installation drive letter (default C)");
    command.add_option("--user", o.user, "user code, up to 8 characters (default COOPMOD)");
    command.add_option("--process-date", o.process_date, "process date YYYYMMDD (default today)");
    command.add_option("--second-date", o.second_date,
                       "second date YYYYMMDD (default the process date)");
    command.add_option("--currency-name", o.currency_name,
                       "name of the local currency, up to 20 characters (default SOLES)");
}

// Writes field by field and throws at the first bad option, so after an exception the area may be
// partly filled and should not be used.
void fill_context(const ContextOptions& o, const std::string& today, common::ContextArea ctx) {
    // The code must fill its field exactly, unlike the texts that go through put_text, so "1" is
    // refused and "0001" accepted.
    if (o.cooperative.size() != ctx.cooperative().size())
        throw std::invalid_argument("--cooperative \"" + o.cooperative + "\" is not 4 characters");
    common::move_text(ctx.cooperative(), o.cooperative);
    put_text("calling-program", ctx.calling_program(), o.calling_program);
    if (o.drive.size() != 1 ||
        !((o.drive[0] >= 'A' && o.drive[0] <= 'Z') || (o.drive[0] >= 'a' && o.drive[0] <= 'z')))
        throw std::invalid_argument("--drive \"" + o.drive + "\" is not a drive letter");
    common::move_text(ctx.drive(), o.drive);
    put_text("user", ctx.user_code(), o.user);
    // The second date follows the process date actually chosen, not today: with a process date of
    // 20240131 and no second date, both become 20240131.
    const std::string process = o.process_date.empty() ? today : o.process_date;
    put_date("process-date", ctx.process_date(), process);
    put_date("second-date", ctx.second_date(), o.second_date.empty() ? process : o.second_date);
    put_text("currency-name", ctx.currency_name(), o.currency_name);
    common::move_text(ctx.error_flag(), kNoError);
    common::move_text(ctx.path_mode(), kFirstPathMode);
    common::move_text(ctx.message_number(), kNoMessage);
}

void check_date(std::string_view option, const std::string& value) {
    // The value is written to a throwaway area, so the check is the very one fill_context applies.
    common::ContextBuffer buffer;
    put_date(option, buffer.area().process_date(), value);
}

}  // namespace coopmod::cli
