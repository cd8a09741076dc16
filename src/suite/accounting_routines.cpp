#include "suite/accounting_routines.h"

#include "suite/layouts/account_balance_record.h"
#include "suite/layouts/chart_account_record.h"
#include "suite/layouts/credit_type_record.h"
#include "suite/routine_keys.h"

namespace coopmod::suite {

void add_accounting_routine_configs(std::vector<RoutineConfig>& table) {
    namespace chart = layouts::chart_account_record;
    namespace balance = layouts::account_balance_record;
    namespace credit_type = layouts::credit_type_record;
    table.push_back(routine_of("FCONA01", chart::layout(),
                               key_area_lengths(chart::kRoutineKeyAreas),
                               {key_on(chart::kAccountKey)}));
    table.push_back(routine_of("FCONA03", balance::layout(),
                               key_area_lengths(balance::kRoutineKeyAreas),
                               {key_on(balance::kBalanceKey)}));
    table.push_back(routine_of("OCREA473", credit_type::layout(),
                               key_area_lengths(credit_type::kRoutineKeyAreas),
                               {key_on(credit_type::kCreditTypeKey)}));
}

}  // namespace coopmod::suite
