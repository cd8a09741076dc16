#include "exports/fqmzt12a.h"

#include <algorithm>
#include <array>
#include <string>

#include "common/context_area.h"
#include "common/display.h"
#include "common/export_forms.h"
#include "common/packed.h"
#include "common/record_access.h"
#include "exports/export_file.h"
#include "exports/export_line.h"
#include "exports/suite_access.h"
#include "filehandler/files.h"
#include "suite/layouts/member_record.h"
#include "suite/layouts/savings_account_record.h"
#include "suite/layouts/savings_kind_record.h"
#include "suite/layouts/savings_product_record.h"

namespace coopmod::exports {

namespace {

using common::Field;
namespace account = suite::layouts::savings_account_record;
namespace member = suite::layouts::member_record;
namespace product = suite::layouts::savings_product_record;
namespace kind = suite::layouts::savings_kind_record;

constexpr std::string_view kRunningProgram = "Fqmzt12a";
constexpr std::string_view kExportFile = "Detalle_Depositos_por_Socios.txt";
constexpr std::string_view kDatabaseModule = "odbcrw32";
// The suite's savings module libraries, loaded in this order before each computation.
constexpr std::array<std::string_view, 2> kSavingsLibraries{"OAHOA", "OAHOR"};

constexpr std::string_view kAccountRoutine = "OAHOA02";
constexpr std::string_view kAlternativeAccountRoutine = "OAHOA110";
constexpr std::string_view kMemberRoutine = "OCLIA01";
constexpr std::string_view kProductRoutine = "OAHOA01";
constexpr std::string_view kKindRoutine = "OAHOA50";
constexpr std::string_view kSavingsComputation = "OAHOR141";
constexpr std::string_view kFlaggedSavingsComputation = "OAHOR140";
constexpr std::string_view kTermDepositComputation = "OAHOR209";
constexpr std::string_view kMessageRoutine = "SCONR53";

// Members by the holder's first and second document.
constexpr std::string_view kDocumentKey = "0004";
constexpr std::string_view kSecondDocumentKey = "0005";
// What a holder found by neither document shows as member number.
constexpr std::string_view kNoMemberNumber = "00000000";
// Accounts marked so are left out of the file.
constexpr std::string_view kExcludedAccount = "99999999";
// The message shown when an account's product is missing.
constexpr std::string_view kProductMissing = "000000783";
// The product's computation flag that picks OAHOR140.
constexpr char kFlaggedComputation = '9';
// The savings kind a kind lookup starts from, and the kind of a term deposit.
constexpr std::string_view kSavingsKind = "01";
constexpr std::string_view kTermDepositKind = "02";
// The value handed to every term-deposit computation.
constexpr std::string_view kTermDepositCode = "18";

constexpr common::EditPicture kTermPicture = common::EditPicture::parse("BZZZZ");
constexpr common::EditPicture kRatePicture = common::EditPicture::parse("ZZZZZ.ZZZ");
// The rate column shows 3 decimals; the product's rate has 4, and its last one is dropped by
// an integer division of its digits.
constexpr int kRateColumnScale = 3;
constexpr std::int64_t kDroppedDecimal = 10;

enum Column {
    kMemberCode,
    kMemberName,
    kAccountNumber,
    kOpened,
    kLastMovement,
    kTerm,
    kRate,
    kBalance
};

const LineLayout& line_layout() {
    static const LineLayout layout{
        {"Codigo Socio", 12}, {"Nombre Socio", 35}, {"No.Cuenta", 21}, {"Apertura", 10},
        {"U.Movto.", 10},     {"Plazo", 5},         {"T.Interes", 9},  {"Saldo", 20},
    };
    return layout;
}

// The account number as the file shows it: its five parts joined by "-".
void put_account_number(common::ConstField record, Field out) {
    const std::array parts{account::kOffice, account::kProductType, account::kProductSubtype,
                           account::kSerial, account::kCheckDigit};
    auto at = out.begin();
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0)
            *at++ = '-';
        const common::ConstField part = parts[i].in(record);
        at = std::copy(part.begin(), part.end(), at);
    }
}

class Fqmzt12a final : public runtime::Program {
  public:
    Fqmzt12a() : export_file_(line_layout().length()) {
        account_.fill(' ');
        member_.fill(' ');
        product_.fill(' ');
        kind_.fill(' ');
        common::packed::write(result_, 0);
        common::move_text(term_deposit_code_, kTermDepositCode);
        blank_field_.fill(' ');
    }

    void run(runtime::Runtime& rt, runtime::Args args) override {
        const common::ContextArea ctx{param(args, 0, common::ContextArea::kSize, kFqmzt12a)};
        if (!database_module_loaded_) {
            rt.load_library(kDatabaseModule);
            database_module_loaded_ = true;
        }
        common::move_text(ctx.running_program(), kRunningProgram);
        saved_block_.assign(ctx.saved_block().data(), ctx.saved_block().size());

        create_export_file(rt, export_file_, line_layout(), ctx, kExportFile);

        list_accounts(rt, ctx);

        export_file_.close(rt);
    }

