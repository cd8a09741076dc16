#include "exports/fqmzt11a/program.h"

#include <algorithm>
#include <array>
#include <string>

#include "common/context_area.h"
#include "common/display.h"
#include "common/export_forms.h"
#include "common/packed.h"
#include "common/record_access.h"
#include "exports/export_file.h"
#include "exports/export_names.h"
#include "exports/fqmzt11a/columns.h"
#include "exports/rating_digit.h"
#include "exports/record_area.h"
#include "exports/suite_access.h"
#include "exports/work_file_name.h"
#include "filehandler/files.h"
#include "suite/layouts/credit_product_record.h"
#include "suite/layouts/currency_record.h"
#include "suite/layouts/guarantee_kind_record.h"
#include "suite/layouts/guarantee_record.h"
#include "suite/layouts/instalment_record.h"
#include "suite/layouts/loan_condition_record.h"
#include "suite/layouts/loan_exclusion_record.h"
#include "suite/layouts/loan_record.h"
#include "suite/layouts/member_record.h"
#include "suite/layouts/member_status_record.h"
#include "suite/layouts/office_record.h"
#include "suite/layouts/officer_record.h"
#include "suite/layouts/provision_link_record.h"
#include "suite/layouts/provision_record.h"
#include "suite/layouts/rating_record.h"

namespace coopmod::exports {

namespace {

using common::ConstField;
using common::Field;
using namespace fqmzt11a;
namespace layouts = suite::layouts;
namespace loan = layouts::loan_record;
namespace member = layouts::member_record;
namespace status_rec = layouts::member_status_record;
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

constexpr std::string_view kRunningProgram = "Fqmzt11a";
constexpr std::string_view kProcessName = "FQMZT10A";
constexpr std::string_view kExportFile = "Evaluacion_Exigencias_Provisiones_Creditos.txt";
// The work file's name: the time of day HHMMSSCC, then this, in a field of 42 characters.
constexpr std::string_view kWorkFile = "Ocrea38.Dat";
constexpr std::size_t kWorkNameWidth = 42;
constexpr std::string_view kDatabaseModule = "odbcrw32";

constexpr std::string_view kLoanRoutine = "OCREA38";
constexpr std::string_view kExclusionRoutine = "OCREA149";
constexpr std::string_view kProcessRoutine = "ocrer293";
constexpr std::string_view kMemberRoutine = "OCLIA01";
constexpr std::string_view kMemberStatusRoutine = "OCLIA12";
constexpr std::string_view kCurrencyRoutine = "FCONA15";
constexpr std::string_view kProductRoutine = "OCREA03";
constexpr std::string_view kOfficeRoutine = "SCONA05";
constexpr std::string_view kOfficerRoutine = "OCLIA19";
constexpr std::string_view kRateRoutine = "Ocrer646";
constexpr std::string_view kInstalmentRoutine = "OCREA48";
constexpr std::string_view kConditionRoutine = "OCREA105";
constexpr std::string_view kRatingRoutine = "OCREA91";
constexpr std::string_view kProvisionLinkRoutine = "OCREA93";
constexpr std::string_view kProvisionRoutine = "OCREA147";
constexpr std::string_view kGuaranteeRoutine = "OCREA37";
constexpr std::string_view kGuaranteeKindRoutine = "OCLIA08";
constexpr std::string_view kRemoveRoutine = "Remove";

constexpr std::string_view kActiveCredit = "00";
constexpr std::string_view kLocalCurrency = "000";
constexpr std::string_view kNoError = "0";
// Members whose loans are not evaluated, and the status of a member without a status record.
constexpr std::string_view kWithdrawnMember = "03";
constexpr std::string_view kExcludedMember = "07";
constexpr std::string_view kDefaultMemberStatus = "01";
// What a member who is not found is shown with.
constexpr std::string_view kNoDocumentType = "NA";
constexpr std::string_view kNoDocumentNumber = "No tiene";
constexpr char kDefaultCreditType = 'B';
constexpr std::string_view kNoReschedule = "0000";
constexpr std::string_view kRescheduledText = "Recalendarizado y refinanciado";
constexpr std::string_view kRefinancedText = "Refinanciado";
constexpr std::string_view kZeroDate = "00000000";
constexpr char kOverdueState = '1';
// The rating letters "A" to "E" give the digits "0" to "4"; any other letter "0".
constexpr char kDefaultRatingLetter = 'A';
constexpr char kNoProvision = '0';
constexpr char kProvisionFound = '1';
constexpr int kFourDigits = 4;

bool same(ConstField a, ConstField b) {
    return common::view(a) == common::view(b);
}

void copy(ConstField from, Field to) {
    std::copy_n(from.begin(), std::min(from.size(), to.size()), to.begin());
}

std::int64_t number(ConstField digits) {
    return static_cast<std::int64_t>(common::display::read_unsigned(digits));
}

common::Decimal amount(const layouts::FieldSpec& field, ConstField record) {
    return common::packed::read_decimal(field.in(record), field.scale);
}

class Fqmzt11a final : public runtime::Program {
  public:
    Fqmzt11a() : export_file_(kLineAreaLength), work_file_(loan::kLength) {
        common::move_text(Field{process_option_1_}, "N");
        common::move_text(Field{process_option_2_}, "N");
        common::move_text(Field{process_number_}, "000");
        member_status_.fill(' ');
        classified_member_.fill(' ');
        remove_result_.fill(' ');
        provision_credit_key_.fill(' ');
        work_name_.fill(' ');
    }

