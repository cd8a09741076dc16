/*
 * Registers a handler that answers 0 at once and neither reads nor writes its arguments.
 */
#include "suite/process_start_routine.h"

namespace coopmod::suite {

namespace {

std::int32_t leave_everything_as_it_is(runtime::Runtime&, runtime::Args) {
    return 0;
}

}  // namespace

void add_process_start_routine(runtime::Runtime& rt) {
    rt.add("ocrer293", runtime::Handler{leave_everything_as_it_is});
}

}  // namespace coopmod::suite