    void on_cancel(runtime::Runtime& rt) override { export_file_.close_if_open(rt); }

  private:
    // The walk over the cooperative's accounts; returns at the end of the run's steps.
    void list_accounts(runtime::Runtime& rt, const common::ContextArea& ctx) {
        const std::string_view routine =
            is_alternative_caller(ctx) ? kAlternativeAccountRoutine : kAccountRoutine;
        common::fill(account::kAccountKey.in(Field{account_}), '0');
        std::copy_n(ctx.cooperative().begin(), account::kCooperative.width,
                    account::kCooperative.in(Field{account_}).begin());
        if (!call_account_routine(rt, ctx, routine, common::kStartNotLessCode))
            return;
        for (;;) {
            if (common::view(account::kCooperative.in(Field{account_})) !=
                common::view(ctx.cooperative()))
                return;
            if (listed(Field{account_}) && !list_account(rt, ctx))
                return;
            if (!call_account_routine(rt, ctx, routine, common::kReadNextCode))
                return;
        }
    }

    // An account with a balance that is not marked as excluded gets a line.
    static bool listed(common::ConstField record) {
        if (common::packed::read(account::kBalance.in(record)) == 0)
            return false;
        return common::view(account::kExclusionMark.in(record)) != kExcludedAccount;
    }

    // The line of one account; false when the run goes to its end.
    bool list_account(runtime::Runtime& rt, const common::ContextArea& ctx) {
        if (!find_holder(rt, ctx))
            return false;
        Field line = export_file_.record();
        const LineLayout& layout = line_layout();
        const Field acc{account_};
        const Field mem{member_};
        common::edit_member_code(member::kMemberCode.in(mem), layout.column(line, kMemberCode));
        common::move_text(layout.column(line, kMemberName), common::view(member::kName.in(mem)));
        put_account_number(acc, layout.column(line, kAccountNumber));
        common::edit_suppressed_date(common::kDatePicture, account::kOpeningDate.in(acc),
                                     layout.column(line, kOpened));
        common::edit_suppressed_date(common::kDatePicture, account::kLastMovementDate.in(acc),
                                     layout.column(line, kLastMovement));
        kTermPicture.edit(
            static_cast<std::int64_t>(common::display::read_unsigned(account::kTerm.in(acc))),
            layout.column(line, kTerm));

        if (!find_product(rt, ctx))
            return false;
        if (!find_kind(rt, ctx))
            return false;
        compute_savings(rt);

        // The rate and the balance as they stand after the computation.
        const bool term_deposit =
            common::view(kind::kSavingsKind.in(Field{kind_})) == kTermDepositKind;
        const common::Decimal rate =
            term_deposit
                ? common::packed::read_decimal(account::kTermRate.in(acc), account::kTermRate.scale)
                : common::Decimal(common::packed::read(product::kInterestRate.in(Field{product_})) /
                                      kDroppedDecimal,
                                  kRateColumnScale);
        kRatePicture.edit(rate, layout.column(line, kRate));
        common::kGroupedSignedAmountPicture.edit(
            common::packed::read_decimal(account::kBalance.in(acc), account::kBalance.scale),
            layout.column(line, kBalance));
        export_file_.write(rt);
        return true;
    }

    // The member by the holder's first document, then by the second; a holder found by neither
    // keeps the account's name and member number zero. False when the run goes to its end.
    bool find_holder(runtime::Runtime& rt, const common::ContextArea& ctx) {
        const Field mem{member_};
        const Field acc{account_};
        // Cooperative, document type and number, as both document keys hold them.
        std::array<char, member::kDocumentKey.width> document;
        std::copy_n(ctx.cooperative().begin(), member::kDocumentCooperative.width,
                    document.begin());
        std::copy_n(account::kHolderDocument.in(acc).begin(), account::kHolderDocument.width,
                    document.begin() + member::kDocumentCooperative.width);

        std::copy(document.begin(), document.end(), member::kDocumentKey.in(mem).begin());
        if (!call_member_routine(rt, ctx, kDocumentKey))
            return false;
        if (access_.found())
            return true;
        std::copy(document.begin(), document.end(), member::kSecondDocumentKey.in(mem).begin());
        if (!call_member_routine(rt, ctx, kSecondDocumentKey))
            return false;
        if (access_.found())
            return true;
        common::move_text(member::kName.in(mem), common::view(account::kAccountName.in(acc)));
        common::move_text(member::kMemberNumber.in(mem), kNoMemberNumber);
        return true;
    }