    void run(runtime::Runtime& rt, runtime::Args args) override {
        const common::ContextArea ctx{param(args, 0, common::ContextArea::kSize, kFqmzt11a)};
        if (!database_module_loaded_) {
            rt.load_library(kDatabaseModule);
            database_module_loaded_ = true;
        }
        common::move_text(ctx.running_program(), kRunningProgram);
        saved_block_.assign(ctx.saved_block().data(), ctx.saved_block().size());
        const std::string work_name =
            reserve_work_name(rt, work_file_, rt.clock().now().time, [&ctx](std::string_view time) {
                return temp_name(ctx.drive()[0], std::string(time).append(kWorkFile),
                                 kWorkNameWidth);
            });
        common::move_text(Field{work_name_}, work_name);

        select_loans(rt, ctx);
        work_file_.open_input(rt);

        common::move_text(ctx.process_name(), kProcessName);
        call(rt, kProcessRoutine,
             {ctx.bytes(), Field{process_option_1_}, Field{process_option_2_},
              Field{process_number_}});

        create_export_file(rt, export_file_, title_layout(), ctx, kExportFile);
        detail_layout().put_separators(export_file_.record());

        while (work_file_.read_next(rt) == filehandler::file_status::kDone) {
            copy(work_file_.record(), loan_.field());
            if (!evaluate_loan(rt, ctx))
                break;
        }
        end_run(rt, ctx);
    }

    void on_cancel(runtime::Runtime& rt) override {
        export_file_.close_if_open(rt);
        work_file_.close_if_open(rt);
    }

  private:
    // The loans in force of the cooperative, disbursed by the process date and not excluded,
    // into the work file, in the loan routine's order.
    void select_loans(runtime::Runtime& rt, const common::ContextArea& ctx) {
        work_file_.open_output(rt);
        const Field rec = loan_.field();
        common::fill(loan::kLoanKey.in(rec), '0');
        copy(ctx.cooperative(), loan::kCooperative.in(rec));
        call_loan_routine(rt, ctx, common::kStartNotLessCode);
        while (access_.found() && same(loan::kCooperative.in(rec), ctx.cooperative())) {
            const Selection s = selection(rt, ctx);
            if (s == Selection::kEnd)
                break;
            if (s == Selection::kTaken)
                work_file_.write(rt, loan_.cfield());
            call_loan_routine(rt, ctx, common::kReadNextCode);
        }
        work_file_.close(rt);
    }

    enum class Selection { kTaken, kSkipped, kEnd };

