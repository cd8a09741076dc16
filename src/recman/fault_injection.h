#pragma once
// A stand-in for `_BTRV` in the tests of the programs that call it: it answers scripted
// statuses to the calls it is told about and hands every other call to the real record
// manager, and it counts what it was asked, so a test can reach 84, 80 or 3006 at a chosen
// call and end a retry that would otherwise never stop.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "runtime/runtime.h"

namespace coopmod::recman {

class FaultScript {
  public:
    // One call seen by the stand-in.
    struct Try {
        std::int16_t operation;  // as passed, lock bias included
        std::int16_t status;     // what the caller got
        bool injected;           // answered by the script, not by the record manager
    };

    // The next calls of `operation` answer `statuses`, one each, in turn; later calls of it pass
    // through. A second list for the same operation is answered after the first.
    FaultScript& answer(std::int16_t operation, std::vector<std::int16_t> statuses);
    // The `nth` call of `operation` (counted from 1 since the script was installed) answers
    // `status`, before any list of answer().
    FaultScript& answer_at(std::int16_t operation, std::size_t nth, std::int16_t status);

    // How often `operation` was called.
    std::size_t tries(std::int16_t operation) const;
    // Every call, in order.
    const std::vector<Try>& history() const { return history_; }

    // The scripted status of the next call of `operation`, if the script has one; counts it.
    std::optional<std::int16_t> take(std::int16_t operation);
    // Notes what a call got.
    void note(std::int16_t operation, std::int16_t status, bool injected);

  private:
    std::map<std::int16_t, std::size_t> calls_;
    std::map<std::int16_t, std::deque<std::int16_t>> queued_;
    std::map<std::pair<std::int16_t, std::size_t>, std::int16_t> at_;
    std::vector<Try> history_;
};

// Puts the stand-in in place of `_BTRV` and returns its script. A scripted status is written to
// the status argument and returned; the call's other arguments are left as they are.
std::shared_ptr<FaultScript> install_fault_injection(runtime::Runtime& rt);

}  // namespace coopmod::recman
