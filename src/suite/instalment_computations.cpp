#include "suite/instalment_computations.h"

#include <algorithm>
#include <array>
#include <string>

#include "common/context_area.h"
#include "common/packed.h"
#include "common/record_access.h"
#include "suite/layouts/credit_product_record.h"
#include "suite/layouts/instalment_record.h"
#include "suite/layouts/instalment_table.h"
#include "suite/layouts/loan_record.h"
#include "suite/layouts/member_record.h"

namespace coopmod::suite {

namespace {

using common::ConstField;
using common::Field;
namespace loan = layouts::loan_record;
namespace instalment = layouts::instalment_record;
namespace row = layouts::instalment_row;
using layouts::InstalmentTable;

constexpr std::string_view kScheduleName = "OCRER596";
constexpr std::string_view kPaymentsName = "OCRER597";
constexpr std::string_view kInstalmentRoutine = "OCREA48";
constexpr std::size_t kCodeWidth = 8;
constexpr std::string_view kNoDate = "00000000";
constexpr std::string_view kReadOnly = "00r";

class ScheduleComputation : public runtime::Program {
  public:
    void run(runtime::Runtime& rt, runtime::Args args) override {
        const Field ctx = param(args, 0, common::ContextArea::kSize, kScheduleName);
        param(args, 1, kCodeWidth, kScheduleName);
        param(args, 2, layouts::member_record::kLength, kScheduleName);
        param(args, 3, layouts::credit_product_record::kLength, kScheduleName);
        const ConstField snapshot = param(args, 4, loan::kLength, kScheduleName);
        const Field table = param(args, 5, InstalmentTable::kLength, kScheduleName);

        std::string credit_key{common::view(loan::kMemberCode.in(snapshot))};
        credit_key += common::view(loan::kCreditKeyTail.in(snapshot));
        std::fill(record_.begin(), record_.end(), ' ');
        const Field rec{record_};
        common::fill(instalment::kInstalmentKey.in(rec), '0');
        common::move_text(instalment::kCreditKey.in(rec), credit_key);
        std::int64_t rows = 0;
        common::move_text(Field{operation_}, common::kStartNotLessCode);
        for (;;) {
            common::move_text(Field{key_number_}, common::kPrimaryKey);
            common::move_text(Field{open_mode_}, kReadOnly);
            call(rt, kInstalmentRoutine,
                 {ctx, Field{operation_}, rec, Field{key_1_}, Field{key_2_}, Field{key_3_},
                  Field{status_}, Field{key_number_}, Field{open_mode_}});
            if (common::view(ConstField{Field{status_}}) != "0000000" ||
                common::view(instalment::kCreditKey.in(ConstField{rec})) != credit_key)
                break;
            // The count is the credit's own; the table keeps the instalments it has room for.
            ++rows;
            if (rows <= static_cast<std::int64_t>(InstalmentTable::kRows))
                put_row(common::sub(
                    table, static_cast<std::size_t>(rows - 1) * InstalmentTable::kRowLength,
                    InstalmentTable::kRowLength));
            common::move_text(Field{operation_}, common::kReadNextCode);
        }
        common::packed::write(
            common::sub(table, InstalmentTable::kCountOffset, InstalmentTable::kCountWidth), rows);
        set_return_code(0);
    }

  private:
    // One row from the instalment in hand.
    void put_row(Field out) const {
        std::fill(out.begin(), out.end(), ' ');
        // This relies on the record and the row having the same layout up to the second date.
        std::copy_n(record_.begin(), row::kSecondDate.offset, out.begin());
        common::move_text(row::kSecondDate.in(out), kNoDate);
        // Spaces are not a valid packed number, so both amounts of each component need an explicit
        // zero.
        for (std::size_t k = 0; k < row::kComponents; ++k) {
            common::packed::write(row::due_amount(k).in(out), 0);
            common::packed::write(row::settled_amount(k).in(out), 0);
        }
        const ConstField amount =
            instalment::kInstalmentAmount.in(ConstField{record_.data(), record_.size()});
        // Raw bytes replace the zero just written, so this must follow the loop, and both fields
        // must share one width and packed form.
        std::copy(amount.begin(), amount.end(), row::due_amount(0).in(out).begin());
    }

    std::array<char, instalment::kLength> record_;
    std::array<char, instalment::kRoutineKeyAreas[0]> key_1_;
    std::array<char, instalment::kRoutineKeyAreas[1]> key_2_;
    std::array<char, instalment::kRoutineKeyAreas[2]> key_3_;
    std::array<char, common::RecordAccess::kOperationCodeWidth> operation_;
    std::array<char, common::RecordAccess::kReturnStatusWidth> status_;
    std::array<char, common::RecordAccess::kKeyNumberWidth> key_number_;
    std::array<char, common::RecordAccess::kOpenModeWidth> open_mode_;
};

class PaymentsComputation : public runtime::Program {
  public:
    void run(runtime::Runtime&, runtime::Args args) override {
        param(args, 0, common::ContextArea::kSize, kPaymentsName);
        param(args, 5, InstalmentTable::kLength, kPaymentsName);
        set_return_code(0);
    }
};

}  // namespace

void add_instalment_computations(runtime::Runtime& rt) {
    rt.add(kScheduleName,
           runtime::Runtime::Factory{[] { return std::make_unique<ScheduleComputation>(); }});
    rt.add(kPaymentsName,
           runtime::Runtime::Factory{[] { return std::make_unique<PaymentsComputation>(); }});
}

}  // namespace coopmod::suite