    // The period, status and exclusion tests of the loan in hand; a failed exclusion lookup
    // ends the selection.
    Selection selection(runtime::Runtime& rt, const common::ContextArea& ctx) {
        const ConstField rec = loan_.cfield();
        if (common::view(loan::kDisbursementDate.in(rec)) > common::view(ctx.process_date()) ||
            common::view(loan::kCreditStatus.in(rec)) > kActiveCredit)
            return Selection::kSkipped;
        put_credit_key(layouts::loan_exclusion_record::kCreditKey.in(exclusion_.field()));
        access_.set(common::kReadByKeyCode, common::kPrimaryKey);
        call(rt, kExclusionRoutine, access_.arguments(ctx, exclusion_.field()));
        if (access_.found())
            return Selection::kSkipped;
        return access_.not_found() ? Selection::kTaken : Selection::kEnd;
    }

    void call_loan_routine(runtime::Runtime& rt, const common::ContextArea& ctx,
                           std::string_view operation) {
        access_.set(operation, common::kPrimaryKey);
        call(rt, kLoanRoutine, access_.arguments(ctx, loan_.field(), loan_key_areas_.fields()));
    }

    // The credit key of the loan in hand: the member code and the loan key after the status.
    void put_credit_key(Field out) const {
        const ConstField rec = loan_.cfield();
        const ConstField code = loan::kMemberCode.in(rec);
        const ConstField tail = loan::kCreditKeyTail.in(rec);
        std::copy(code.begin(), code.end(), out.begin());
        std::copy(tail.begin(), tail.end(), out.begin() + code.size());
    }

    // One loan of the work file; false when the run goes to its end.
    bool evaluate_loan(runtime::Runtime& rt, const common::ContextArea& ctx) {
        Field line = export_file_.record();
        const LineLayout& layout = detail_layout();
        common::edit_member_code(loan::kMemberCode.in(loan_.cfield()),
                                 layout.column(line, kMemberCode));
        if (!look_up_member(rt, ctx))
            return false;
        if (common::view(ConstField{Field{member_status_}}) == kWithdrawnMember ||
            common::view(ConstField{Field{member_status_}}) == kExcludedMember)
            return true;
        if (!member_columns(rt, ctx, line) || !no_error(ctx))
            return false;
        if (!loan_columns(rt, ctx, line) || !no_error(ctx))
            return false;
        common::edit_suppressed_date(kMaturityDatePicture, loan::kMaturityDate.in(loan_.cfield()),
                                     layout.column(line, kMaturityDate));
        if (!term_change(rt, ctx, line))
            return false;
        if (!same(loan::kMemberCode.in(loan_.cfield()), ConstField{Field{classified_member_}})) {
            classify(rt, ctx);
            if (!no_error(ctx))
                return false;
        }
        if (!provision_columns(rt, ctx, line))
            return false;
        guarantee_columns(rt, ctx, line);
        if (!no_error(ctx))
            return false;
        export_file_.write(rt);
        return true;
    }

    static bool no_error(const common::ContextArea& ctx) {
        return common::view(ctx.error_flag()) == kNoError;
    }

    // The member block: the member record and its status, looked up once per member.
    bool look_up_member(runtime::Runtime& rt, const common::ContextArea& ctx) {
        const Field mem = member_.field();
        const ConstField code = loan::kMemberCode.in(loan_.cfield());
        if (same(code, member::kMemberCode.in(mem)))
            return true;
        copy(code, member::kMemberCode.in(mem));
        access_.set(common::kReadByKeyCode, common::kPrimaryKey);
        call(rt, kMemberRoutine, access_.arguments(ctx, mem, member_key_areas_.fields()));
        if (access_.not_found()) {
            common::move_text(member::kName.in(mem),
                              common::view(loan::kMemberNumber.in(loan_.cfield())));
            common::move_text(member::kDocumentType.in(mem), kNoDocumentType);
            common::move_text(member::kDocumentNumber.in(mem), kNoDocumentNumber);
            common::fill(member::kSecondDocumentType.in(mem), ' ');
            common::fill(member::kSecondDocumentNumber.in(mem), ' ');
            common::move_text(Field{member_status_}, kDefaultMemberStatus);
            return true;
        }
        if (!access_.found())
            return false;
        const Field st = status_record_.field();
        copy(member::kCooperative.in(mem), status_rec::kCooperative.in(st));
        copy(member::kStatusNumber.in(mem), status_rec::kStatusNumber.in(st));
        access_.set(common::kReadByKeyCode, common::kPrimaryKey);
        call(rt, kMemberStatusRoutine, access_.arguments(ctx, st, status_key_areas_.fields()));
        if (access_.found())
            copy(status_rec::kMemberStatus.in(st), Field{member_status_});
        else if (access_.not_found())
            common::move_text(Field{member_status_}, kDefaultMemberStatus);
        else
            return false;
        return true;
    }

