#include "exports/fqmzt10a/catalogs.h"

#include "common/text.h"
#include "exports/fqmzt10a/columns.h"

namespace coopmod::exports::fqmzt10a {

namespace {

using common::ConstField;
using common::Field;

// Each catalog starts before its lowest key; office keys always begin with "00000".
constexpr std::string_view kFirstActivityKey = "          ";
constexpr std::string_view kFirstOfficeKey = "00000000";
constexpr std::string_view kFirstOfficerKey = "          ";

enum CatalogColumn : std::size_t { kCode, kText };

// One line per work-file record: the code as `put_code` writes it and the text.
template <class PutCode>
void write_catalog(runtime::Runtime& rt, Fqmzt10aRun& run, filehandler::IndexedFile& work_file,
                   filehandler::LineFile& catalog, const LineLayout& layout,
                   std::string_view first_key, const suite::layouts::FieldSpec& code,
                   const suite::layouts::FieldSpec& text, PutCode put_code) {
    if (run.track(work_file.start(rt, first_key)).first() == '2')
        return;
    while (run.track(work_file.read_next(rt)).ok()) {
        const ConstField rec = work_file.record();
        const Field line = catalog.record();
        layout.put_separators(line);
        put_code(code.in(rec), layout.column(line, kCode));
        common::move_text(layout.column(line, kText), common::view(text.in(rec)));
        run.track(catalog.write(rt));
    }
}

void copy_code(ConstField code, Field column) {
    common::move_text(column, common::view(code));
}

// The office code through the member number's picture. A key holding other characters than
// digits (a blank office code) reads as the number its digits make.
void edit_office_code(ConstField code, Field column) {
    std::int64_t value = 0;
    for (char c : code)
        value = value * 10 + (c >= '0' && c <= '9' ? c - '0' : 0);
    kMemberNumberPicture.edit(value, column);
}

}  // namespace

const LineLayout& ciiu_layout() {
    static const LineLayout layout{{"", activity_work::kActivityCode.width},
                                   {"", activity_work::kDescription.width}};
    return layout;
}

const LineLayout& oficinas_layout() {
    static const LineLayout layout{{"", office_work::kOfficeCode.width},
                                   {"", office_work::kOfficeName.width}};
    return layout;
}

const LineLayout& sectoristas_layout() {
    static const LineLayout layout{{"", officer_work::kOfficerCode.width},
                                   {"", officer_work::kOfficerName.width}};
    return layout;
}

void write_catalogs(runtime::Runtime& rt, Fqmzt10aRun& run) {
    RunFiles& f = run.files;
    write_catalog(rt, run, f.ciiu_i, f.ciiu, ciiu_layout(), kFirstActivityKey,
                  activity_work::kActivityCode, activity_work::kDescription, copy_code);
    write_catalog(rt, run, f.oficinas_i, f.oficinas, oficinas_layout(), kFirstOfficeKey,
                  office_work::kOfficeCode, office_work::kOfficeName, edit_office_code);
    write_catalog(rt, run, f.sectoristas_i, f.sectoristas, sectoristas_layout(), kFirstOfficerKey,
                  officer_work::kOfficerCode, officer_work::kOfficerName, copy_code);
}

}  // namespace coopmod::exports::fqmzt10a
