/*
 * Prepares an installation in three steps that depend on each other: folders first, then the files
 * of two record routines, then the entries of the file catalog, which go through one of those
 * routines. What is already there is left as it is, so a repeated run adds only what is lacking.
 * Failures detected here are thrown as InstallationError, and the steps done before them are not
 * undone.
 */
#include "suite/installation.h"

#include <array>
#include <filesystem>

#include "common/context_area.h"
#include "common/display.h"
#include "common/record_access.h"
#include "recman/status.h"
#include "suite/layouts/catalog_record.h"
#include "suite/routine_table.h"

namespace coopmod::suite {

namespace {

namespace catalog = layouts::catalog_record;
namespace fs = std::filesystem;

// The page size of every table file: a power of two that holds the longest record (1414).
constexpr std::int16_t kTablePageSize = 4096;

// Table name, Windows file name, record length and page size. fill_catalog only inserts, so a
// length changed here does not reach an installation whose catalog already holds that table.
constexpr std::array<CatalogEntry, 14> kInitialCatalog{{
    {"FVDRA01", "C:\\kelu\\datos\\FVDRA01.DAT", 135, kTablePageSize},
    {"FVDRA02", "C:\\kelu\\datos\\FVDRA02.DAT", 91, kTablePageSize},
    {"FVDRA03", "C:\\kelu\\datos\\FVDRA03.DAT", 42, kTablePageSize},
    {"FVDRA04", "C:\\kelu\\datos\\FVDRA04.DAT", 135, kTablePageSize},
    {"FVDRA05", "C:\\kelu\\datos\\FVDRA05.DAT", 96, kTablePageSize},
    {"FVDRA06", "C:\\kelu\\datos\\FVDRA06.DAT", 275, kTablePageSize},
    {"FVDRA07", "C:\\kelu\\datos\\FVDRA07.DAT", 103, kTablePageSize},
    {"FVDRA08", "C:\\kelu\\datos\\FVDRA08.DAT", 43, kTablePageSize},
    {"FVDRA09", "C:\\kelu\\datos\\FVDRA09.DAT", 1414, kTablePageSize},
    {"FVDRA10", "C:\\kelu\\datos\\FVDRA10.DAT", 135, kTablePageSize},
    // The temporary work table names its files itself; the catalog gives its lengths.
    {"FVDRA99", "C:\\kelu\\datos\\FVDRA99.DAT", 240, kTablePageSize},
    {"FQMZA01", "C:\\kelu\\datos\\FQMZA01.DAT", 204, kTablePageSize},
    {"FQMZA02", "C:\\kelu\\datos\\FQMZA02.DAT", 183, kTablePageSize},
    {"FQMZA03", "C:\\kelu\\datos\\FQMZA03.DAT", 72, kTablePageSize},
}};

// Folders the module writes into besides those of the files: work files and export files.
constexpr std::array<std::string_view, 2> kWorkFolders{"C:\\kelu\\sistemas\\temp\\",
                                                       "C:\\kelu\\exportar\\"};

// Gives the mapped path or throws with the Windows name, so callers need no test for a name that
// maps to nothing.
fs::path mapped(runtime::Runtime& rt, std::string_view windows_name) {
    const auto path = rt.paths().map(windows_name);
    if (!path)
        throw InstallationError("cannot map " + std::string(windows_name));
    return *path;
}

void make_folder(const fs::path& folder) {
    std::error_code ec;
    // The returned bool is not used because it is also false for a folder that already exists. The
    // error code and the test below decide instead.
    fs::create_directories(folder, ec);
    if (ec || !fs::is_directory(folder))
        throw InstallationError("cannot create the folder " + folder.string() + ": " +
                                (ec ? ec.message() : "a file of that name is in the way"));
}

// Creates a routine's file unless it is there; true when it was made.
bool ensure_routine_file(runtime::Runtime& rt, const RoutineConfig& config) {
    // The folder is made before the file is looked for, as creating the file needs it. A file that
    // exists is neither opened nor compared with the configuration.
    const fs::path path = mapped(rt, config.file_name);
    make_folder(path.parent_path());
    if (fs::exists(path))
        return false;
    const std::int16_t status = create_routine_file(rt, config);
    if (status != recman::kOk)
        throw InstallationError("cannot create " + config.file_name + " (record manager status " +
                                std::to_string(status) + ")");
    return true;
}

// Turns an unknown name into an InstallationError, so callers get a reference they need not test.
const RoutineConfig& routine(std::string_view name) {
    const RoutineConfig* c = find_routine_config(name);
    if (c == nullptr)
        throw InstallationError("no record routine " + std::string(name));
    return *c;
}

// The catalog record of one entry.
std::string catalog_record(const CatalogEntry& e) {
    // Starts as blanks, which remain in whatever is not set below. The field f looks into r, so r
    // must keep its size while it is being filled.
    std::string r(catalog::kLength, ' ');
    const common::Field f{r};
    common::move_text(catalog::kTableName.in(f), e.table_name);
    common::move_text(catalog::kFirstPath.in(f), e.file_name);
    common::display::write_unsigned(catalog::kRecordLength.in(f), e.record_length);
    common::display::write_unsigned(catalog::kPageSize.in(f),
                                    static_cast<std::uint64_t>(e.page_size));
    return r;
}

// Inserts the entries the catalog does not hold yet; returns how many were added.
std::size_t fill_catalog(runtime::Runtime& rt, const RoutineConfig& config) {
    using common::RecordAccess;
    // The context and the parameter texts outlive the single calls: the inserts and the closing
    // call all work on the same ones.
    common::ContextBuffer ctx;
    std::string operation(common::kInsertCode), status(RecordAccess::kReturnStatusWidth, '0');
    std::string key_number(common::kPrimaryKey), open_mode(common::kModeCreate);
    // Captures by reference, so a change to operation takes effect at the next call, and the
    // status the routine leaves in its field is read back as a number.
    auto call = [&](std::string& record) {
        rt.call(config.name,
                {ctx.bytes(), common::Field{operation}, common::Field{record},
                 common::Field{status}, common::Field{key_number}, common::Field{open_mode}});
        return common::display::read_unsigned(common::Field{status});
    };
    std::size_t added = 0;
    for (const CatalogEntry& e : kInitialCatalog) {
        std::string record = catalog_record(e);
        const auto answer = call(record);
        // A duplicate key means that the table is already in the catalog, which is not counted and
        // not an error. Any other status ends the run through the entries.
        if (answer == recman::kOk)
            ++added;
        else if (answer != recman::kDuplicateKey)
            throw InstallationError("cannot add " + std::string(e.table_name) +
                                    " to the file catalog (status " + status + ")");
    }
    // The closing call takes the same parameter list, so it gets a blank record; its answer is not
    // looked at.
    operation = common::kCloseCode;
    std::string record(catalog::kLength, ' ');
    call(record);
    return added;
}

}  // namespace

// The span points at constant data that lasts as long as the program, so it may be kept.
std::span<const CatalogEntry> initial_catalog() {
    return kInitialCatalog;
}

// The report names only what this run added; on a complete installation it has no created files
// and a count of 0.
InstallationReport init_installation(runtime::Runtime& rt) {
    InstallationReport report;
    try {
        // The entries share a folder, and making it again does nothing.
        for (const CatalogEntry& e : kInitialCatalog)
            make_folder(mapped(rt, e.file_name).parent_path());
        for (std::string_view folder : kWorkFolders)
            make_folder(mapped(rt, folder));
        // Both routines are looked up before either file is made, so an unknown name stops the
        // work before any file is created.
        const RoutineConfig& catalog_routine = routine("SCONA02");
        const RoutineConfig& usage_log = routine("Smena04");
        for (const RoutineConfig* c : {&catalog_routine, &usage_log})
            if (ensure_routine_file(rt, *c))
                report.created_files.push_back(c->file_name);
        report.catalog_entries_added = fill_catalog(rt, catalog_routine);
    } catch (const runtime::RunEnded& end) {
        // A routine can end the run by throwing; that is turned into the error type used for the
        // other failures here, with its code kept in the text.
        throw InstallationError("a routine of the installation ended the run (code " +
                                std::to_string(end.code) + ")");
    }
    return report;
}

}  // namespace coopmod::suite
