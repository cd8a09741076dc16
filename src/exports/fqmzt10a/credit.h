#pragma once
// The per-credit step of FQMZT10A: what it works on (the run's files, call fields and snapshot
// record, Fqmzt10aRun) and what it keeps in the program's static data from credit
// to credit (CreditAreas: the record areas of the suite's routines, which double as caches,
// and the member's work fields).

#include <array>
#include <cstddef>
#include <span>
#include <string_view>

#include "common/context_area.h"
#include "common/text.h"
#include "exports/fqmzt10a/instalment_table.h"
#include "exports/fqmzt10a/run.h"
#include "exports/record_area.h"
#include "exports/suite_access.h"
#include "filehandler/files.h"
#include "runtime/program.h"
#include "suite/layouts/activity_record.h"
#include "suite/layouts/credit_product_record.h"
#include "suite/layouts/credit_state_record.h"
#include "suite/layouts/instalment_record.h"
#include "suite/layouts/interest_receivable_record.h"
#include "suite/layouts/judicial_product_record.h"
#include "suite/layouts/judicial_record.h"
#include "suite/layouts/loan_condition_record.h"
#include "suite/layouts/location_record.h"
#include "suite/layouts/member_record.h"
#include "suite/layouts/member_status_record.h"
#include "suite/layouts/movement_record.h"
#include "suite/layouts/office_record.h"
#include "suite/layouts/officer_record.h"
#include "suite/layouts/overdue_record.h"
#include "suite/layouts/postal_code_record.h"
#include "suite/layouts/provision_link_record.h"
#include "suite/layouts/rating_record.h"
#include "suite/layouts/refinanced_product_record.h"

namespace coopmod::exports::fqmzt10a {

// Work-field widths of the member block.
inline constexpr std::size_t kNameTextWidth = 180;
inline constexpr std::size_t kNameWidth = 160;
inline constexpr std::size_t kAddressTextWidth = 252;
inline constexpr std::size_t kAddressWidth = 243;
inline constexpr std::size_t kLocationCodeWidth = 6;

// What the per-credit step keeps in the program's static data: the record and key areas of
// the routines it calls (a lookup whose key equals the one of the record in hand is skipped)
// and the member's work fields.
struct CreditAreas {
    CreditAreas();

    Area<layouts::credit_state_record::kLength> credit_state;
    UnsetKeyAreas credit_state_keys{layouts::credit_state_record::kRoutineKeyAreas};
    Area<layouts::member_record::kLength> member;
    UnsetKeyAreas member_keys{layouts::member_record::kRoutineKeyAreas};
    Area<layouts::location_record::kLength> location;
    UnsetKeyAreas location_keys{layouts::location_record::kRoutineKeyAreas};
    Area<layouts::postal_code_record::kLength> postal_code;
    Area<layouts::member_status_record::kLength> member_status;
    UnsetKeyAreas member_status_keys{layouts::member_status_record::kRoutineKeyAreas};
    Area<layouts::activity_record::kLength> activity;
    UnsetKeyAreas activity_keys{layouts::activity_record::kRoutineKeyAreas};
    Area<layouts::office_record::kLength> office;
    UnsetKeyAreas office_keys{layouts::office_record::kRoutineKeyAreas};
    Area<layouts::interest_receivable_record::kLength> receivable;
    Area<layouts::provision_link_record::kLength> provision_link;
    std::array<char, layouts::provision_link_record::kCreditKey.width> provision_credit_key;
    UnsetKeyAreas provision_link_other_keys{
        std::span{layouts::provision_link_record::kRoutineKeyAreas}.subspan(1)};
    Area<layouts::rating_record::kLength> rating;
    Area<layouts::officer_record::kLength> officer;
    UnsetKeyAreas officer_keys{layouts::officer_record::kRoutineKeyAreas};
    Area<layouts::credit_product_record::kLength> product;
    UnsetKeyAreas product_keys{layouts::credit_product_record::kRoutineKeyAreas};
    Area<layouts::loan_condition_record::kLength> refinancing;
    UnsetKeyAreas refinancing_keys{layouts::loan_condition_record::kRoutineKeyAreas};
    Area<layouts::refinanced_product_record::kLength> refinanced_product;
    Area<layouts::overdue_record::kLength> overdue;
    Area<layouts::judicial_record::kLength> judicial;
    Area<layouts::judicial_product_record::kLength> judicial_product;
    Area<layouts::instalment_record::kLength> instalment;
    UnsetKeyAreas instalment_keys{layouts::instalment_record::kRoutineKeyAreas};
    Area<layouts::movement_record::kLength> movement;
    // The seventh of the movement routine's key areas carries the movement key.
    UnsetKeyAreas movement_keys{layouts::movement_record::kRoutineKeyAreas};
    InstalmentTable instalments;

    // The member code whose member block (address, location code, activity) the active branch
    // built last; a member record that the cancelled branch read builds none.
    std::array<char, layouts::member_record::kMemberCode.width> block_member;
    // True while the rating record in hand is the result of the active branch's own rating
    // step; the cancelled branch's search leaves another date's or another member's record.
    bool rating_from_active = false;

    // The member's work fields.
    std::array<char, kNameTextWidth> name_text;
    std::array<char, kNameWidth> name;
    std::array<char, kAddressTextWidth> address_text;
    std::array<char, kAddressWidth> address;
    char document_digit = ' ';
    std::array<char, layouts::member_record::kDocumentNumber.width> document_number;
    std::array<char, kLocationCodeWidth> location_code;
    // "1" when the refinancing step found the credit refinanced, else "0".
    char refinanced = ' ';
    // The computations' first argument.
    std::array<char, 8> computation_code;
};

// The per-credit step's view of one call: the runtime, the run's static data and its own.
struct CreditContext {
    runtime::Runtime& rt;
    Fqmzt10aRun& run;
    CreditAreas& areas;

    // Calls a suite record routine with the run's call fields.
    void call_record_routine(std::string_view routine, common::Field record,
                             std::span<const common::Field> key_areas = {});
    // The snapshot record in hand.
    common::Field snapshot() { return {run.snapshot.data(), run.snapshot.size()}; }
};

}  // namespace coopmod::exports::fqmzt10a
