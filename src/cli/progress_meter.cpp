#include "cli/progress_meter.h"

#include <unistd.h>

#include <iostream>

namespace coopmod::cli {

namespace {

// Back to the start of the line, and the rest of it erased.
constexpr std::string_view kRewriteLine = "\r\033[K";

}  // namespace

ProgressMeter::ProgressMeter() : shown_(::isatty(STDERR_FILENO) == 1) {}

ProgressMeter::~ProgressMeter() {
    clear();
}

bool ProgressMeter::due() const {
    return shown_ && (!on_line_ || Clock::now() - last_ >= kInterval);
}

void ProgressMeter::update(std::string_view text) {
    if (due())
        show(text);
}

void ProgressMeter::show(std::string_view text) {
    if (!shown_)
        return;
    std::cerr << kRewriteLine << text << std::flush;
    on_line_ = true;
    last_ = Clock::now();
}

void ProgressMeter::clear() {
    if (!on_line_)
        return;
    std::cerr << kRewriteLine << std::flush;
    on_line_ = false;
}

}  // namespace coopmod::cli
