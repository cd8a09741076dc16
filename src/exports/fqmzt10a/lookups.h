#pragma once
// The per-credit lookups of FQMZT10A: the keys built from the snapshot record, the member block
// (name, address, location, document and activity of the credit's holder), the office, interest
// receivable, provision, officer and product lookups, the computations that fill the credit's
// instalment table, and the step that runs them for each credit before its row is built.

#include <string>
#include <string_view>

#include "common/decimal.h"
#include "common/text.h"
#include "exports/fqmzt10a/credit.h"

namespace coopmod::exports::fqmzt10a {

// Copies a field into another, as far as both go.
void copy_field(common::ConstField from, common::Field to);
// The credit key of a snapshot record: the member code and the bytes after the credit status
// up to the loan suffix (28 characters).
void put_credit_key(common::ConstField snapshot, common::Field out);
// The product key of a snapshot record: the cooperative and the product code (10 characters).
void put_product_key(common::ConstField snapshot, common::Field out);

// The account work file's key of an account column's group: the first four characters, the
// third turned to "0", and "000000".
std::string group_key(common::ConstField account);
// The key of its sub-account: the group, characters 5-6 of the account and characters 7-10 of
// an account column ("0000" for a bare 6-character account code).
std::string sub_account_key(common::ConstField account);
// Adds an amount to the ED01 amount of the account work record of `key` and rewrites it; false
// when the file holds no such record.
bool add_to_account(CreditContext& c, std::string_view key, common::Decimal value);

// The provision link of the credit (key number "0001"), its area first set to hold no link.
// False when the routine answers anything but found or not found.
bool look_up_provision_link(CreditContext& c);

// The member block of an active credit: name, address, location names and code, document and
// activity of the credit's holder. False when the run goes to its end.
bool active_member_block(CreditContext& c);
// The member lookup and name of either branch; skipped while the member in hand is the credit's
// holder. False when the run goes to its end.
bool look_up_member(CreditContext& c);
// The member status lookup (skipped on the same key) and the document-type search. False when
// the run goes to its end.
bool look_up_document(CreditContext& c);

}  // namespace coopmod::exports::fqmzt10a
