#include "exports/fqmzt13a.h"

#include <algorithm>
#include <array>
#include <string>

#include "common/context_area.h"
#include "common/export_forms.h"
#include "common/packed.h"
#include "common/record_access.h"
#include "exports/export_file.h"
#include "exports/export_line.h"
#include "exports/suite_access.h"
#include "filehandler/files.h"
#include "suite/layouts/contribution_account_record.h"
#include "suite/layouts/member_record.h"

namespace coopmod::exports {

namespace {

using common::Field;
namespace member = suite::layouts::member_record;
namespace contribution = suite::layouts::contribution_account_record;

constexpr std::string_view kRunningProgram = "Fqmzt13a";
constexpr std::string_view kExportFile = "Padron_Socios_con_Aportaciones.txt";
constexpr std::string_view kDatabaseModule = "odbcrw32";

constexpr std::string_view kMemberRoutine = "OCLIA01";
constexpr std::string_view kContributionRoutine = "OAPOA02";
constexpr std::string_view kAlternativeContributionRoutine = "OAPOA13";

// The member number of the walk's start.
constexpr std::string_view kZeroMemberNumber = "00000000";
// A member is listed while these hold.
constexpr std::string_view kNotWithdrawn = "00000000";
constexpr std::string_view kListedFlag = "N";
// The account line flag: "0" at each new member, "1" once one of its accounts got a line.
constexpr char kNoAccountLine = '0';
constexpr char kAccountLineWritten = '1';
// The date column of a member without accounts: a zero date, so blanks.
constexpr std::string_view kZeroDate = "00000000";

enum Column { kMemberCode, kMemberName, kAdmission, kLastMovement, kBalance };

const LineLayout& line_layout() {
    static const LineLayout layout{
        {"Codigo Socio", 12}, {"Nombre Socio", 35}, {"Ingreso", 10},
        {"U.Movto.", 10},     {"Saldo", 20},
    };
    return layout;
}

class Fqmzt13a final : public runtime::Program {
  public:
    Fqmzt13a() : export_file_(line_layout().length()) {
        member_.fill(' ');
        account_.fill(' ');
    }

    void run(runtime::Runtime& rt, runtime::Args args) override {
        const common::ContextArea ctx{param(args, 0, common::ContextArea::kSize, kFqmzt13a)};
        if (!database_module_loaded_) {
            rt.load_library(kDatabaseModule);
            database_module_loaded_ = true;
        }
        common::move_text(ctx.running_program(), kRunningProgram);
        saved_block_.assign(ctx.saved_block().data(), ctx.saved_block().size());

        create_export_file(rt, export_file_, line_layout(), ctx, kExportFile);

        list_members(rt, ctx);

        export_file_.close(rt);
    }

    void on_cancel(runtime::Runtime& rt) override { export_file_.close_if_open(rt); }

  private:
    // The walk over the cooperative's members in name order.
    void list_members(runtime::Runtime& rt, const common::ContextArea& ctx) {
        const Field mem{member_};
        common::move_text(member::kMemberNumber.in(mem), kZeroMemberNumber);
        common::fill(member::kNameKey.in(mem), '0');
        std::copy_n(ctx.cooperative().begin(), member::kNameCooperative.width,
                    member::kNameCooperative.in(mem).begin());
        if (!call_member_routine(rt, ctx, common::kStartNotLessCode))
            return;
        for (;;) {
            if (common::view(member::kCooperative.in(mem)) != common::view(ctx.cooperative()))
                return;
            if (listed(mem) && !list_member(rt, ctx))
                return;
            if (!call_member_routine(rt, ctx, common::kReadNextCode))
                return;
        }
    }

    static bool listed(common::ConstField record) {
        return common::view(member::kWithdrawalDate.in(record)) == kNotWithdrawn &&
               common::view(member::kInactiveFlag.in(record)) == kListedFlag;
    }

    // The lines of one member; false when the run goes to its end.
    bool list_member(runtime::Runtime& rt, const common::ContextArea& ctx) {
        const std::string_view routine =
            is_alternative_caller(ctx) ? kAlternativeContributionRoutine : kContributionRoutine;
        const Field acc{account_};
        const common::ConstField code = member::kMemberCode.in(Field{member_});
        account_line_flag_ = kNoAccountLine;
        common::fill(contribution::kAccountKey.in(acc), '0');
        std::copy(code.begin(), code.end(), contribution::kMemberCode.in(acc).begin());
        access_.set(common::kStartNotLessCode, common::kPrimaryKey);
        call(rt, routine, access_.arguments(ctx, acc));
        if (access_.found()) {
            for (;;) {
                if (common::view(contribution::kMemberCode.in(acc)) != common::view(code))
                    break;
                const common::ConstField balance = contribution::kBalance.in(acc);
                if (common::packed::read(balance) != 0) {
                    write_line(rt, contribution::kLastMovementDate.in(acc),
                               common::packed::read_decimal(balance, contribution::kBalance.scale));
                    account_line_flag_ = kAccountLineWritten;
                }
                access_.set(common::kReadNextCode, common::kPrimaryKey);
                call(rt, routine, access_.arguments(ctx, acc));
                if (access_.status() == kNoMoreRecords)
                    break;
                if (!access_.found())
                    return false;
            }
        } else if (access_.status() != kNotFound && access_.status() != kNoMoreRecords) {
            return false;
        }
        if (account_line_flag_ != kAccountLineWritten)
            write_line(rt, common::ConstField{kZeroDate.data(), kZeroDate.size()},
                       common::Decimal{});
        return true;
    }

    // Writes one line of the member in hand with a movement date and a balance.
    void write_line(runtime::Runtime& rt, common::ConstField last_movement,
                    common::Decimal balance) {
        Field line = export_file_.record();
        const LineLayout& layout = line_layout();
        const Field mem{member_};
        common::edit_member_code(member::kMemberCode.in(mem), layout.column(line, kMemberCode));
        common::move_text(layout.column(line, kMemberName), common::view(member::kName.in(mem)));
        common::edit_suppressed_date(common::kDatePicture, member::kAdmissionDate.in(mem),
                                     layout.column(line, kAdmission));
        common::edit_suppressed_date(common::kDatePicture, last_movement,
                                     layout.column(line, kLastMovement));
        common::kGroupedSignedAmountPicture.edit(balance, layout.column(line, kBalance));
        export_file_.write(rt);
    }

    // One call of the member routine by the name key; true when it returned a member.
    bool call_member_routine(runtime::Runtime& rt, const common::ContextArea& ctx,
                             std::string_view operation) {
        access_.set(operation, common::kFirstAlternateKey);
        call(rt, kMemberRoutine, access_.arguments(ctx, member_, member_key_areas_.fields()));
        return access_.found();
    }

    // Static data. The area starts as spaces (record and key areas, the account line flag), then
    // the declared values: the flag off and the open mode "00r".
    bool database_module_loaded_ = false;
    // CTX-SAVED-BLOCK as it stood at the start of the last run; not used further.
    std::string saved_block_;
    std::array<char, member::kLength> member_;
    std::array<char, contribution::kLength> account_;
    UnsetKeyAreas member_key_areas_{member::kRoutineKeyAreas};
    RecordAccessFields access_;
    char account_line_flag_ = ' ';
    filehandler::LineFile export_file_;
};

}  // namespace

void add_fqmzt13a(runtime::Runtime& rt) {
    rt.add(kFqmzt13a, runtime::Runtime::Factory{[] { return std::make_unique<Fqmzt13a>(); }});
}

}  // namespace coopmod::exports
