#pragma once
// The current date and time as the programs see them: a date YYYYMMDD and a time HHMMSSCC
// (hundredths of a second last). Tests set the clock; runs read the machine's local time.

#include <string>

namespace coopmod::common {

struct Timestamp {
    std::string date;  // YYYYMMDD
    std::string time;  // HHMMSSCC
};

class Clock {
  public:
    virtual ~Clock() = default;
    // The current date and time.
    virtual Timestamp now() = 0;
};

// The machine's local date and time.
class SystemClock : public Clock {
  public:
    // Reads the machine's clock.
    Timestamp now() override;
};

// A clock that answers what a test set, advancing one hundredth of a second per reading so
// that consecutive readings differ.
class FixedClock : public Clock {
  public:
    // A clock standing at the given date and time.
    FixedClock(std::string date = "20261226", std::string time = "10000000");
    // Moves the clock to a date and time.
    void set(std::string date, std::string time);
    // Stops or restarts the advance of one hundredth per reading.
    void set_advance(bool advance) { advance_ = advance; }
    // The clock's current reading.
    Timestamp now() override;

  private:
    std::string date_;
    long hundredths_ = 0;
    bool advance_ = true;
};

}  // namespace coopmod::common
