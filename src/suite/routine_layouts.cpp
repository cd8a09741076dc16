/*
 * Finds a routine's record layout in two steps: the routine table turns the caller's spelling into
 * the configured name, and that name is then looked for in the list here. A routine therefore
 * needs an entry in both places before its records can be filled by field name. The list holds
 * functions, not layouts, so a layout is asked for only once its row has matched.
 */
#include "suite/routine_layouts.h"

#include <array>
#include <utility>

#include "suite/layouts/account_balance_record.h"
#include "suite/layouts/activity_record.h"
#include "suite/layouts/catalog_record.h"
#include "suite/layouts/chart_account_record.h"
#include "suite/layouts/contribution_account_record.h"
#include "suite/layouts/credit_product_record.h"
#include "suite/layouts/credit_state_record.h"
#include "suite/layouts/credit_type_record.h"
#include "suite/layouts/currency_record.h"
#include "suite/layouts/guarantee_kind_record.h"
#include "suite/layouts/guarantee_record.h"
#include "suite/layouts/instalment_record.h"
#include "suite/layouts/interest_receivable_record.h"
#include "suite/layouts/judicial_product_record.h"
#include "suite/layouts/judicial_record.h"
#include "suite/layouts/loan_condition_record.h"
#include "suite/layouts/loan_exclusion_record.h"
#include "suite/layouts/loan_record.h"
#include "suite/layouts/location_record.h"
#include "suite/layouts/member_record.h"
#include "suite/layouts/member_status_record.h"
#include "suite/layouts/movement_record.h"
#include "suite/layouts/office_record.h"
#include "suite/layouts/officer_record.h"
#include "suite/layouts/overdue_record.h"
#include "suite/layouts/postal_code_record.h"
#include "suite/layouts/provision_link_record.h"
#include "suite/layouts/provision_record.h"
#include "suite/layouts/rating_record.h"
#include "suite/layouts/refinanced_product_record.h"
#include "suite/layouts/savings_account_record.h"
#include "suite/layouts/savings_kind_record.h"
#include "suite/layouts/savings_product_record.h"
#include "suite/routine_table.h"

namespace coopmod::suite {

namespace {

using LayoutOf = const layouts::RecordLayout& (*)();

// Two pairs share a layout: OAHOA02 with OAHOA110, and OAPOA02 with OAPOA13. Names must be spelled
// exactly as in the routine table, because the comparison below heeds letter case. The size in the
// type must follow the rows: one row too many does not compile, while one too few leaves an entry
// with an empty name and a null function.
const std::array<std::pair<std::string_view, LayoutOf>, 25> kRoutineLayouts{{
    {"SCONA02", &layouts::catalog_record::layout},
    {"OCLIA01", &layouts::member_record::layout},
    {"OAHOA02", &layouts::savings_account_record::layout},
    {"OAHOA110", &layouts::savings_account_record::layout},
    {"OAHOA01", &layouts::savings_product_record::layout},
    {"OAHOA50", &layouts::savings_kind_record::layout},
    {"OAPOA02", &layouts::contribution_account_record::layout},
    {"OAPOA13", &layouts::contribution_account_record::layout},
    {"OCREA38", &layouts::loan_record::layout},
    {"OCREA149", &layouts::loan_exclusion_record::layout},
    {"OCLIA12", &layouts::member_status_record::layout},
    {"FCONA15", &layouts::currency_record::layout},
    {"OCREA03", &layouts::credit_product_record::layout},
    {"SCONA05", &layouts::office_record::layout},
    {"OCLIA19", &layouts::officer_record::layout},
    {"OCREA48", &layouts::instalment_record::layout},
    {"OCREA105", &layouts::loan_condition_record::layout},
    {"OCREA91", &layouts::rating_record::layout},
    {"OCREA93", &layouts::provision_link_record::layout},
    {"OCREA147", &layouts::provision_record::layout},
    {"OCREA37", &layouts::guarantee_record::layout},
    {"OCLIA08", &layouts::guarantee_kind_record::layout},
    {"FCONA01", &layouts::chart_account_record::layout},
    {"FCONA03", &layouts::account_balance_record::layout},
    {"OCREA473", &layouts::credit_type_record::layout},
}};

}  // namespace

// Given "oclia01", the routine table answers the entry named "OCLIA01", whose row leads to the
// member layout. The pointer returned is the address of the object that the layout function refers
// to, so the caller does not own it.
const layouts::RecordLayout* routine_layout(std::string_view routine_name) {
    // The routine table knows the name in any letter case; its spelling is the one kept here.
    const RoutineConfig* config = find_routine_config(routine_name);
    // A name unknown to the routine table ends here, even if a row above carries it.
    if (config == nullptr)
        return nullptr;
    for (const auto& [name, layout_of] : kRoutineLayouts)
        if (name == config->name)
            return &layout_of();
    // Reached by a configured routine without a row: "smena04" finds Smena04 in the routine table,
    // but the usage log has no layout here. Callers must be ready for nullptr in both cases.
    return nullptr;
}

}  // namespace coopmod::suite
