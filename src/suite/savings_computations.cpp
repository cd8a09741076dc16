/*
 * Binds three names to one handler that touches no argument and returns 0, so a caller goes on
 * with its own values.
 */
#include "suite/savings_computations.h"

namespace coopmod::suite {

namespace {

std::int32_t leave_records_as_they_are(runtime::Runtime&, runtime::Args) {
    return 0;
}

}  // namespace

void add_savings_computations(runtime::Runtime& rt) {
    for (const char* name : {"OAHOR140", "OAHOR141", "OAHOR209"})
        rt.add(name, runtime::Handler{leave_records_as_they_are});
}

}  // namespace coopmod::suite