    // Columns 2 to 6: the member's name and document, the loan number and the currency.
    bool member_columns(runtime::Runtime& rt, const common::ContextArea& ctx, Field line) {
        const LineLayout& layout = detail_layout();
        const ConstField mem = member_.cfield();
        const ConstField rec = loan_.cfield();
        common::move_text(layout.column(line, kMemberName), common::view(member::kName.in(mem)));
        put_document(mem, layout.column(line, kDocument));
        put_loan_number(rec, layout.column(line, kLoanNumber));
        put_loan_number(rec, layout.column(line, kPromissoryNote));
        const ConstField code = loan::kCurrencyCode.in(rec);
        if (common::view(code) == kLocalCurrency) {
            common::move_text(layout.column(line, kCurrency), common::view(ctx.currency_name()));
            return true;
        }
        const Field cur = currency_.field();
        copy(loan::kCooperative.in(rec), currency::kCooperative.in(cur));
        copy(code, currency::kCurrencyCode.in(cur));
        common::move_text(currency::kCurrencyName.in(cur), common::view(code));
        access_.set(common::kReadByKeyCode, common::kPrimaryKey);
        call(rt, kCurrencyRoutine, access_.arguments(ctx, cur, currency_key_areas_.fields()));
        common::move_text(layout.column(line, kCurrency),
                          common::view(currency::kCurrencyName.in(cur)));
        return true;
    }

    // A cached lookup: skipped while the key is the one of the record in hand. Answers the
    // status class of the call made (or "found" when none was made).
    enum class Lookup { kFound, kNotFound, kFailed };
    Lookup cached_lookup(runtime::Runtime& rt, const common::ContextArea& ctx,
                         std::string_view routine, Field record, ConstField key,
                         std::span<const Field> key_areas) {
        if (same(key, record.first(key.size())))
            return Lookup::kFound;
        copy(key, record);
        access_.set(common::kReadByKeyCode, common::kPrimaryKey);
        call(rt, routine, access_.arguments(ctx, record, key_areas));
        if (access_.found())
            return Lookup::kFound;
        return access_.not_found() ? Lookup::kNotFound : Lookup::kFailed;
    }

    // A name column fed by a cached lookup keyed on the cooperative and a code of the loan; a
    // record that is not found shows the code in place of the name. False when the lookup
    // failed.
    bool name_column(runtime::Runtime& rt, const common::ContextArea& ctx, std::string_view routine,
                     Field record, std::span<const Field> key_areas, ConstField cooperative,
                     ConstField code, const layouts::FieldSpec& name, Field column) {
        std::string key{common::view(cooperative)};
        key += common::view(code);
        switch (cached_lookup(rt, ctx, routine, record, key, key_areas)) {
            case Lookup::kNotFound:
                common::move_text(name.in(record), common::view(code));
                break;
            case Lookup::kFailed:
                return false;
            case Lookup::kFound:
                break;
        }
        common::move_text(column, common::view(name.in(ConstField{record})));
        return true;
    }

