#include "suite/message_routine.h"

#include <array>
#include <utility>

#include "common/context_area.h"
#include "suite/report_log.h"

namespace coopmod::suite {

namespace {

// The messages the module's programs show, by number; any other number is shown by itself.
constexpr std::array<std::pair<std::string_view, std::string_view>, 7> kMessages{{
    {"000000783", "savings product not found"},
    {"000111568", "member not found"},
    {"000111569", "member status not found"},
    {"000111571", "office not found"},
    {"000111572", "the member's document type is not among the status's document types"},
    {"000111574", "credit product not found"},
    {"000111577", "loan officer not found"},
}};

class MessageRoutine : public runtime::Program {
  public:
    void run(runtime::Runtime& rt, runtime::Args args) override {
        const common::ContextArea ctx{param(args, 0, common::ContextArea::kSize, "SCONR53")};
        report_trouble(rt, RunTrouble::Kind::Message,
                       message_text(common::view(ctx.message_number())));
    }
};

}  // namespace

std::string message_text(std::string_view message_number) {
    std::string text = "SCONR53: message " + std::string(message_number);
    // Numbers are compared as text, so leading zeros count: "000000783" gives "SCONR53: message
    // 000000783: savings product not found", while "783" would give only "SCONR53: message 783".
    for (const auto& [number, meaning] : kMessages)
        if (number == message_number)
            text += ": " + std::string(meaning);
    return text;
}

void add_message_routine(runtime::Runtime& rt) {
    rt.add("SCONR53", runtime::Runtime::Factory{[] { return std::make_unique<MessageRoutine>(); }});
}

}  // namespace coopmod::suite
