#include "exports/work_file_name.h"

#include <cstdio>

namespace coopmod::exports {

namespace {

constexpr long kHundredthsPerSecond = 100;
constexpr long kHundredthsPerMinute = 60 * kHundredthsPerSecond;
constexpr long kHundredthsPerHour = 60 * kHundredthsPerMinute;
constexpr long kHundredthsPerDay = 24 * kHundredthsPerHour;
constexpr std::size_t kTimeWidth = 8;

// Two digits of the time from `at`; a character that is no digit counts as 0.
long pair_at(std::string_view time, std::size_t at) {
    long value = 0;
    for (std::size_t i = at; i < at + 2; ++i) {
        const char c = i < time.size() ? time[i] : '0';
        value = value * 10 + (c >= '0' && c <= '9' ? c - '0' : 0);
    }
    return value;
}

}  // namespace

std::string next_hundredth(std::string_view time) {
    const long now = pair_at(time, 0) * kHundredthsPerHour +
                     pair_at(time, 2) * kHundredthsPerMinute +
                     pair_at(time, 4) * kHundredthsPerSecond + pair_at(time, 6);
    const long next = (now + 1) % kHundredthsPerDay;
    char text[kTimeWidth + 1];
    std::snprintf(text, sizeof text, "%02ld%02ld%02ld%02ld", next / kHundredthsPerHour,
                  next / kHundredthsPerMinute % 60, next / kHundredthsPerSecond % 60,
                  next % kHundredthsPerSecond);
    return text;
}

std::string reserve_work_name(runtime::Runtime& rt, filehandler::File& file, std::string_view time,
                              const WorkNameAt& name_at) {
    std::string at{time};
    // A day of names, each taken by a file that exists, is as far as the search goes.
    for (long tried = 1;; ++tried) {
        std::string name = name_at(at);
        file.assign(name);
        if (tried == kHundredthsPerDay ||
            file.create_new(rt) != filehandler::file_status::kNameInUse)
            return name;
        at = next_hundredth(at);
    }
}

}  // namespace coopmod::exports