    // Columns 7 to 21: product, office, officer, dates, amounts, rates, instalments, term.
    bool loan_columns(runtime::Runtime& rt, const common::ContextArea& ctx, Field line) {
        const LineLayout& layout = detail_layout();
        const ConstField rec = loan_.cfield();
        const ConstField coop = loan::kCooperative.in(rec);

        std::string key{common::view(coop)};
        key += common::view(loan::kProductCode.in(rec));
        const Field prod = product_.field();
        switch (cached_lookup(rt, ctx, kProductRoutine, prod, key, product_key_areas_.fields())) {
            case Lookup::kNotFound:
                product::kCreditType.in(prod)[0] = kDefaultCreditType;
                break;
            case Lookup::kFailed:
                return false;
            case Lookup::kFound:
                break;
        }
        put_credit_type(product::kCreditType.in(prod)[0], layout.column(line, kCreditType));
        common::move_text(layout.column(line, kProductName),
                          common::view(product::kProductName.in(prod)));

        if (!name_column(rt, ctx, kOfficeRoutine, office_.field(), office_key_areas_.fields(), coop,
                         loan::kOfficeCode.in(rec), office::kOfficeName,
                         layout.column(line, kOffice)))
            return false;
        if (!name_column(rt, ctx, kOfficerRoutine, officer_.field(), officer_key_areas_.fields(),
                         coop, loan::kOfficerCode.in(rec), officer::kOfficerName,
                         layout.column(line, kOfficer)))
            return false;

        common::edit_suppressed_date(kDisbursementDatePicture, loan::kDisbursementDate.in(rec),
                                     layout.column(line, kDisbursementDate));
        const common::Decimal lent = amount(loan::kLoanAmount, rec);
        const common::Decimal balance = amount(loan::kBalance, rec);
        kLoanAmountPicture.edit(lent, layout.column(line, kLoanAmount));
        common::kGroupedSignedAmountPicture.edit(balance, layout.column(line, kBalance));
        common::kGroupedSignedAmountPicture.edit(as_packed_amount(lent - balance),
                                                 layout.column(line, kAmountPaid));

        call(rt, kRateRoutine, {ctx.bytes(), prod, loan_.field()});
        const std::int64_t annual = common::packed::read(product::kRate.in(ConstField{prod}));
        edit_rate(annual, layout.column(line, kAnnualRate));
        // The monthly rate takes the rate field's place, as the suite's programs leave it.
        const std::int64_t monthly = monthly_rate(annual);
        common::packed::write(product::kRate.in(prod), monthly);
        edit_rate(monthly, layout.column(line, kMonthlyRate));

        const std::int64_t instalments = number(loan::kInstalmentCount.in(rec));
        const std::int64_t frequency = number(loan::kInstalmentFrequency.in(rec));
        kCountPicture.edit(instalments, layout.column(line, kInstalmentCount));
        edit_term_months(instalments, frequency, number(loan::kFirstInstalmentDays.in(rec)),
                         layout.column(line, kTermMonths));
        kCountPicture.edit(last_digits(frequency, kFourDigits), layout.column(line, kFrequency));
        common::edit_small_number(
            last_digits(number(loan::kGraceInstalments.in(rec)) * frequency, kFourDigits),
            layout.column(line, kGraceDays));
        common::edit_small_number(overdue_count(rt, ctx, ctx.process_date()),
                                  layout.column(line, kOverdueCount));
        return true;
    }

    // The unpaid instalments of the loan due before the process date, in the routine's order up
    // to the first one due on or after it.
    std::int64_t overdue_count(runtime::Runtime& rt, const common::ContextArea& ctx,
                               ConstField process_date) {
        const Field ins = instalment_.field();
        common::fill(instalment::kInstalmentKey.in(ins), '0');
        put_credit_key(instalment::kCreditKey.in(ins));
        std::string credit_key{common::view(instalment::kCreditKey.in(ins))};
        std::int64_t count = 0;
        access_.set(common::kStartNotLessCode, common::kPrimaryKey);
        for (;;) {
            call(rt, kInstalmentRoutine,
                 access_.arguments(ctx, ins, instalment_key_areas_.fields()));
            if (!access_.found() || common::view(instalment::kCreditKey.in(ins)) != credit_key ||
                common::view(instalment::kDueDate.in(ins)) >= common::view(process_date))
                break;
            if (instalment::kState.in(ins)[0] == kOverdueState)
                count = last_digits(count + 1, kFourDigits);
            access_.set(common::kReadNextCode, common::kPrimaryKey);
        }
        return count;
    }

