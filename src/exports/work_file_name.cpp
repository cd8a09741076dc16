#include "exports/work_file_name.h"

#include <algorithm>

#include "common/display.h"

namespace coopmod::exports {

namespace {

constexpr long kHundredthsPerSecond = 100;
constexpr long kHundredthsPerMinute = 60 * kHundredthsPerSecond;
constexpr long kHundredthsPerHour = 60 * kHundredthsPerMinute;
constexpr long kHundredthsPerDay = 24 * kHundredthsPerHour;
constexpr std::size_t kTimeWidth = 8;
constexpr std::size_t kPairWidth = 2;

}  // namespace

std::string next_hundredth(std::string_view time) {
    // A time cut short counts its missing digits as 0.
    std::string hhmmsscc{time.substr(0, std::min(time.size(), kTimeWidth))};
    hhmmsscc.resize(kTimeWidth, '0');
    const auto pair = [&](std::size_t at) {
        return static_cast<long>(
            common::display::read_unsigned(common::ConstField{hhmmsscc.data() + at, kPairWidth}));
    };
    const long now = pair(0) * kHundredthsPerHour + pair(2) * kHundredthsPerMinute +
                     pair(4) * kHundredthsPerSecond + pair(6);
    const long next = (now + 1) % kHundredthsPerDay;
    using common::display::unsigned_text;
    return unsigned_text(next / kHundredthsPerHour, kPairWidth) +
           unsigned_text(next / kHundredthsPerMinute % 60, kPairWidth) +
           unsigned_text(next / kHundredthsPerSecond % 60, kPairWidth) +
           unsigned_text(next % kHundredthsPerSecond, kPairWidth);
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
