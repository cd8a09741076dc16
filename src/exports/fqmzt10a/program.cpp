#include "exports/fqmzt10a/program.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string>

#include "common/context_area.h"
#include "common/record_access.h"
#include "common/text.h"
#include "common/usage_record.h"
#include "exports/export_line.h"
#include "exports/export_names.h"
#include "exports/fqmzt10a/accounts.h"
#include "exports/fqmzt10a/annex.h"
#include "exports/fqmzt10a/catalogs.h"
#include "exports/fqmzt10a/columns.h"
#include "exports/fqmzt10a/credit.h"
#include "exports/fqmzt10a/run.h"
#include "exports/fqmzt10a/snapshot.h"
#include "exports/work_file_name.h"

namespace coopmod::exports {

namespace {

using common::ConstField;
using common::Field;
using namespace fqmzt10a;

constexpr std::string_view kProgramName = "Fqmzt10a";
constexpr std::size_t kProgramNameWidth = 35;
constexpr std::string_view kProcessName = "FQMZT10A";
constexpr std::string_view kDatabaseModule = "odbcrw32";
constexpr std::string_view kProcessRoutine = "ocrer293";
constexpr std::string_view kUsageRoutine = "Sconr974";
constexpr std::string_view kUsageLogRoutine = "Smena04";
constexpr std::string_view kDeleteService = "CBL_DELETE_FILE";
constexpr std::string_view kProvisionRoutine = "OCREA147";
constexpr std::string_view kNoError = "0";
constexpr std::size_t kLogKeyAreaLength = 60;
constexpr std::size_t kDateWidth = 8;
constexpr std::size_t kReportCodeWidth = 3;
// An indexed work file's index part: its name with this ending in place of ".dat".
constexpr std::string_view kDataEnding = ".dat";
constexpr std::string_view kIndexEnding = ".idx";

// The report files: report name and the width of the full name.
struct ReportName {
    std::string_view name;
    std::size_t width;
};
constexpr ReportName kBdc01Name{"BDC01(ED01)", 43};
constexpr ReportName kBdc02aName{"BDC02-A(ED02-A)", 47};
constexpr ReportName kBdc02bName{"BDC02-B(ED02-B)", 47};
constexpr ReportName kBdc03Name{"BDC03(ED03)", 43};
constexpr ReportName kBdc04Name{"BDC04(ED04)", 43};
constexpr ReportName kCc01bcName{"CC01BC", 38};
constexpr ReportName kCc01mcName{"CC01MC", 38};
constexpr ReportName kCiiuName{"CIIU", 36};
constexpr ReportName kOficinasName{"OFICINAS", 40};
constexpr ReportName kSectoristasName{"SECTORISTAS", 43};
// The work files: work name and the width of the full name.
constexpr ReportName kCc01bcWorkName{"CC01BCI.dat", 49};
constexpr ReportName kCc01mcWorkName{"CC01MCI.dat", 49};
constexpr ReportName kSnapshotWorkName{"A38.txt", 45};
constexpr ReportName kCiiuWorkName{"CIIU.dat", 46};
constexpr ReportName kOficinasWorkName{"OFIC.dat", 46};
constexpr ReportName kSectoristasWorkName{"SECT.dat", 46};

// Arguments 5 to 11: the leading characters of seven report names, for the caller.
constexpr std::size_t kFirstNameArgument = 4;
constexpr std::array<std::size_t, 7> kNameArgumentWidths{34, 35, 35, 34, 34, 35, 35};

// ED03: the title line is the whole file.
const LineLayout& bdc03_layout() {
    static const LineLayout layout{
        {"CODGR", 18},  {"TGR", 40},  {"CGR", 40},   {"COBGR", 5},  {"FCONS", 10}, {"NCR", 4},
        {"CCL", 8},     {"NCL", 160}, {"NRCL", 4},   {"CCLQGR", 8}, {"CGR", 16},   {"PON", 15},
        {"FVEPOL", 10}, {"MONGR", 5}, {"VCONS", 16}, {"FUVAL", 10}, {"REPEV", 40}, {"VCOM", 16},
        {"VREA", 16},   {"CC", 10},   {"VBC", 16},   {"VANX", 16},  {"IGRC", 4},   {"RGPRF", 10}};
    return layout;
}

void write_titles(runtime::Runtime& rt, Fqmzt10aRun& run, filehandler::LineFile& file,
                  const LineLayout& layout) {
    layout.put_titles(file.record());
    run.track(file.write(rt));
}

class Fqmzt10a final : public Fqmzt10aRun {
  public:
    Fqmzt10a() : credit_(std::make_unique<CreditAreas>()) {
        program_name_.fill(' ');
        log_key_area_.fill(' ');
        saved_process_date_.fill(' ');
        saved_second_date_.fill(' ');
        report_date_copy_.fill(' ');
        report_code_.fill(' ');
        common::move_text(Field{process_option_1_}, "N");
        common::move_text(Field{process_option_2_}, "N");
        common::move_text(Field{process_number_}, "000");
    }