    // Column 33: whether the loan's term was changed.
    bool term_change(runtime::Runtime& rt, const common::ContextArea& ctx, Field line) {
        const Field column = detail_layout().column(line, kTermChange);
        common::fill(column, ' ');
        const Field cond = condition_.field();
        put_credit_key(condition::kCreditKey.in(cond));
        access_.set(common::kReadByKeyCode, common::kPrimaryKey);
        call(rt, kConditionRoutine, access_.arguments(ctx, cond, condition_key_areas_.fields()));
        if (access_.found()) {
            const bool rescheduled =
                common::view(loan::kRescheduleCount.in(loan_.cfield())) != kNoReschedule;
            common::move_text(column, rescheduled ? kRescheduledText : kRefinancedText);
            return true;
        }
        return access_.not_found();
    }

    // The member's rating digit: on the process date for a loan in force, else the last rating
    // up to the loan's cancellation date.
    void classify(runtime::Runtime& rt, const common::ContextArea& ctx) {
        const ConstField rec = loan_.cfield();
        const ConstField code = loan::kMemberCode.in(rec);
        copy(code, Field{classified_member_});
        const Field rat = rating_.field();
        copy(code, rating::kMemberCode.in(rat));
        if (common::view(loan::kCreditStatus.in(rec)) == kActiveCredit) {
            copy(ctx.process_date(), rating::kRatingDate.in(rat));
            access_.set(common::kReadByKeyCode, common::kPrimaryKey);
            call(rt, kRatingRoutine, access_.arguments(ctx, rat));
            if (access_.found())
                rating_digit_ = rating_digit(rating::kRatingLetter.in(rat)[0]);
            else if (access_.not_found())
                rating_digit_ = rating_digit(kDefaultRatingLetter);
            else
                rating_digit_ = '0';
            return;
        }
        common::move_text(rating::kRatingDate.in(rat), kZeroDate);
        rating_digit_ = '0';
        access_.set(common::kStartNotLessCode, common::kPrimaryKey);
        for (;;) {
            call(rt, kRatingRoutine, access_.arguments(ctx, rat));
            if (!access_.found() || !same(rating::kMemberCode.in(rat), code) ||
                common::view(rating::kRatingDate.in(rat)) >
                    common::view(loan::kCancellationDate.in(rec)))
                return;
            const char letter = rating::kRatingLetter.in(rat)[0];
            if (is_rating_letter(letter))
                rating_digit_ = rating_digit(letter);
            access_.set(common::kReadNextCode, common::kPrimaryKey);
        }
    }

    // Columns 23 to 28: the provision amounts of the loan and the classification.
    bool provision_columns(runtime::Runtime& rt, const common::ContextArea& ctx, Field line) {
        const LineLayout& layout = detail_layout();
        const Field lnk = provision_link_.field();
        const Field pro = provision_.field();
        char flag = kNoProvision;
        put_credit_key(Field{provision_credit_key_});
        access_.set(common::kReadByKeyCode, common::kFirstAlternateKey);
        call(rt, kProvisionLinkRoutine, access_.arguments(ctx, lnk, provision_link_areas()));
        if (access_.found()) {
            flag = kProvisionFound;
            copy(link::kProvisionHead.in(lnk), provision::kProvisionHead.in(pro));
            copy(ctx.process_date(), provision::kProvisionDate.in(pro));
            copy(link::kProvisionTail.in(lnk), provision::kProvisionTail.in(pro));
            for (const layouts::FieldSpec& f : provision::kAmounts)
                common::packed::write(f.in(pro), 0);
            access_.set(common::kReadByKeyCode, common::kPrimaryKey);
            call(rt, kProvisionRoutine, access_.arguments(ctx, pro, provision_key_areas_.fields()));
            if (!access_.found() && !access_.not_found())
                return false;
        } else if (!access_.not_found()) {
            return false;
        }
        const auto& edit = common::kGroupedSignedAmountPicture;
        if (flag == kNoProvision) {
            for (fqmzt11a::Column c : {kProvisionRequired, kProvisionConstituted, kSurplusShortfall,
                                       kInterest, kSuspendedInterest})
                edit.edit(common::Decimal{}, layout.column(line, c));
            common::fill(layout.column(line, kClassification), ' ');
            return true;
        }
        const ConstField p = pro;
        const auto sum = [&](std::size_t first) {
            // The four amounts are added exactly; the sum is then held in 15 digits.
            common::Decimal total;
            for (std::size_t i = first; i < first + 4; ++i)
                total += amount(provision::kAmounts[i], p);
            return as_packed_amount(total);
        };
        edit.edit(sum(0), layout.column(line, kProvisionRequired));
        edit.edit(sum(4), layout.column(line, kProvisionConstituted));
        edit.edit(sum(8), layout.column(line, kSurplusShortfall));
        edit.edit(amount(provision::kInterest, p), layout.column(line, kInterest));
        edit.edit(amount(provision::kSuspendedInterest, p),
                  layout.column(line, kSuspendedInterest));
        layout.column(line, kClassification)[0] = rating_digit_;
        return true;
    }

