#include "exports/fqmzt10a/run.h"

namespace coopmod::exports::fqmzt10a {

namespace {
// The suite's routine that shows the message whose number is in CTX-MESSAGE-NUMBER.
constexpr std::string_view kMessageRoutine = "Sconr53";
}  // namespace

void Fqmzt10aRun::stop_with_message(runtime::Runtime& rt, std::string_view message_number) {
    const common::ContextArea area = ctx();
    common::move_text(area.message_number(), message_number);
    call_routine(rt, kMessageRoutine, {area.bytes()});
}

}  // namespace coopmod::exports::fqmzt10a
