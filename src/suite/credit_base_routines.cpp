/*
 * Builds the table entries of ten routines from their record layouts and appends them in a fixed
 * order. Nine have one key and go through single_key; the movement routine has a list of keys
 * selected by number and is put together by hand. Nothing is opened or read here: the entries are
 * plain descriptions.
 */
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
#include "suite/routine_table.h"

namespace coopmod::suite {

namespace {

template <std::size_t N>
std::vector<std::size_t> lengths(const std::array<std::size_t, N>& areas) {
    return {areas.begin(), areas.end()};
}

// Builds an entry with one key, held at position 0. The name also gives the data file, and areas
// is taken by value so that the caller's temporary vector is moved into the entry. An empty areas
// list describes a routine without key areas.
RoutineConfig single_key(const char* name, std::size_t length, std::vector<std::size_t> areas,
                         const layouts::FieldSpec& key) {
    return {name, length, std::move(areas), suite_data_file(name), {key_on(key)}};
}

// The movement routine: key 0 the credit key, the instalment's due date and the movement date;
// key number "0008" the credit key and the due date, taken from the seventh key area, its
// movements in the order they were stored. Key numbers 1 to 7 repeat key 0.
RoutineConfig movement_routine() {
    namespace movement = layouts::movement_record;
    // The credit key comes first, then the due date, then the movement date; the segments' order
    // sets which field counts first. The last list is empty because this key names no piece of a
    // key area, unlike by_instalment.
    const RoutineKey primary{
        {Segment{movement::kCreditKey.offset, movement::kCreditKey.width},
         Segment{movement::kDueDate.offset, movement::kDueDate.width},
         Segment{movement::kMovementDate.offset, movement::kMovementDate.width}},
        true,
        {}};
    // Counted from 0, so 6 is the seventh key area.
    constexpr int kInstalmentKeyArea = 6;
    constexpr std::size_t kInstalmentKeyNumber = 8;
    // The record side has two segments, but the caller's side is one piece from offset 0 with the
    // width of both. The credit key and the due date must therefore lie next to each other in that
    // area, in this order.
    const RoutineKey by_instalment{
        {Segment{movement::kCreditKey.offset, movement::kCreditKey.width},
         Segment{movement::kDueDate.offset, movement::kDueDate.width}},
        true,
        {KeyValuePiece{kInstalmentKeyArea, 0,
                       movement::kCreditKey.width + movement::kDueDate.width}}};
    // Eight copies fill positions 0 to 7, so the next push_back lands at position 8, the number
    // callers use for the instalment key. A key inserted before it would shift that number.
    std::vector<RoutineKey> keys(kInstalmentKeyNumber, primary);
    keys.push_back(by_instalment);
    return {"OCREA58", movement::kLength, lengths(movement::kRoutineKeyAreas),
            suite_data_file("OCREA58"), std::move(keys)};
}

}  // namespace

void add_credit_base_routine_configs(std::vector<RoutineConfig>& table) {
    namespace state = layouts::credit_state_record;
    namespace location = layouts::location_record;
    namespace activity = layouts::activity_record;
    table.push_back(single_key("OCREA21", state::kLength, lengths(state::kRoutineKeyAreas),
                               state::kCreditNumber));
    table.push_back(single_key("OCLIA18", location::kLength, lengths(location::kRoutineKeyAreas),
                               location::kLocationKey));
    // The empty list stands for no key areas; the layouts that do have them pass kRoutineKeyAreas
    // instead.
    table.push_back(single_key("OCLIA90", layouts::postal_code_record::kLength, {},
                               layouts::postal_code_record::kLocationKey));
    table.push_back(single_key("OCLIA07", activity::kLength, lengths(activity::kRoutineKeyAreas),
                               activity::kActivityKey));
    table.push_back(single_key("OCREA92", layouts::interest_receivable_record::kLength, {},
                               layouts::interest_receivable_record::kCreditKey));
    table.push_back(single_key("OCREA70", layouts::overdue_record::kLength, {},
                               layouts::overdue_record::kCreditKey));
    table.push_back(single_key("OCREA102", layouts::judicial_record::kLength, {},
                               layouts::judicial_record::kCreditKey));
    table.push_back(single_key("OCREA210", layouts::judicial_product_record::kLength, {},
                               layouts::judicial_product_record::kProductKey));
    table.push_back(single_key("OCREA05", layouts::refinanced_product_record::kLength, {},
                               layouts::refinanced_product_record::kProductKey));
    table.push_back(movement_routine());
}

}  // namespace coopmod::suite
