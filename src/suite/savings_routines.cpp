#include "suite/savings_routines.h"

#include <array>

#include "suite/layouts/savings_account_record.h"
#include "suite/layouts/savings_kind_record.h"
#include "suite/layouts/savings_product_record.h"
#include "suite/routine_keys.h"

namespace coopmod::suite {

namespace {

namespace account = layouts::savings_account_record;
namespace product = layouts::savings_product_record;
namespace kind = layouts::savings_kind_record;

}  // namespace

void add_savings_routine_configs(std::vector<RoutineConfig>& table) {
    // The two account routines answer the same calls over files of their own.
    for (const char* name : {"OAHOA02", "OAHOA110"})
        table.push_back(routine_of(name, account::layout(),
                                   key_area_lengths(account::kRoutineKeyAreas),
                                   {key_on(account::kAccountKey)}));
    table.push_back(routine_of("OAHOA01", product::layout(),
                               key_area_lengths(product::kRoutineKeyAreas),
                               {key_on(product::kProductKey)}));
    table.push_back(routine_of("OAHOA50", kind::layout(), key_area_lengths(kind::kRoutineKeyAreas),
                               {key_on(kind::kKindKey)}));
}

}  // namespace coopmod::suite
