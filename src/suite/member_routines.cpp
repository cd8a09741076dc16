#include "suite/member_routines.h"

#include "suite/layouts/member_record.h"
#include "suite/routine_keys.h"

namespace coopmod::suite {

namespace {

namespace member = layouts::member_record;

}  // namespace

void add_member_routine_configs(std::vector<RoutineConfig>& table) {
    // OCLIA01: key 0 the member code, key 1 cooperative and name (the roster's order), keys 4
    // and 5 the two documents. Names and documents repeat (a second document is often blank).
    // Key numbers 2 and 3 belong to lookups the module never makes; they are kept by the
    // member code so that the document keys keep their numbers.
    table.push_back(
        routine_of("OCLIA01", member::layout(), key_area_lengths(member::kRoutineKeyAreas),
                   {key_on(member::kMemberCode, false), key_on(member::kNameKey, true),
                    key_on(member::kMemberCode, true), key_on(member::kMemberCode, true),
                    key_on(member::kDocumentKey, true), key_on(member::kSecondDocumentKey, true)}));
}

}  // namespace coopmod::suite
