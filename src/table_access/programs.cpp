/*
 * Registers a factory for each table row and each creation family.
 */
#include "table_access/programs.h"

#include "table_access/creation_routine.h"
#include "table_access/instances.h"
#include "table_access/table_program.h"

namespace coopmod::table_access {

void add_programs(runtime::Runtime& rt) {
    // Capturing the row by reference holds because the rows are static and outlive the
    // registration.
    for (const TableInstance& row : table_instances())
        rt.add(row.program, [&row] { return std::make_unique<TableProgram>(row); });
    for (const CreationFamily* family : {&first_family_creation(), &second_family_creation()})
        rt.add(family->name, [family] { return std::make_unique<CreationRoutine>(*family); });
}

}  // namespace coopmod::table_access