    // The account's product; a missing product shows its message and ends the run.
    bool find_product(runtime::Runtime& rt, const common::ContextArea& ctx) {
        const Field prod{product_};
        std::copy_n(ctx.cooperative().begin(), product::kCooperative.width,
                    product::kCooperative.in(prod).begin());
        std::copy_n(account::kProductCode.in(Field{account_}).begin(), product::kProductCode.width,
                    product::kProductCode.in(prod).begin());
        access_.set(common::kReadByKeyCode, common::kPrimaryKey);
        call(rt, kProductRoutine, access_.arguments(ctx, prod, product_key_areas_.fields()));
        if (access_.found())
            return true;
        if (access_.not_found()) {
            common::move_text(ctx.message_number(), kProductMissing);
            call(rt, kMessageRoutine, {ctx.bytes()});
            rt.cancel(kMessageRoutine);
        }
        return false;
    }

    // The account's savings kind; a kind not found leaves the savings kind "01".
    bool find_kind(runtime::Runtime& rt, const common::ContextArea& ctx) {
        const Field k{kind_};
        const Field product_type = account::kProductType.in(Field{account_});
        for (const auto& [coop, type] :
             {std::pair{kind::kCooperative, kind::kProductType},
              std::pair{kind::kCooperativeAgain, kind::kProductTypeAgain}}) {
            std::copy_n(ctx.cooperative().begin(), coop.width, coop.in(k).begin());
            std::copy_n(product_type.begin(), type.width, type.in(k).begin());
        }
        common::fill(kind::kKeyBlanks.in(k), ' ');
        common::move_text(kind::kSavingsKind.in(k), kSavingsKind);
        access_.set(common::kReadByKeyCode, common::kPrimaryKey);
        call(rt, kKindRoutine, access_.arguments(ctx, k, kind_key_areas_.fields()));
        return access_.found() || access_.not_found();
    }

    // The suite's savings computation for the account, cancelled after its call.
    void compute_savings(runtime::Runtime& rt) {
        for (std::string_view library : kSavingsLibraries)
            rt.load_library(library);
        if (common::view(kind::kSavingsKind.in(Field{kind_})) != kTermDepositKind) {
            const std::string_view routine =
                product::kComputationFlag.in(Field{product_})[0] == kFlaggedComputation
                    ? kFlaggedSavingsComputation
                    : kSavingsComputation;
            call(rt, routine, {product_, account_, kind_, result_});
            rt.cancel(routine);
            return;
        }
        const auto code = term_deposit_code_;
        call(rt, kTermDepositComputation,
             {product_, account_, kind_, result_, term_deposit_code_, blank_field_});
        rt.cancel(kTermDepositComputation);
        term_deposit_code_ = code;
    }

    // One call of the account routine; true when it found an account.
    bool call_account_routine(runtime::Runtime& rt, const common::ContextArea& ctx,
                              std::string_view routine, std::string_view operation) {
        access_.set(operation, common::kPrimaryKey);
        call(rt, routine, access_.arguments(ctx, account_, account_key_areas_.fields()));
        return access_.found();
    }

    // One lookup of the member routine; true when it found the member or answered not found.
    bool call_member_routine(runtime::Runtime& rt, const common::ContextArea& ctx,
                             std::string_view key_number) {
        access_.set(common::kReadByKeyCode, key_number);
        call(rt, kMemberRoutine, access_.arguments(ctx, member_, member_key_areas_.fields()));
        return access_.found() || access_.not_found();
    }

    // Static data. The area starts as spaces (record and key areas, the blank field), then the
    // declared values: the flag off, the result zero, "18", the open mode "00r".
    bool database_module_loaded_ = false;
    // CTX-SAVED-BLOCK as it stood at the start of the last run; not used further.
    std::string saved_block_;
    std::array<char, account::kLength> account_;
    std::array<char, member::kLength> member_;
    std::array<char, product::kLength> product_;
    std::array<char, kind::kLength> kind_;
    UnsetKeyAreas account_key_areas_{account::kRoutineKeyAreas};
    UnsetKeyAreas member_key_areas_{member::kRoutineKeyAreas};
    UnsetKeyAreas product_key_areas_{product::kRoutineKeyAreas};
    UnsetKeyAreas kind_key_areas_{kind::kRoutineKeyAreas};
    RecordAccessFields access_;
    // The computations' result: packed, 15 digits, zero at the first call and never reset.
    std::array<char, 8> result_;
    std::array<char, 2> term_deposit_code_;
    std::array<char, 2> blank_field_;
    filehandler::LineFile export_file_;
};

}  // namespace

void add_fqmzt12a(runtime::Runtime& rt) {
    rt.add(kFqmzt12a, runtime::Runtime::Factory{[] { return std::make_unique<Fqmzt12a>(); }});
}

}  // namespace coopmod::exports
