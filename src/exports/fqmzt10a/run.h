#pragma once
// The static data of FQMZT10A, the credit base export, that its steps share: the run's
// arguments, its sixteen files, the one set of call fields of the suite routines, the snapshot
// record in hand, the provision routine's area (its final close ends every run) and the stop
// with a message number. The program object is this data; the steps are functions over it.

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "common/context_area.h"
#include "common/text.h"
#include "exports/suite_access.h"
#include "filehandler/files.h"
#include "runtime/program.h"
#include "runtime/runtime.h"
#include "suite/layouts/loan_record.h"
#include "suite/layouts/provision_record.h"
#include "suite/layouts/record_layout.h"

namespace coopmod::exports::fqmzt10a {

namespace layouts = suite::layouts;

// Record lengths of the sixteen files.
inline constexpr std::size_t kBdc01Length = 1150;
inline constexpr std::size_t kBdc02aLength = 174;
inline constexpr std::size_t kBdc02bLength = 165;
inline constexpr std::size_t kBdc03Length = 521;
inline constexpr std::size_t kBdc04Length = 328;
inline constexpr std::size_t kCc01bcLength = 174;
inline constexpr std::size_t kCc01mcLength = 174;
inline constexpr std::size_t kCiiuLength = 92;
inline constexpr std::size_t kOficinasLength = 40;
inline constexpr std::size_t kSectoristasLength = 52;

// CC01BC-I, the account work file: one record per reconciled account group and sub-account.
namespace account_work {
inline constexpr std::size_t kLength = 74;
// The group followed by "000000", or by the account's characters 5-6 and "0000".
inline constexpr layouts::FieldSpec kAccountKey = layouts::text("account_key", 0, 10);
inline constexpr layouts::FieldSpec kAccountName = layouts::text("account_name", 10, 40);
inline constexpr layouts::FieldSpec kBalance = layouts::packed("balance", 50, 8, 2);
inline constexpr layouts::FieldSpec kEd01Amount = layouts::packed("ed01_amount", 58, 8, 2);
inline constexpr layouts::FieldSpec kDifference = layouts::packed("difference", 66, 8, 2);
}  // namespace account_work

// CC01MC-I, the annex work file: one record per credit type, five classifications each.
namespace annex_work {
inline constexpr std::size_t kLength = 154;
// The credit-type code followed by two spaces.
inline constexpr layouts::FieldSpec kCreditTypeKey = layouts::text("credit_type_key", 0, 4);
inline constexpr layouts::FieldSpec kCreditTypeName = layouts::text("credit_type_name", 4, 30);
// Classifications "A" to "E" are k = 0 to 4; each has three amounts in 24 bytes.
inline constexpr std::size_t kClassifications = 5;
inline constexpr std::size_t kClassificationStep = 24;
// The provision amount of classification k.
constexpr layouts::FieldSpec provision_amount(std::size_t k) {
    return layouts::packed("provision_amount", 34 + kClassificationStep * k, 8, 2);
}
// The ED01 amount of classification k.
constexpr layouts::FieldSpec ed01_amount(std::size_t k) {
    return layouts::packed("ed01_amount", 42 + kClassificationStep * k, 8, 2);
}
// The difference of classification k, worked out by the listing.
constexpr layouts::FieldSpec difference(std::size_t k) {
    return layouts::packed("difference", 50 + kClassificationStep * k, 8, 2);
}
}  // namespace annex_work

// CIIU-I: the activity code (the suite's 7 characters and 3 spaces) and its description.
namespace activity_work {
inline constexpr std::size_t kLength = 90;
inline constexpr layouts::FieldSpec kActivityCode = layouts::text("activity_code", 0, 10);
inline constexpr layouts::FieldSpec kDescription = layouts::text("description", 10, 80);
}  // namespace activity_work

// OFICINAS-I: "00000" and the suite's 3-digit office code, and the office name.
namespace office_work {
inline constexpr std::size_t kLength = 38;
inline constexpr layouts::FieldSpec kOfficeCode = layouts::digits("office_code", 0, 8);
inline constexpr layouts::FieldSpec kOfficeName = layouts::text("office_name", 8, 30);
}  // namespace office_work

// SECTORISTAS-I: the loan-officer code and name.
namespace officer_work {
inline constexpr std::size_t kLength = 50;
inline constexpr layouts::FieldSpec kOfficerCode = layouts::text("officer_code", 0, 10);
inline constexpr layouts::FieldSpec kOfficerName = layouts::text("officer_name", 10, 40);
}  // namespace officer_work

// The sixteen files of a run. Each object keeps its name, state and record area.
struct RunFiles {
    filehandler::LineFile bdc01{kBdc01Length};
    filehandler::LineFile bdc02a{kBdc02aLength};
    filehandler::LineFile bdc02b{kBdc02bLength};
    filehandler::LineFile bdc03{kBdc03Length};
    filehandler::LineFile bdc04{kBdc04Length};
    filehandler::LineFile cc01bc{kCc01bcLength};
    filehandler::IndexedFile cc01bc_i{account_work::kLength, 0, account_work::kAccountKey.width};
    filehandler::LineFile cc01mc{kCc01mcLength};
    filehandler::IndexedFile cc01mc_i{annex_work::kLength, 0, annex_work::kCreditTypeKey.width};
    filehandler::LineFile ocrea38{layouts::loan_record::kLength};
    filehandler::IndexedFile ciiu_i{activity_work::kLength, 0, activity_work::kActivityCode.width};
    filehandler::LineFile ciiu{kCiiuLength};
    filehandler::IndexedFile oficinas_i{office_work::kLength, 0, office_work::kOfficeCode.width};
    filehandler::LineFile oficinas{kOficinasLength};
    filehandler::IndexedFile sectoristas_i{officer_work::kLength, 0,
                                           officer_work::kOfficerCode.width};
    filehandler::LineFile sectoristas{kSectoristasLength};
};

// The static data of a run shared by its steps. The program derives from it; a step reaches
// the suite through call_routine, so the return code of its calls is the program's.
class Fqmzt10aRun : public runtime::Program {
  public:
    // Calls a routine by name; its return code becomes the program's.
    std::int32_t call_routine(runtime::Runtime& rt, std::string_view name, runtime::Args args) {
        return call(rt, name, args);
    }
    // Calls a routine by name with a fixed argument list.
    std::int32_t call_routine(runtime::Runtime& rt, std::string_view name,
                              std::initializer_list<runtime::Arg> args) {
        return call(rt, name, args);
    }

