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

namespace coopmod::suite {

void add_loan_routine_configs(std::vector<RoutineConfig>& table) {
    namespace loan = layouts::loan_record;
    namespace exclusion = layouts::loan_exclusion_record;
    namespace status = layouts::member_status_record;
    namespace currency = layouts::currency_record;
    namespace product = layouts::credit_product_record;
    namespace office = layouts::office_record;
    namespace officer = layouts::officer_record;
    namespace instalment = layouts::instalment_record;
    namespace condition = layouts::loan_condition_record;
    namespace rating = layouts::rating_record;
    namespace link = layouts::provision_link_record;
    namespace provision = layouts::provision_record;
    namespace guarantee = layouts::guarantee_record;
    namespace kind = layouts::guarantee_kind_record;
    table.push_back(single_key("OCREA38", loan::layout(), loan::kRoutineKeyAreas, loan::kLoanKey));
    table.push_back(
        single_key("OCREA149", exclusion::layout(), kNoKeyAreas, exclusion::kCreditKey));
    table.push_back(
        single_key("OCLIA12", status::layout(), status::kRoutineKeyAreas, status::kStatusKey));
    table.push_back(single_key("FCONA15", currency::layout(), currency::kRoutineKeyAreas,
                               currency::kCurrencyKey));
    table.push_back(
        single_key("OCREA03", product::layout(), product::kRoutineKeyAreas, product::kProductKey));
    table.push_back(
        single_key("SCONA05", office::layout(), office::kRoutineKeyAreas, office::kOfficeKey));
    table.push_back(
        single_key("OCLIA19", officer::layout(), officer::kRoutineKeyAreas, officer::kOfficerKey));
    table.push_back(single_key("OCREA48", instalment::layout(), instalment::kRoutineKeyAreas,
                               instalment::kInstalmentKey));
    table.push_back(single_key("OCREA105", condition::layout(), condition::kRoutineKeyAreas,
                               condition::kCreditKey));
    table.push_back(single_key("OCREA91", rating::layout(), kNoKeyAreas, rating::kRatingKey));
    // OCREA93: key 0 the provision key; key 1 the credit key, taken from the first key area.
    // A credit has one provision record at a time, so neither key repeats.
    RoutineKey by_credit = key_on(link::kCreditKey);
    by_credit.value = {KeyValuePiece{0, 0, link::kCreditKey.width}};
    table.push_back(routine_of("OCREA93", link::layout(), key_area_lengths(link::kRoutineKeyAreas),
                               {key_on(link::kProvisionKey), by_credit}));
    table.push_back(single_key("OCREA147", provision::layout(), provision::kRoutineKeyAreas,
                               provision::kProvisionKey));
    table.push_back(single_key("OCREA37", guarantee::layout(), guarantee::kRoutineKeyAreas,
                               guarantee::kGuaranteeKey));
    table.push_back(single_key("OCLIA08", kind::layout(), kind::kRoutineKeyAreas, kind::kKindKey));
}

}  // namespace coopmod::suite
