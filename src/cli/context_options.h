#pragma once
// The common area of a run started by the command: its fields from command-line options.

#include <CLI/CLI.hpp>
#include <string>

#include "common/context_area.h"

namespace coopmod::cli {

// The common area's fields a run is given; the rest of the area stays spaces.
struct ContextOptions {
    std::string cooperative = "0001";
    std::string calling_program;  // blank: the suite's menu
    std::string drive = "C";
    std::string user = "COOPMOD";
    std::string process_date;  // YYYYMMDD; empty: today
    std::string second_date;   // YYYYMMDD; empty: the process date
    std::string currency_name = "SOLES";
};

// Adds the options of the common area to a subcommand.
void add_context_options(CLI::App& command, ContextOptions& options);

// Fills a common area from the options: the given fields, the error flag "0" (no error), path
// mode "1", and today's date where no date was given. Throws std::invalid_argument naming an
// option whose value does not fit its field.
void fill_context(const ContextOptions& options, const std::string& today, common::ContextArea ctx);

// Checks the value of a date option, YYYYMMDD, by the rule of the common area's dates. Throws
// std::invalid_argument naming the option when it is no date.
void check_date(std::string_view option, const std::string& value);

}  // namespace coopmod::cli
