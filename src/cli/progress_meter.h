#pragma once
// Progress of long work shown on standard error while it is a terminal: one line rewritten in
// place, at most a few times a second; nothing at all when standard error is a file or a pipe,
// so scripts see the same output whatever the size of the work.

#include <chrono>
#include <string>
#include <string_view>

namespace coopmod::cli {

class ProgressMeter {
  public:
    // A meter that shows when standard error is a terminal.
    ProgressMeter();
    // Clears the line it left, if any.
    ~ProgressMeter();
    ProgressMeter(const ProgressMeter&) = delete;
    ProgressMeter& operator=(const ProgressMeter&) = delete;

    // True when updates are shown.
    bool shown() const { return shown_; }
    // True when an update given now would be shown (the caller may skip building its text).
    bool due() const;
    // Shows the text in place of the last one, unless one was shown a moment ago.
    void update(std::string_view text);
    // Shows the text in place of the last one now: the state at the end of the work.
    void show(std::string_view text);
    // Takes the line away, so that what is printed next starts on a clean line.
    void clear();

  private:
    using Clock = std::chrono::steady_clock;
    // The least time between two updates.
    static constexpr std::chrono::milliseconds kInterval{250};

    bool shown_ = false;
    bool on_line_ = false;
    Clock::time_point last_{};
};

}  // namespace coopmod::cli