    // The message-number stop: puts the 9-digit number into CTX-MESSAGE-NUMBER and lets Sconr53
    // show the message. The step that stops then returns false, and the run goes to its end.
    void stop_with_message(runtime::Runtime& rt, std::string_view message_number);

    // Copies a file operation's status into RUN-FILE-STATUS and hands it back.
    filehandler::FileStatus track(filehandler::FileStatus status) {
        run_file_status = {status.text()[0], status.text()[1]};
        return status;
    }

    // The common area of the call in progress.
    common::ContextArea ctx() const { return common::ContextArea{context}; }

    // The caller's storage of the current call (valid while it runs).
    common::Field context;
    // Argument 2: period start date, YYYYMMDD.
    common::ConstField period_start{std::string_view{}};
    // Argument 3: report date, YYYYMMDD; the run's process date.
    common::ConstField report_date{std::string_view{}};
    // Argument 4: the date the instalments' due dates are compared with.
    common::ConstField due_date{std::string_view{}};

    RunFiles files;
    // RUN-FILE-STATUS: the status of the last operation on any of the sixteen files.
    std::array<char, 2> run_file_status{' ', ' '};
    // The one set of call fields of every suite routine the run calls, the usage log's insert
    // included: the log's insert leaves open mode "000" behind, and the start of each run puts
    // "00r" back.
    RecordAccessFields access;

    // The snapshot record in hand: the loan just read from the snapshot work file.
    std::array<char, layouts::loan_record::kLength> snapshot;
    // OCREA147's record area and key areas: read per credit, and sent the final close.
    std::array<char, layouts::provision_record::kLength> provision_record;
    UnsetKeyAreas provision_key_areas{layouts::provision_record::kRoutineKeyAreas};

  protected:
    // Static data starts as spaces.
    Fqmzt10aRun() {
        snapshot.fill(' ');
        provision_record.fill(' ');
    }
};

// What the per-credit step keeps from credit to credit: the suite routines' record areas, key
// areas, caches and work fields (defined with the step).
struct CreditAreas;

// Builds and writes the rows of the credit in `run.snapshot`, just read from the snapshot work
// file. False when the run must go to its end (a message-number stop or an unexpected status).
bool credit_step(runtime::Runtime& rt, Fqmzt10aRun& run, CreditAreas& areas);

}  // namespace coopmod::exports::fqmzt10a