    std::array<Field, 4> provision_link_areas() {
        const auto& rest = provision_link_other_areas_.fields();
        return {Field{provision_credit_key_}, rest[0], rest[1], rest[2]};
    }

    // Columns 29 to 32: the loan's first guarantee, in the guarantee routine's key order.
    void guarantee_columns(runtime::Runtime& rt, const common::ContextArea& ctx, Field line) {
        const LineLayout& layout = detail_layout();
        for (fqmzt11a::Column c :
             {kGuaranteeType, kGuaranteeSubtype, kGuaranteeClass, kGuaranteeAmount})
            common::fill(layout.column(line, c), ' ');
        const ConstField rec = loan_.cfield();
        const Field gua = guarantee_.field();
        common::fill(guarantee::kGuaranteeKey.in(gua), '0');
        copy(loan::kMemberCode.in(rec),
             common::sub(gua, guarantee::kCooperative.offset, loan::kMemberCode.width));
        copy(loan::kProductCode.in(rec), guarantee::kProductCode.in(gua));
        copy(loan::kPromissoryNumber.in(rec), guarantee::kPromissoryNumber.in(gua));
        const std::string loan_part{common::view(guarantee::kLoanPart.in(gua))};
        access_.set(common::kStartNotLessCode, common::kPrimaryKey);
        call(rt, kGuaranteeRoutine, access_.arguments(ctx, gua, guarantee_key_areas_.fields()));
        if (!access_.found() || common::view(guarantee::kLoanPart.in(gua)) != loan_part)
            return;
        common::move_text(layout.column(line, kGuaranteeType),
                          guarantee_type_text(common::view(guarantee::kGuaranteeType.in(gua))));
        const Field knd = guarantee_kind_.field();
        copy(guarantee::kCooperative.in(gua), kind::kCooperative.in(knd));
        copy(guarantee::kSubTableKey.in(gua),
             common::sub(knd, kind::kGuaranteeType.offset, guarantee::kSubTableKey.width));
        access_.set(common::kReadByKeyCode, common::kPrimaryKey);
        call(rt, kGuaranteeKindRoutine,
             access_.arguments(ctx, knd, guarantee_kind_key_areas_.fields()));
        if (access_.found()) {
            common::move_text(layout.column(line, kGuaranteeSubtype),
                              guarantee_subtype_text(common::view(kind::kSubtype.in(knd))));
            common::move_text(layout.column(line, kGuaranteeClass),
                              guarantee_class_text(common::view(kind::kGuaranteeClass.in(knd))));
        }
        common::kGroupedSignedAmountPicture.edit(amount(guarantee::kAmount, gua),
                                                 layout.column(line, kGuaranteeAmount));
    }

