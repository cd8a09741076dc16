#include "suite/day_count_routine.h"

#include "common/context_area.h"
#include "common/display.h"
#include "suite/layouts/field_values.h"

namespace coopmod::suite {

namespace {

constexpr std::string_view kName = "Sconr30";
constexpr std::size_t kDateWidth = 8;
constexpr std::size_t kResultWidth = 4;
constexpr std::int64_t kResultModulus = 10000;

// Days since 1970-01-01 of a civil date (proleptic Gregorian calendar).
std::int64_t day_number(common::ConstField yyyymmdd) {
    const auto part = [&](std::size_t at, std::size_t width) {
        return static_cast<std::int64_t>(
            common::display::read_unsigned(yyyymmdd.subspan(at, width)));
    };
    std::int64_t y = part(0, 4);
    const std::int64_t m = part(4, 2);
    const std::int64_t d = part(6, 2);
    // The year is taken to start in March, which puts the leap day at its end: January and
    // February count to the year before.
    y -= m <= 2 ? 1 : 0;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    // Days since 1 March: March gives 0 for the month part and February 337, so 29 February is day
    // 365.
    const std::int64_t doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // For 20240301, era is 5, yoe 24, doy 0 and doe 8766, which gives 730485 + 8766 - 719468 =
    // 19783.
    return era * 146097 + doe - 719468;
}

class DayCountRoutine : public runtime::Program {
  public:
    void run(runtime::Runtime&, runtime::Args args) override {
        param(args, 0, common::ContextArea::kSize, kName);
        const common::Field from = param(args, 1, kDateWidth, kName);
        const common::Field to = param(args, 2, kDateWidth, kName);
        const common::Field result = param(args, 3, kResultWidth, kName);
        // A date off the calendar, such as the zero date of an instalment never settled,
        // counts nothing: a count from it would run from a year 0.
        const bool dated = layouts::is_calendar_date(common::view(common::ConstField{from})) &&
                           layouts::is_calendar_date(common::view(common::ConstField{to}));
        const std::int64_t days = dated ? days_between(from, to) : 0;
        common::display::write_unsigned(
            result.first(kResultWidth),
            static_cast<std::uint64_t>(days > 0 ? days % kResultModulus : 0));
        set_return_code(0);
    }
};

}  // namespace

std::int64_t days_between(common::ConstField from, common::ConstField to) {
    return day_number(to) - day_number(from);
}

void add_day_count_routine(runtime::Runtime& rt) {
    rt.add(kName, runtime::Runtime::Factory{[] { return std::make_unique<DayCountRoutine>(); }});
}

}  // namespace coopmod::suite