    void run(runtime::Runtime& rt, runtime::Args args) override {
        context = param(args, 0, common::ContextArea::kSize, kFqmzt10a);
        period_start = param(args, 1, kDateWidth, kFqmzt10a).first(kDateWidth);
        report_date = param(args, 2, kDateWidth, kFqmzt10a).first(kDateWidth);
        due_date = param(args, 3, kDateWidth, kFqmzt10a).first(kDateWidth);
        std::array<Field, kNameArgumentWidths.size()> name_args;
        for (std::size_t i = 0; i < name_args.size(); ++i)
            name_args[i] = param(args, kFirstNameArgument + i, kNameArgumentWidths[i], kFqmzt10a)
                               .first(kNameArgumentWidths[i]);
        const common::ContextArea area = ctx();

        if (!database_module_loaded_) {
            rt.load_library(kDatabaseModule);
            database_module_loaded_ = true;
        }
        common::move_text(Field{program_name_}, kProgramName);
        usage_.start(area, rt.clock(),
                     std::string_view{program_name_.data(), common::UsageRecord::kProgramNameWidth},
                     access.operation());
        // The usage log's insert of the last run left its open mode; the suite routines are
        // called releasing their locks.
        access.set_open_mode(common::kModeUnlocking);

        std::copy_n(area.process_date().begin(), kDateWidth, saved_process_date_.begin());
        std::copy_n(area.second_date().begin(), kDateWidth, saved_second_date_.begin());
        common::move_text(area.process_date(), common::view(report_date));
        common::move_text(area.second_date(), common::view(report_date));
        std::copy_n(report_date.begin(), kDateWidth, report_date_copy_.begin());

        create_files(rt);
        const std::array<const std::string*, 7> names{&bdc01_name_, &bdc02a_name_, &bdc02b_name_,
                                                      &bdc03_name_, &bdc04_name_,  &cc01bc_name_,
                                                      &cc01mc_name_};
        for (std::size_t i = 0; i < names.size(); ++i)
            common::move_text(name_args[i], *names[i]);

        snapshot_name_ = work_name(rt, files.ocrea38, kSnapshotWorkName);
        track(files.ocrea38.open_output(rt));
        extract_snapshot(rt, *this, snapshot_areas_);
        track(files.ocrea38.close(rt));
        if (common::view(area.error_flag()) == kNoError) {
            track(files.ocrea38.open_input(rt));
            write_titles(rt, *this, files.bdc01, ed01_layout());
            write_titles(rt, *this, files.bdc02a, ed02a_layout());
            write_titles(rt, *this, files.bdc02b, ed02b_layout());
            write_titles(rt, *this, files.bdc03, bdc03_layout());
            write_titles(rt, *this, files.bdc04, ed04_layout());
            write_titles(rt, *this, files.cc01bc, cc01bc_layout());
            fill_account_work(rt, *this, account_areas_);
            write_titles(rt, *this, files.cc01mc, cc01mc_layout());
            common::move_text(area.process_name(), kProcessName);
            call(rt, kProcessRoutine,
                 {area.bytes(), Field{process_option_1_}, Field{process_option_2_},
                  Field{process_number_}});
            credit_loop(rt);
        }
        end_run(rt);
    }