    // The end of the run: the routines' closes, the files' closes, the work file's removal and
    // the loan routines' final close.
    void end_run(runtime::Runtime& rt, const common::ContextArea& ctx) {
        close_routine(rt, ctx, kCurrencyRoutine, currency_.field(), currency_key_areas_.fields());
        close_routine(rt, ctx, kProductRoutine, product_.field(), product_key_areas_.fields());
        close_routine(rt, ctx, kMemberRoutine, member_.field(), member_key_areas_.fields());
        close_routine(rt, ctx, kGuaranteeKindRoutine, guarantee_kind_.field(),
                      guarantee_kind_key_areas_.fields());
        close_routine(rt, ctx, kMemberStatusRoutine, status_record_.field(),
                      status_key_areas_.fields());
        close_routine(rt, ctx, kLoanRoutine, loan_.field(), loan_key_areas_.fields());
        close_routine(rt, ctx, kProvisionLinkRoutine, provision_link_.field(),
                      provision_link_areas());
        close_routine(rt, ctx, kGuaranteeRoutine, guarantee_.field(),
                      guarantee_key_areas_.fields());
        export_file_.close(rt);
        work_file_.close(rt);
        call(rt, kRemoveRoutine, {Field{work_name_}, Field{remove_result_}});
        access_.set(common::kCloseCode, common::kFinalCallKey);
        call(rt, kProvisionRoutine,
             access_.arguments(ctx, provision_.field(), provision_key_areas_.fields()));
    }

    // A close with the key number and open mode as the last call left them.
    void close_routine(runtime::Runtime& rt, const common::ContextArea& ctx,
                       std::string_view routine, Field record, std::span<const Field> key_areas) {
        access_.set_operation(common::kCloseCode);
        call(rt, routine, access_.arguments(ctx, record, key_areas));
    }

    // Static data. The area starts as spaces (record and key areas, the member status, the
    // cache keys, the rating digit), then the declared values: the flag off, the open mode
    // "00r" and the fixed arguments of ocrer293.
    bool database_module_loaded_ = false;
    // CTX-SAVED-BLOCK as it stood at the start of the last run; not used further.
    std::string saved_block_;
    std::array<char, kWorkNameWidth> work_name_;
    std::array<char, 2> remove_result_;
    std::array<char, 1> process_option_1_;
    std::array<char, 1> process_option_2_;
    std::array<char, 3> process_number_;
    Area<loan::kLength> loan_;
    UnsetKeyAreas loan_key_areas_{loan::kRoutineKeyAreas};
    Area<layouts::loan_exclusion_record::kLength> exclusion_;
    Area<member::kLength> member_;
    UnsetKeyAreas member_key_areas_{member::kRoutineKeyAreas};
    std::array<char, 2> member_status_;
    Area<status_rec::kLength> status_record_;
    UnsetKeyAreas status_key_areas_{status_rec::kRoutineKeyAreas};
    Area<currency::kLength> currency_;
    UnsetKeyAreas currency_key_areas_{currency::kRoutineKeyAreas};
    Area<product::kLength> product_;
    UnsetKeyAreas product_key_areas_{product::kRoutineKeyAreas};
    Area<office::kLength> office_;
    UnsetKeyAreas office_key_areas_{office::kRoutineKeyAreas};
    Area<officer::kLength> officer_;
    UnsetKeyAreas officer_key_areas_{officer::kRoutineKeyAreas};
    Area<instalment::kLength> instalment_;
    UnsetKeyAreas instalment_key_areas_{instalment::kRoutineKeyAreas};
    Area<condition::kLength> condition_;
    UnsetKeyAreas condition_key_areas_{condition::kRoutineKeyAreas};
    Area<rating::kLength> rating_;
    std::array<char, loan::kMemberCode.width> classified_member_;
    char rating_digit_ = ' ';
    Area<link::kLength> provision_link_;
    std::array<char, link::kCreditKey.width> provision_credit_key_;
    UnsetKeyAreas provision_link_other_areas_{std::span{link::kRoutineKeyAreas}.subspan(1)};
    Area<provision::kLength> provision_;
    UnsetKeyAreas provision_key_areas_{provision::kRoutineKeyAreas};
    Area<guarantee::kLength> guarantee_;
    UnsetKeyAreas guarantee_key_areas_{guarantee::kRoutineKeyAreas};
    Area<kind::kLength> guarantee_kind_;
    UnsetKeyAreas guarantee_kind_key_areas_{kind::kRoutineKeyAreas};
    RecordAccessFields access_;
    filehandler::LineFile export_file_;
    filehandler::LineFile work_file_;
};

}  // namespace

void add_fqmzt11a(runtime::Runtime& rt) {
    rt.add(kFqmzt11a, runtime::Runtime::Factory{[] { return std::make_unique<Fqmzt11a>(); }});
}

}  // namespace coopmod::exports
