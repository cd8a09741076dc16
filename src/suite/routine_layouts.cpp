#include "suite/routine_layouts.h"

#include <array>
#include <utility>

#include "suite/layouts/catalog_record.h"
#include "suite/layouts/contribution_account_record.h"
#include "suite/layouts/member_record.h"
#include "suite/layouts/savings_account_record.h"
#include "suite/layouts/savings_kind_record.h"
#include "suite/layouts/savings_product_record.h"
#include "suite/routine_table.h"

namespace coopmod::suite {

namespace {

using LayoutOf = const layouts::RecordLayout& (*)();

const std::array<std::pair<std::string_view, LayoutOf>, 8> kRoutineLayouts{{
    {"SCONA02", &layouts::catalog_record::layout},
    {"OCLIA01", &layouts::member_record::layout},
    {"OAHOA02", &layouts::savings_account_record::layout},
    {"OAHOA110", &layouts::savings_account_record::layout},
    {"OAHOA01", &layouts::savings_product_record::layout},
    {"OAHOA50", &layouts::savings_kind_record::layout},
    {"OAPOA02", &layouts::contribution_account_record::layout},
    {"OAPOA13", &layouts::contribution_account_record::layout},
}};

}  // namespace

const layouts::RecordLayout* routine_layout(std::string_view routine_name) {
    // The routine table knows the name in any letter case; its spelling is the one kept here.
    const RoutineConfig* config = find_routine_config(routine_name);
    if (config == nullptr)
        return nullptr;
    for (const auto& [name, layout_of] : kRoutineLayouts)
        if (name == config->name)
            return &layout_of();
    return nullptr;
}

}  // namespace coopmod::suite
