#include "suite/contribution_routines.h"

#include "suite/layouts/contribution_account_record.h"
#include "suite/routine_keys.h"

namespace coopmod::suite {

namespace {

namespace account = layouts::contribution_account_record;

}  // namespace

void add_contribution_routine_configs(std::vector<RoutineConfig>& table) {
    // No key areas: the key is the record's first 15 bytes, member code and account part.
    for (const char* name : {"OAPOA02", "OAPOA13"})
        table.push_back(routine_of(name, account::layout(), {}, {key_on(account::kAccountKey)}));
}

}  // namespace coopmod::suite
