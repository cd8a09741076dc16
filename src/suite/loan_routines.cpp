/*
 * Builds the configuration rows of fourteen record routines and appends them to a table. Thirteen
 * go through single_key, which gives a routine one key; OCREA93 has two and is written out in
 * full. Record lengths, key areas and key fields come from the layout headers, so a change to a
 * layout carries over to its row. Each row describes both how a routine is called and how its file
 * is keyed, so the two cannot drift apart.
 */
#include "suite/loan_routines.h"

#include <array>

#include "suite/layouts/credit_product_record.h"
#include "suite/layouts/currency_record.h"
#include "suite/layouts/guarantee_kind_record.h"
#include "suite/layouts/guarantee_record.h"
#include "suite/layouts/instalment_record.h"
#include "suite/layouts/loan_condition_record.h"
#include "suite/layouts/loan_exclusion_record.h"
#include "suite/layouts/loan_record.h"
#include "suite/layouts/member_status_record.h"
#include "suite/layouts/office_record.h"
#include "suite/layouts/officer_record.h"
#include "suite/layouts/provision_link_record.h"
#include "suite/layouts/provision_record.h"
#include "suite/layouts/rating_record.h"
#include "suite/routine_keys.h"
#include "suite/routine_table.h"

namespace coopmod::suite {

namespace {

namespace layouts = suite::layouts;

// N is deduced, so layouts with different numbers of key areas share this function. The order is
// kept because it is the order of the caller's arguments: the first width belongs to argument 3,
// the next to argument 4.
template <std::size_t N>
std::vector<std::size_t> lengths(const std::array<std::size_t, N>& areas) {
    return {areas.begin(), areas.end()};
}

// A routine keyed on one field only.
RoutineConfig single_key(const char* name, std::size_t length, std::vector<std::size_t> areas,
                         const layouts::FieldSpec& key) {
    // The braces fill the row by position: name, record length, key areas, file name, keys. The
    // page size is not given and keeps its default. The one key gets number 0.
    return {name, length, std::move(areas), suite_data_file(name), {key_on(key)}};
}

}  // namespace

// Rows are only appended, with no look at what the table holds; a second call on the same table
// would add all of them again.
void add_loan_routine_configs(std::vector<RoutineConfig>& table) {
    namespace loan = layouts::loan_record;
    namespace link = layouts::provision_link_record;
    table.push_back(
        single_key("OCREA38", loan::kLength, lengths(loan::kRoutineKeyAreas), loan::kLoanKey));
    // No key areas: the status then follows the record directly as argument 3, and the routine
    // takes six arguments in all.
    table.push_back(single_key("OCREA149", layouts::loan_exclusion_record::kLength, {},
                               layouts::loan_exclusion_record::kCreditKey));
    table.push_back(single_key("OCLIA12", layouts::member_status_record::kLength,
                               lengths(layouts::member_status_record::kRoutineKeyAreas),
                               layouts::member_status_record::kStatusKey));
    table.push_back(single_key("FCONA15", layouts::currency_record::kLength,
                               lengths(layouts::currency_record::kRoutineKeyAreas),
                               layouts::currency_record::kCurrencyKey));
    table.push_back(single_key("OCREA03", layouts::credit_product_record::kLength,
                               lengths(layouts::credit_product_record::kRoutineKeyAreas),
                               layouts::credit_product_record::kProductKey));
    table.push_back(single_key("SCONA05", layouts::office_record::kLength,
                               lengths(layouts::office_record::kRoutineKeyAreas),
                               layouts::office_record::kOfficeKey));
    table.push_back(single_key("OCLIA19", layouts::officer_record::kLength,
                               lengths(layouts::officer_record::kRoutineKeyAreas),
                               layouts::officer_record::kOfficerKey));
    table.push_back(single_key("OCREA48", layouts::instalment_record::kLength,
                               lengths(layouts::instalment_record::kRoutineKeyAreas),
                               layouts::instalment_record::kInstalmentKey));
    table.push_back(single_key("OCREA105", layouts::loan_condition_record::kLength,
                               lengths(layouts::loan_condition_record::kRoutineKeyAreas),
                               layouts::loan_condition_record::kCreditKey));
    // No key areas here either, so the status is again argument 3.
    table.push_back(single_key("OCREA91", layouts::rating_record::kLength, {},
                               layouts::rating_record::kRatingKey));
    // OCREA93: key 0 the provision key; key 1 the credit key, taken from the first key area.
    // A credit has one provision record at a time, so neither key repeats.
    RoutineKey by_credit = key_on(link::kCreditKey);
    // One piece: key area 0, from its first byte, for the full width of the credit key. The area
    // must be at least that wide, and the piece must be as long as the key's segments together, or
    // check_config throws. After a successful call the key found is copied back into this same
    // area.
    by_credit.value = {KeyValuePiece{0, 0, link::kCreditKey.width}};
    // A key's place in the list is the number callers ask for, here 0 for the provision and 1 for
    // the credit. Swapping them would change the order callers read by, and the keys of files made
    // from this row.
    table.push_back({"OCREA93",
                     link::kLength,
                     lengths(link::kRoutineKeyAreas),
                     suite_data_file("OCREA93"),
                     {key_on(link::kProvisionKey), by_credit}});
    table.push_back(single_key("OCREA147", layouts::provision_record::kLength,
                               lengths(layouts::provision_record::kRoutineKeyAreas),
                               layouts::provision_record::kProvisionKey));
    table.push_back(single_key("OCREA37", layouts::guarantee_record::kLength,
                               lengths(layouts::guarantee_record::kRoutineKeyAreas),
                               layouts::guarantee_record::kGuaranteeKey));
    table.push_back(single_key("OCLIA08", layouts::guarantee_kind_record::kLength,
                               lengths(layouts::guarantee_kind_record::kRoutineKeyAreas),
                               layouts::guarantee_kind_record::kKindKey));
}

}  // namespace coopmod::suite
