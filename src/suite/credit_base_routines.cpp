#include "suite/credit_base_routines.h"

#include <array>

#include "suite/layouts/activity_record.h"
#include "suite/layouts/credit_state_record.h"
#include "suite/layouts/interest_receivable_record.h"
#include "suite/layouts/judicial_product_record.h"
#include "suite/layouts/judicial_record.h"
#include "suite/layouts/location_record.h"
#include "suite/layouts/movement_record.h"
#include "suite/layouts/overdue_record.h"
#include "suite/layouts/postal_code_record.h"
#include "suite/layouts/refinanced_product_record.h"
#include "suite/routine_keys.h"

namespace coopmod::suite {

namespace {

// The movement routine: key 0 the credit key, the instalment's due date and the movement date;
// key number "0008" the credit key and the due date, taken from the seventh key area, its
// movements in the order they were stored. Key numbers 1 to 7 repeat key 0.
RoutineConfig movement_routine() {
    namespace movement = layouts::movement_record;
    const RoutineKey primary{
        {Segment{movement::kCreditKey.offset, movement::kCreditKey.width},
         Segment{movement::kDueDate.offset, movement::kDueDate.width},
         Segment{movement::kMovementDate.offset, movement::kMovementDate.width}},
        true,
        {}};
    constexpr int kInstalmentKeyArea = 6;
    constexpr std::size_t kInstalmentKeyNumber = 8;
    const RoutineKey by_instalment{
        {Segment{movement::kCreditKey.offset, movement::kCreditKey.width},
         Segment{movement::kDueDate.offset, movement::kDueDate.width}},
        true,
        {KeyValuePiece{kInstalmentKeyArea, 0,
                       movement::kCreditKey.width + movement::kDueDate.width}}};
    std::vector<RoutineKey> keys(kInstalmentKeyNumber, primary);
    keys.push_back(by_instalment);
    return routine_of("OCREA58", movement::layout(), key_area_lengths(movement::kRoutineKeyAreas),
                      std::move(keys));
}

}  // namespace

void add_credit_base_routine_configs(std::vector<RoutineConfig>& table) {
    namespace state = layouts::credit_state_record;
    namespace location = layouts::location_record;
    namespace postal = layouts::postal_code_record;
    namespace activity = layouts::activity_record;
    namespace receivable = layouts::interest_receivable_record;
    namespace overdue = layouts::overdue_record;
    namespace judicial = layouts::judicial_record;
    namespace judicial_product = layouts::judicial_product_record;
    namespace refinanced = layouts::refinanced_product_record;
    table.push_back(
        single_key("OCREA21", state::layout(), state::kRoutineKeyAreas, state::kCreditNumber));
    table.push_back(single_key("OCLIA18", location::layout(), location::kRoutineKeyAreas,
                               location::kLocationKey));
    table.push_back(single_key("OCLIA90", postal::layout(), kNoKeyAreas, postal::kLocationKey));
    table.push_back(single_key("OCLIA07", activity::layout(), activity::kRoutineKeyAreas,
                               activity::kActivityKey));
    table.push_back(
        single_key("OCREA92", receivable::layout(), kNoKeyAreas, receivable::kCreditKey));
    table.push_back(single_key("OCREA70", overdue::layout(), kNoKeyAreas, overdue::kCreditKey));
    table.push_back(single_key("OCREA102", judicial::layout(), kNoKeyAreas, judicial::kCreditKey));
    table.push_back(single_key("OCREA210", judicial_product::layout(), kNoKeyAreas,
                               judicial_product::kProductKey));
    table.push_back(
        single_key("OCREA05", refinanced::layout(), kNoKeyAreas, refinanced::kProductKey));
    table.push_back(movement_routine());
}

}  // namespace coopmod::suite