    void on_cancel(runtime::Runtime& rt) override {
        for (filehandler::File* f : all_files())
            f->close_if_open(rt);
    }

  private:
    // The sixteen files in the order they are created.
    std::array<filehandler::File*, 16> all_files() {
        return {&files.bdc01,    &files.bdc02a,     &files.bdc02b,      &files.bdc03,
                &files.bdc04,    &files.cc01bc,     &files.cc01bc_i,    &files.cc01mc,
                &files.cc01mc_i, &files.ocrea38,    &files.ciiu,        &files.ciiu_i,
                &files.oficinas, &files.oficinas_i, &files.sectoristas, &files.sectoristas_i};
    }

    // A report file's name: drive, export folder, report name, "_", month and year of the
    // report date, "_", the report code, ".txt".
    std::string report_name(const common::ContextArea& area, const ReportName& report) const {
        std::string file{report.name};
        file += '_';
        file.append(report_date_copy_.data() + 4, 2);
        file.append(report_date_copy_.data(), 4);
        file += '_';
        file.append(report_code_.data(), report_code_.size());
        file += ".txt";
        return export_name(area.drive()[0], file, report.width);
    }

    // A work file's name: drive, work folder, user code, the time of day and the work name;
    // taken for this run alone through `file`.
    std::string work_name(runtime::Runtime& rt, filehandler::File& file, const ReportName& work) {
        const common::ContextArea area = ctx();
        return reserve_work_name(rt, file, rt.clock().now().time, [&](std::string_view time) {
            std::string name{common::view(area.user_code())};
            name += time;
            name += work.name;
            return temp_name(area.drive()[0], name, work.width);
        });
    }

    void create_report(runtime::Runtime& rt, filehandler::LineFile& file, std::string& name,
                       const ReportName& report) {
        name = report_name(ctx(), report);
        file.assign(name);
        track(file.open_output(rt));
    }

    void create_work(runtime::Runtime& rt, filehandler::IndexedFile& file, std::string& name,
                     const ReportName& work) {
        name = work_name(rt, file, work);
        track(file.open_output(rt));
        track(file.close(rt));
        track(file.open_input_output(rt));
    }

    void create_files(runtime::Runtime& rt) {
        create_report(rt, files.bdc01, bdc01_name_, kBdc01Name);
        create_report(rt, files.bdc02a, bdc02a_name_, kBdc02aName);
        create_report(rt, files.bdc02b, bdc02b_name_, kBdc02bName);
        create_report(rt, files.bdc03, bdc03_name_, kBdc03Name);
        create_report(rt, files.bdc04, bdc04_name_, kBdc04Name);
        create_report(rt, files.cc01bc, cc01bc_name_, kCc01bcName);
        create_work(rt, files.cc01bc_i, cc01bc_work_name_, kCc01bcWorkName);
        create_report(rt, files.cc01mc, cc01mc_name_, kCc01mcName);
        create_work(rt, files.cc01mc_i, cc01mc_work_name_, kCc01mcWorkName);
        fill_annex_work(rt, *this, annex_areas_);
        create_report(rt, files.ciiu, ciiu_name_, kCiiuName);
        create_work(rt, files.ciiu_i, ciiu_work_name_, kCiiuWorkName);
        create_report(rt, files.oficinas, oficinas_name_, kOficinasName);
        create_work(rt, files.oficinas_i, oficinas_work_name_, kOficinasWorkName);
        create_report(rt, files.sectoristas, sectoristas_name_, kSectoristasName);
        create_work(rt, files.sectoristas_i, sectoristas_work_name_, kSectoristasWorkName);
    }

