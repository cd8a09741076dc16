/*
 * Appends three single-key entries to the caller's table, taking record length, key area lengths
 * and key field from each routine's layout, so a layout change carries through without an edit
 * here. Entries already in the table stay, and a second call would append the three again.
 */
#include "suite/accounting_routines.h"

#include "suite/layouts/account_balance_record.h"
#include "suite/layouts/chart_account_record.h"
#include "suite/layouts/credit_type_record.h"
#include "suite/routine_keys.h"
#include "suite/routine_table.h"

namespace coopmod::suite {

namespace {

// Copies a layout's array, whatever its size N, into the vector that a RoutineConfig takes.
template <std::size_t N>
std::vector<std::size_t> lengths(const std::array<std::size_t, N>& areas) {
    return {areas.begin(), areas.end()};
}

}  // namespace

void add_accounting_routine_configs(std::vector<RoutineConfig>& table) {
    namespace chart = layouts::chart_account_record;
    namespace balance = layouts::account_balance_record;
    namespace credit_type = layouts::credit_type_record;
    // The name is given twice, for the entry and for its data file, so a rename has to touch both.
    table.push_back({"FCONA01",
                     chart::kLength,
                     lengths(chart::kRoutineKeyAreas),
                     suite_data_file("FCONA01"),
                     {key_on(chart::kAccountKey)}});
    table.push_back({"FCONA03",
                     balance::kLength,
                     lengths(balance::kRoutineKeyAreas),
                     suite_data_file("FCONA03"),
                     {key_on(balance::kBalanceKey)}});
    table.push_back({"OCREA473",
                     credit_type::kLength,
                     lengths(credit_type::kRoutineKeyAreas),
                     suite_data_file("OCREA473"),
                     {key_on(credit_type::kCreditTypeKey)}});
}

}  // namespace coopmod::suite
