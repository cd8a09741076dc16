/*
 * Supplies dates and times as digit text, from the machine or from a settable clock. Both clocks
 * work in hundredths of a second since midnight and share time_text to turn that count into
 * HHMMSSCC.
 */
#include "common/clock.h"

#include <chrono>
#include <cstdio>
#include <ctime>

#include "common/display.h"

namespace coopmod::common {

namespace {

// Takes two digits each at offsets 0, 2, 4 and 6: "10000000" gives 10 * 360000 = 3600000.
long hundredths_of(const std::string& hhmmsscc) {
    const ConstField f{hhmmsscc};
    auto part = [&](std::size_t at) {
        return static_cast<long>(display::read_unsigned(f.subspan(at, 2)));
    };
    return ((part(0) * 60 + part(2)) * 60 + part(4)) * 100 + part(6);
}

std::string time_text(long h) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%02ld%02ld%02ld%02ld", (h / 360000) % 24, (h / 6000) % 60,
                  (h / 100) % 60, h % 100);
    return buf;
}

}  // namespace

Timestamp SystemClock::now() {
    const auto tp = std::chrono::system_clock::now();
    const std::time_t t = std::chrono::system_clock::to_time_t(tp);
    std::tm local{};
    localtime_r(&t, &local);
    // Milliseconds within the second, cut to hundredths: 987 becomes 98.
    const auto cs =
        std::chrono::duration_cast<std::chrono::milliseconds>(tp.time_since_epoch()).count() %
        1000 / 10;
    char date[40];
    std::snprintf(date, sizeof date, "%04d%02d%02d", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday);
    const long h =
        ((local.tm_hour * 60L + local.tm_min) * 60 + local.tm_sec) * 100 + static_cast<long>(cs);
    return {date, time_text(h)};
}

FixedClock::FixedClock(std::string date, std::string time) {
    set(std::move(date), std::move(time));
}

void FixedClock::set(std::string date, std::string time) {
    date_ = std::move(date);
    hundredths_ = hundredths_of(time);
}

Timestamp FixedClock::now() {
    Timestamp ts{date_, time_text(hundredths_)};
    // The reading after 23595999 is 00000000, since 8640000 wraps to 0; the date stays as set.
    if (advance_)
        hundredths_ = (hundredths_ + 1) % (24L * 360000);
    return ts;
}

}  // namespace coopmod::common
