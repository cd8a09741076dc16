/*
 * Replaces the routines that table access programs call with lambdas that copy their arguments
 * into the public vectors of Doubles and then answer from its scripts and result fields. The
 * constructor registers services and programs first and then replaces entries by name, so the
 * doubles are what a program reaches. Caller owns the strings behind a record-access call and
 * hands them over by reference, so a test reads the program's answers from the same fields. The
 * functions at the end reduce the runtime's trace to short strings for comparing call order.
 */
#include "table_doubles.h"

#include <stdexcept>

#include "common/binary.h"
#include "common/display.h"
#include "runtime/services.h"
#include "table_access/programs.h"

namespace coopmod::table_access::testing {

namespace {

using common::binary::get16;
using common::binary::put16;
using runtime::Args;
using runtime::Runtime;

std::string text(common::ConstField f) {
    return std::string(f.data(), f.size());
}

// Takes the front answer off a script, or returns the default when none is left. With {84, 0}
// three calls get 84, 0 and the default.
template <class T>
T next(std::deque<T>& script, T otherwise) {
    if (script.empty())
        return otherwise;
    T v = script.front();
    script.pop_front();
    return v;
}

}  // namespace

Doubles::Doubles(Runtime& rt) : rt_(rt) {
    runtime::add_services(rt);
    add_programs(rt);

    rt.replace("_BTRV", [this](Runtime&, Args a) {
        // The call is copied before anything is written back, so the status and data in the record
        // are what the program sent, not what the double answered.
        BtrvCall c{get16(a[0]), get16(a[1]), text(a[3]), get16(a[4]),
                   text(a[5]),  get16(a[6]), a[3].size()};
        btrv_calls.push_back(c);
        // The fill covers the whole buffer handed over, whatever status is answered, so a read
        // into the wrong buffer shows up as overwritten data.
        if (c.operation == 5 && get_equal_fill != 0)
            common::fill(a[3], get_equal_fill);
        // Indexing the map creates an empty list for an operation without a script, which then
        // answers 0. The hook runs after the status is stored.
        put16(a[1], next(btrv_script[c.operation], std::int16_t{0}));
        btrv_hook(c);
        return 0;
    });
    rt.replace("SCONA02", [this](Runtime&, Args a) {
        const common::ContextArea ctx{a[0]};
        // The first eight characters of the catalog record are the lookup key. The context fields
        // are copied too, because the program can change them again after the lookup.
        catalog_calls.push_back({text(a[1]), text(a[4]), text(a[5]), text(a[2].first(8)),
                                 text(ctx.saved_operation()), text(ctx.save_operation()),
                                 text(ctx.save_key_number()), text(ctx.save_open_mode())});
        const std::uint32_t status = next(catalog_script, 0u);
        common::display::write_unsigned(a[3], status);
        if (status == 0) {
            // Positions in the catalog record: first path 8 to 51, second path 52 to 95, record
            // length 166 to 169, page size 170 to 173. Any status but 0 leaves them untouched.
            common::move_text(a[2].subspan(8, 44), catalog_path);
            common::move_text(a[2].subspan(52, 44), catalog_second_path);
            common::move_text(a[2].subspan(166, 4), catalog_record_length);
            common::move_text(a[2].subspan(170, 4), catalog_page_size);
        }
        return 0;
    });
    rt.replace("SCONR01", [this](Runtime&, Args a) {
        missing_program_texts.push_back(text(common::ContextArea{a[0]}.report_text()));
        if (!missing_program_path.empty())
            common::move_text(a[2], missing_program_path);
        return 0;
    });
    rt.replace("Sconr995", [this](Runtime&, Args a) {
        settled_paths.emplace_back(text(a[2]), text(a[3]));
        return 0;
    });
    rt.replace("EXIST", [this](Runtime&, Args a) {
        exist_names.push_back(text(a[0]));
        common::move_text(a[1], exist_result);
        return 0;
    });
    rt.replace("SCONR31", [this](Runtime&, Args a) {
        // The abort flag must be read during the report, since the program may reset it once the
        // report returns.
        reports.push_back(
            {text(a[1]), get16(a[2]), get16(a[3]), common::ContextArea{a[0]}.abort_report()[0]});
        return report_return_code;
    });
    rt.replace("Sconr974", [this](Runtime&, Args a) {
        viewed_usage.push_back(text(a[1]));
        return 0;
    });
    rt.replace("Smena04", [this](Runtime&, Args a) {
        logged_usage.push_back(text(a[2]));
        std::vector<std::string> args;
        // The context area at index 0 is left out, so log_calls entries start with the second
        // argument and hold the usage record at index 1.
        for (std::size_t i = 1; i < a.size(); ++i)
            args.push_back(text(a[i]));
        log_calls.push_back(args);
        return 0;
    });
    rt.replace("QUITA", [this](Runtime&, Args a) {
        quita_buffers.push_back(text(a[1]));
        quita_lengths.push_back(common::binary::get32(a[2]));
        quita(a[1]);
        return 0;
    });
    rt.replace("REMOVE", [this](Runtime&, Args a) {
        removed.push_back(text(a[0]));
        return 0;
    });
}

void Doubles::replace_creation_routines() {
    for (std::string_view name : {"FVDRR01", "FQMZR01"}) {
        rt_.replace(name, [this](Runtime&, Args a) {
            std::vector<std::string> args;
            for (const auto& f : a)
                args.push_back(text(f));
            creations.push_back(args);
            // The seventh argument goes both ways: its incoming value is already in creations when
            // the scripted result overwrites it.
            common::move_text(a[6], next(creation_results, std::string("00")));
            return 0;
        });
    }
}

std::vector<std::int16_t> Doubles::btrv_operations() const {
    std::vector<std::int16_t> ops;
    for (const BtrvCall& c : btrv_calls)
        ops.push_back(c.operation);
    return ops;
}

Caller::Caller(const TableInstance& r)
    : row(r), record(r.record_length, ' '), key_area(r.key_area_length, ' ') {
    common::ContextArea c = ctx();
    common::move_text(c.cooperative(), "0042");
    common::move_text(c.user_code(), "ANA");
    common::move_text(c.log_ident(), "IDENT001");
    common::move_text(c.log_text(), "texto de la bitacora");
    common::move_text(c.path_mode(), "1");
    common::move_text(c.drive(), "C");
    common::move_text(c.running_program(), "OPCION DE PRUEBA");
    common::move_text(c.owner_1(), "DUENO-UNO");
    common::move_text(c.owner_2(), "DUENO-DOS");
    common::move_text(c.log_head(), "CABECERA-BITACORA");
}

Caller& Caller::with(std::string_view op, std::string_view kn, std::string_view mode) {
    operation = op;
    key_number = kn;
    open_mode = mode;
    return *this;
}

std::int32_t Caller::call(Runtime& rt) {
    // Each argument points into the Caller's own string, so what the program writes lands there.
    // The strings must keep their size and storage during the call.
    auto f = [](std::string& s) { return runtime::Arg{s.data(), s.size()}; };
    std::vector<runtime::Arg> args{context.bytes(), f(operation), f(record)};
    // A keyed program takes seven arguments, with the key area between record and status; the
    // others take six.
    if (row.variant == Variant::Keyed)
        args.push_back(f(key_area));
    args.insert(args.end(), {f(status), f(key_number), f(open_mode)});
    return rt.call(row.program, args);
}

std::vector<std::string> events(const Runtime& rt) {
    std::vector<std::string> out;
    for (const auto& e : rt.trace()) {
        if (e.kind == runtime::TraceEntry::Kind::Load)
            continue;
        if (e.kind == runtime::TraceEntry::Kind::Cancel) {
            out.push_back("cancel " + e.name);
        } else if (e.name == "_BTRV") {
            // The operation number is decoded from the traced bytes of the first argument, giving
            // for example "_BTRV 5".
            out.push_back("_BTRV " + std::to_string(get16(common::ConstField{e.args[0]})));
        } else if (e.name != "CBL_TOUPPER") {
            out.push_back(e.name);
        }
    }
    return out;
}

std::vector<std::string> loads(const Runtime& rt) {
    std::vector<std::string> out;
    for (const auto& e : rt.trace())
        if (e.kind == runtime::TraceEntry::Kind::Load)
            out.push_back(e.name);
    return out;
}

const TableInstance& row_of(std::string_view program) {
    const TableInstance* row = find_instance(program);
    // An unknown name throws, so a misspelt program stops the test here instead of dereferencing
    // null.
    if (row == nullptr)
        throw std::invalid_argument("no such table program");
    return *row;
}

}  // namespace coopmod::table_access::testing
