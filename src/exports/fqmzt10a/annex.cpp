#include "exports/fqmzt10a/annex.h"

#include "common/decimal.h"
#include "common/export_forms.h"
#include "common/packed.h"
#include "common/record_access.h"
#include "common/text.h"

namespace coopmod::exports::fqmzt10a {

namespace {

namespace credit_type = suite::layouts::credit_type_record;
namespace work = annex_work;
using common::ConstField;
using common::Decimal;
using common::Field;

constexpr std::string_view kCreditTypeRoutine = "OCREA473";
// The listing starts before the lowest key.
constexpr std::string_view kFirstKey = "    ";
constexpr std::array<std::string_view, work::kClassifications> kClassificationTexts{
    "Normal", "CPP", "Deficiente", "Dudoso", "Perdida"};

enum Cc01mc : std::size_t { kType, kClassification, kAnnex, kEd01, kDifferenceColumn, kRemarks };

Decimal amount(const suite::layouts::FieldSpec& f, ConstField rec) {
    return common::packed::read_decimal(f.in(rec), f.scale);
}

void call_credit_types(runtime::Runtime& rt, Fqmzt10aRun& run, AnnexAreas& areas,
                       std::string_view operation) {
    run.access.set(operation, common::kPrimaryKey);
    run.call_routine(rt, kCreditTypeRoutine,
                     run.access.arguments(run.ctx(), Field{areas.credit_type},
                                          areas.credit_type_key_areas.fields()));
}

}  // namespace

const LineLayout& cc01mc_layout() {
    static const LineLayout layout{{"Tipo de Credito", 30}, {"Clasificaciones", 30},
                                   {"Anexo 5", 16},         {"ED01", 16},
                                   {"Diferencia", 16},      {"Observaciones", 60}};
    return layout;
}

void fill_annex_work(runtime::Runtime& rt, Fqmzt10aRun& run, AnnexAreas& areas) {
    const Field rec{areas.credit_type};
    const common::ContextArea ctx = run.ctx();
    common::move_text(credit_type::kCooperative.in(rec), common::view(ctx.cooperative()));
    common::fill(credit_type::kCreditTypeCode.in(rec), ' ');
    call_credit_types(rt, run, areas, common::kStartNotLessCode);
    while (run.access.found() && common::view(credit_type::kCooperative.in(ConstField{rec})) ==
                                     common::view(ctx.cooperative())) {
        filehandler::IndexedFile& file = run.files.cc01mc_i;
        const Field out = file.record();
        common::move_text(work::kCreditTypeKey.in(out),
                          common::view(credit_type::kCreditTypeCode.in(ConstField{rec})));
        common::move_text(work::kCreditTypeName.in(out),
                          common::view(credit_type::kCreditTypeName.in(ConstField{rec})));
        for (std::size_t k = 0; k < work::kClassifications; ++k) {
            common::packed::write_decimal(work::provision_amount(k).in(out), Decimal{}, 2);
            common::packed::write_decimal(work::ed01_amount(k).in(out), Decimal{}, 2);
            common::packed::write_decimal(work::difference(k).in(out), Decimal{}, 2);
        }
        run.track(file.write(rt));
        call_credit_types(rt, run, areas, common::kReadNextCode);
    }
}

void write_annex_listing(runtime::Runtime& rt, Fqmzt10aRun& run) {
    filehandler::IndexedFile& work_file = run.files.cc01mc_i;
    filehandler::LineFile& listing = run.files.cc01mc;
    const LineLayout& layout = cc01mc_layout();
    if (run.track(work_file.start(rt, kFirstKey)).first() == '2')
        return;
    while (run.track(work_file.read_next(rt)).ok()) {
        const ConstField rec = work_file.record();
        for (std::size_t k = 0; k < work::kClassifications; ++k) {
            const Decimal provision = amount(work::provision_amount(k), rec);
            const Decimal ed01 = amount(work::ed01_amount(k), rec);
            const Field line = listing.record();
            layout.put_separators(line);
            common::move_text(layout.column(line, kType),
                              common::view(work::kCreditTypeName.in(rec)));
            common::move_text(layout.column(line, kClassification), kClassificationTexts[k]);
            common::kAmountPicture.edit(provision, layout.column(line, kAnnex));
            common::kAmountPicture.edit(ed01, layout.column(line, kEd01));
            common::kSignedAmountPicture.edit(ed01 - provision,
                                              layout.column(line, kDifferenceColumn));
            run.track(listing.write(rt));
        }
    }
}

}  // namespace coopmod::exports::fqmzt10a
