#pragma once
// An installation for one export test: made as `coopmod init` makes it, the suite's records
// loaded from JSON through the loader, the export programs run on a common area of the
// cooperative "0001", and the way to put a double in front of any record routine.

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "abi/system.h"
#include "common/context_area.h"
#include "loader/loader.h"
#include "runtime/runtime.h"
#include "suite/installation.h"
#include "suite/record_routine.h"
#include "suite/routine_table.h"
#include "suite/temp_root.h"

namespace coopmod::exports::testing {

using nlohmann::json;

// A member of the cooperative "0001", listed in the roster, known by its first document.
inline json member(const std::string& number, const std::string& name,
                   const std::string& document) {
    return {{"cooperative", "0001"},          {"member_number", number},
            {"name_cooperative", "0001"},     {"name", name},
            {"admission_date", "20200101"},   {"inactive_flag", "N"},
            {"document_cooperative", "0001"}, {"document_type", "01"},
            {"document_number", document}};
}

// A savings account of the cooperative "0001" of office "001", held by a first document.
inline json account(const std::string& serial, const std::string& product_code,
                    const std::string& document, const std::string& balance) {
    return {{"cooperative", "0001"},
            {"office", "001"},
            {"product_type", product_code.substr(0, 3)},
            {"product_subtype", product_code.substr(3, 3)},
            {"serial", serial},
            {"check_digit", "0"},
            {"account_name", "HOLDER OF " + serial},
            {"document_type", "01"},
            {"document_number", document},
            {"opening_date", "20200101"},
            {"last_movement_date", "20250101"},
            {"balance", balance}};
}

// A savings product of the cooperative "0001".
inline json product(const std::string& code, const std::string& rate,
                    const std::string& flag = " ") {
    return {{"cooperative", "0001"},
            {"product_code", code},
            {"interest_rate", rate},
            {"computation_flag", flag}};
}

// The savings kind of a product type of the cooperative "0001".
inline json kind(const std::string& type, const std::string& savings_kind) {
    return {{"cooperative", "0001"},
            {"product_type", type},
            {"cooperative_again", "0001"},
            {"product_type_again", type},
            {"savings_kind", savings_kind}};
}

// A contribution account of a member of the cooperative "0001".
inline json contribution(const std::string& number, const std::string& part,
                         const std::string& balance,
                         const std::string& last_movement = "20250101") {
    return {{"cooperative", "0001"},
            {"member_number", number},
            {"account_part", part},
            {"last_movement_date", last_movement},
            {"balance", balance}};
}

class ExportFixture : public ::testing::Test {
  protected:
    // Answers a call in place of the real routine: a status to give back, or nothing to let the
    // real routine answer. `call` counts the routine's calls from 1.
    using Interceptor = std::function<std::optional<std::string>(runtime::Args args, int call)>;

    void SetUp() override {
        rt_ = make_runtime(root_.path());
        suite::init_installation(*rt_);
        common::ContextArea a = ctx_.area();
        common::move_text(a.cooperative(), "0001");
        common::move_text(a.drive(), "C");
        common::move_text(a.error_flag(), "0");
        common::move_text(a.message_number(), "000000000");
    }

    // Loads suite records given by routine and field name.
    void load(const json& records) {
        const loader::LoadResult r = loader::load_records(*rt_, records.dump());
        ASSERT_TRUE(r.ok) << r.error;
    }

    // Runs a program as the outermost entry with the common area; traces its calls.
    std::int32_t run(std::string_view program) {
        rt_->set_tracing(true);
        rt_->clear_trace();
        const runtime::Arg args[] = {ctx_.bytes()};
        return rt_->run(program, args);
    }

    // Puts `answer` in front of a record routine; the real one answers under another name.
    void intercept(const std::string& routine, Interceptor answer) {
        suite::RoutineConfig real = *suite::find_routine_config(routine);
        real.name = "REAL" + routine;
        suite::add_record_routine(*rt_, real);
        auto calls = std::make_shared<int>(0);
        rt_->replace(routine, [answer, calls, real](runtime::Runtime& rt, runtime::Args args) {
            if (const auto status = answer(args, ++*calls)) {
                const runtime::Arg field = args[args.size() - 3];
                std::copy(status->begin(), status->end(), field.begin());
                return 0;
            }
            return rt.call(real.name, args);
        });
    }

    // The content of an export file, or "(missing)".
    std::string file(const std::string& name) const {
        std::ifstream in(root_.path() / "C" / "kelu" / "exportar" / name, std::ios::binary);
        if (!in)
            return "(missing)";
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    // The lines of an export file without their CR LF.
    std::vector<std::string> lines(const std::string& name) const {
        std::vector<std::string> out;
        const std::string text = file(name);
        for (std::size_t at = 0; at < text.size();) {
            const std::size_t end = text.find("\r\n", at);
            if (end == std::string::npos) {
                out.push_back(text.substr(at) + "(no CR LF)");
                break;
            }
            out.push_back(text.substr(at, end - at));
            at = end + 2;
        }
        return out;
    }

    // The names of the calls, cancels ("cancel X") and loads ("load X") traced, in order,
    // leaving out the file handler and the calls below the record routines.
    std::vector<std::string> events() const {
        std::vector<std::string> out;
        for (const runtime::TraceEntry& e : rt_->trace()) {
            if (e.name == "_BTRV" || e.name == "EXTFH" || e.name.rfind("REAL", 0) == 0)
                continue;
            switch (e.kind) {
                case runtime::TraceEntry::Kind::Call:
                    out.push_back(e.name);
                    break;
                case runtime::TraceEntry::Kind::Cancel:
                    out.push_back("cancel " + e.name);
                    break;
                case runtime::TraceEntry::Kind::Load:
                    out.push_back("load " + e.name);
                    break;
            }
        }
        return out;
    }

    // The traced calls of one routine: their arguments as they were at entry.
    std::vector<std::vector<std::string>> calls_of(const std::string& name) const {
        std::vector<std::vector<std::string>> out;
        for (const runtime::TraceEntry& e : rt_->trace())
            if (e.kind == runtime::TraceEntry::Kind::Call && e.name == name)
                out.push_back(e.args);
        return out;
    }

    common::ContextArea ctx() { return ctx_.area(); }

    suite::testing::TempRoot root_;
    std::unique_ptr<runtime::Runtime> rt_;
    common::ContextBuffer ctx_;
};

}  // namespace coopmod::exports::testing
