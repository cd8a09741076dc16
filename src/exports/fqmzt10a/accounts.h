#pragma once
// The account reconciliation of FQMZT10A: the account work file CC01BC-I, one record per
// reconciled account group and sub-account of the chart of accounts with its balance up to the
// report month, the ED01 amounts the credits add to it, and the listing CC01BC written from it.

#include <array>

#include "exports/export_line.h"
#include "exports/fqmzt10a/run.h"
#include "exports/suite_access.h"
#include "runtime/runtime.h"
#include "suite/layouts/account_balance_record.h"
#include "suite/layouts/chart_account_record.h"

namespace coopmod::exports::fqmzt10a {

// The record and key areas of the chart-of-accounts and balance routines (static data).
struct AccountAreas {
    AccountAreas() {
        chart.fill(' ');
        balance.fill(' ');
    }
    std::array<char, suite::layouts::chart_account_record::kLength> chart;
    UnsetKeyAreas chart_key_areas{suite::layouts::chart_account_record::kRoutineKeyAreas};
    std::array<char, suite::layouts::account_balance_record::kLength> balance;
    UnsetKeyAreas balance_key_areas{suite::layouts::account_balance_record::kRoutineKeyAreas};
};

// The CC01BC line: account key, name, balance, ED01 amount, difference, observations.
const LineLayout& cc01bc_layout();

// The account group of an account code: its first four characters with the third one "0".
std::string account_group(common::ConstField account_code);
// True for the thirteen groups that are reconciled.
bool is_reconciled_group(std::string_view group);

// Creates the group and sub-account records of CC01BC-I from the chart of accounts, then adds
// each account's balance up to the report month.
void fill_account_work(runtime::Runtime& rt, Fqmzt10aRun& run, AccountAreas& areas);

// Writes one CC01BC line per CC01BC-I record, in key order.
void write_account_listing(runtime::Runtime& rt, Fqmzt10aRun& run);

}  // namespace coopmod::exports::fqmzt10a
