#include "suite/routine_table.h"

#include <vector>

#include "common/text.h"
#include "common/usage_record.h"
#include "suite/accounting_routines.h"
#include "suite/contribution_routines.h"
#include "suite/credit_base_routines.h"
#include "suite/layouts/catalog_record.h"
#include "suite/loan_routines.h"
#include "suite/member_routines.h"
#include "suite/routine_keys.h"
#include "suite/savings_routines.h"

namespace coopmod::suite {

namespace {

namespace catalog = layouts::catalog_record;

// The key area that the logged programs hand Smena04 beside the usage record.
constexpr std::size_t kLogKeyAreaLength = 60;
// Every usage record carries the same constants at bytes 290-298 ("00", "0000000"). Keyed on
// them with duplicates, all entries share one key value, and the record manager keeps such
// records in insertion order: a walk by key 0 returns the log in call order.
constexpr Segment kUsageConstants{290, 9};

std::vector<RoutineConfig> build_table() {
    std::vector<RoutineConfig> t;
    // SCONA02: the file catalog, one record per program, keyed by the program's name.
    t.push_back(routine_of("SCONA02", catalog::layout(), {}, {key_on(catalog::kTableName)}));
    // Smena04: the usage log, inserted into once per logged call and by nothing else, so it has
    // no record layout to be loaded by.
    t.push_back({"Smena04",
                 common::UsageRecord::kSize,
                 {kLogKeyAreaLength},
                 suite_data_file("SMENA04"),
                 {RoutineKey{{kUsageConstants}, true, {}}}});
    add_member_routine_configs(t);
    add_savings_routine_configs(t);
    add_contribution_routine_configs(t);
    add_loan_routine_configs(t);
    add_credit_base_routine_configs(t);
    add_accounting_routine_configs(t);
    return t;
}

char upper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

bool same_name(std::string_view a, std::string_view b) {
    a = common::trim_right(a);
    b = common::trim_right(b);
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (upper(a[i]) != upper(b[i]))
            return false;
    return true;
}

}  // namespace

std::string suite_data_file(std::string_view routine_name) {
    return std::string(kSuiteDataFolder) + std::string(routine_name) + ".DAT";
}

std::span<const RoutineConfig> routine_table() {
    static const std::vector<RoutineConfig> table = build_table();
    return table;
}

const RoutineConfig* find_routine_config(std::string_view name) {
    for (const RoutineConfig& c : routine_table())
        if (same_name(c.name, name))
            return &c;
    return nullptr;
}

void add_record_routines(runtime::Runtime& rt) {
    for (const RoutineConfig& c : routine_table())
        add_record_routine(rt, c);
}

}  // namespace coopmod::suite