    void credit_loop(runtime::Runtime& rt) {
        while (track(files.ocrea38.read_next(rt)).ok()) {
            const ConstField rec = files.ocrea38.record();
            std::copy(rec.begin(), rec.end(), snapshot.begin());
            if (!credit_step(rt, *this, *credit_))
                return;
        }
    }

    // Deletes a file by name through the runtime; the result is not looked at.
    void delete_file(runtime::Runtime& rt, std::string& name) {
        call(rt, kDeleteService, {Field{name.data(), name.size()}});
    }

    // Deletes both parts of an indexed work file: its data and its index.
    void delete_work_file(runtime::Runtime& rt, std::string& name) {
        delete_file(rt, name);
        std::string index_name = name;
        const std::size_t at = index_name.rfind(kDataEnding);
        if (at != std::string::npos)
            index_name.replace(at, kDataEnding.size(), kIndexEnding);
        delete_file(rt, index_name);
    }

    void end_run(runtime::Runtime& rt) {
        const common::ContextArea area = ctx();
        usage_.finish(rt.clock());
        call(rt, kUsageRoutine, {area.bytes(), usage_.bytes()});
        access.set(common::kInsertCode, common::kPrimaryKey);
        access.set_open_mode(common::kModeCreate);
        call(rt, kUsageLogRoutine,
             access.arguments(area, usage_.bytes(), std::array{Field{log_key_area_}}));

        track(files.ocrea38.close(rt));
        delete_file(rt, snapshot_name_);

        write_account_listing(rt, *this);
        write_annex_listing(rt, *this);
        write_catalogs(rt, *this);

        for (filehandler::File* f : all_files())
            if (f != &files.ocrea38)
                track(f->close(rt));

        delete_work_file(rt, cc01bc_work_name_);
        delete_work_file(rt, cc01mc_work_name_);
        delete_work_file(rt, ciiu_work_name_);
        delete_work_file(rt, oficinas_work_name_);
        delete_work_file(rt, sectoristas_work_name_);

        std::copy_n(saved_process_date_.begin(), kDateWidth, area.process_date().begin());
        std::copy_n(saved_second_date_.begin(), kDateWidth, area.second_date().begin());

        access.set(common::kCloseCode, common::kFinalCallKey);
        call(rt, kProvisionRoutine,
             access.arguments(area, Field{provision_record}, provision_key_areas.fields()));
    }

    // Static data. The area starts as spaces, then the declared values: the module not loaded,
    // the fixed arguments of ocrer293.
    bool database_module_loaded_ = false;
    std::array<char, kProgramNameWidth> program_name_;
    common::UsageRecord usage_;
    std::array<char, kLogKeyAreaLength> log_key_area_;
    std::array<char, kDateWidth> saved_process_date_;
    std::array<char, kDateWidth> saved_second_date_;
    std::array<char, kDateWidth> report_date_copy_;
    // The report code of the file names: no step of the run fills it.
    std::array<char, kReportCodeWidth> report_code_;
    std::array<char, 1> process_option_1_;
    std::array<char, 1> process_option_2_;
    std::array<char, 3> process_number_;
    std::string bdc01_name_, bdc02a_name_, bdc02b_name_, bdc03_name_, bdc04_name_;
    std::string cc01bc_name_, cc01mc_name_, ciiu_name_, oficinas_name_, sectoristas_name_;
    std::string cc01bc_work_name_, cc01mc_work_name_, snapshot_name_, ciiu_work_name_,
        oficinas_work_name_, sectoristas_work_name_;
    SnapshotAreas snapshot_areas_;
    AccountAreas account_areas_;
    AnnexAreas annex_areas_;
    // What the per-credit step keeps from credit to credit (large: held apart).
    std::unique_ptr<CreditAreas> credit_;
};

}  // namespace

void add_fqmzt10a(runtime::Runtime& rt) {
    rt.add(kFqmzt10a, runtime::Runtime::Factory{[] { return std::make_unique<Fqmzt10a>(); }});
}

}  // namespace coopmod::exports
