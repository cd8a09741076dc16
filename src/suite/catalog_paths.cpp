/*
 * Both programs pass the position and width of each expected argument to param, drop what it
 * returns and set return code 0, so no path is read or rewritten here. add_catalog_paths gives the
 * runtime a factory for each name.
 */
#include "suite/catalog_paths.h"

#include "common/context_area.h"
#include "suite/layouts/catalog_record.h"

namespace coopmod::suite {

namespace {

using runtime::Args;
namespace catalog = layouts::catalog_record;

class Sconr995 : public runtime::Program {
  public:
    void run(runtime::Runtime&, Args args) override {
        // The three widths after the context area come from the catalog layout, so they follow a
        // change of its fields.
        param(args, 0, common::ContextArea::kSize, "Sconr995");
        param(args, 1, catalog::kTableName.width, "Sconr995");
        param(args, 2, catalog::kFirstPath.width, "Sconr995");
        param(args, 3, catalog::kSecondPath.width, "Sconr995");
        set_return_code(0);
    }
};

class Sconr991 : public runtime::Program {
  public:
    void run(runtime::Runtime&, Args args) override {
        param(args, 0, common::ContextArea::kSize, "Sconr991");
        param(args, 1, catalog::kLength, "Sconr991");
        set_return_code(0);
    }
};

}  // namespace

void add_catalog_paths(runtime::Runtime& rt) {
    rt.add("Sconr995", runtime::Runtime::Factory{[] { return std::make_unique<Sconr995>(); }});
    rt.add("Sconr991", runtime::Runtime::Factory{[] { return std::make_unique<Sconr991>(); }});
}

}  // namespace coopmod::suite
