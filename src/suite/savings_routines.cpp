/*
 * Appends four configurations built from the record layouts, which supply the record length, the
 * key areas and the key field. Each file has a single key, number 0, which key_on makes unique and
 * without value pieces. A keyed read therefore takes its value from the record area, even though
 * the call carries key areas as well.
 */
#include "suite/savings_routines.h"

#include <array>

#include "suite/layouts/savings_account_record.h"
#include "suite/layouts/savings_kind_record.h"
#include "suite/layouts/savings_product_record.h"
#include "suite/routine_keys.h"
#include "suite/routine_table.h"

namespace coopmod::suite {

namespace {

namespace account = layouts::savings_account_record;
namespace product = layouts::savings_product_record;
namespace kind = layouts::savings_kind_record;

// Copies a layout's fixed array into the vector that RoutineConfig holds; N is deduced, so layouts
// may differ in their number of key areas.
template <std::size_t N>
std::vector<std::size_t> lengths(const std::array<std::size_t, N>& areas) {
    return {areas.begin(), areas.end()};
}

}  // namespace

// Lookup by name stops at the first match, so each name should be appended once.
void add_savings_routine_configs(std::vector<RoutineConfig>& table) {
    // The two account routines answer the same calls over files of their own.
    for (const char* name : {"OAHOA02", "OAHOA110"})
        table.push_back({name,
                         account::kLength,
                         lengths(account::kRoutineKeyAreas),
                         suite_data_file(name),
                         {key_on(account::kAccountKey)}});
    table.push_back({"OAHOA01",
                     product::kLength,
                     lengths(product::kRoutineKeyAreas),
                     suite_data_file("OAHOA01"),
                     {key_on(product::kProductKey)}});
    table.push_back({"OAHOA50",
                     kind::kLength,
                     lengths(kind::kRoutineKeyAreas),
                     suite_data_file("OAHOA50"),
                     {key_on(kind::kKindKey)}});
}

}  // namespace coopmod::suite
