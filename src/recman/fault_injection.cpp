/*
 * Answers calls of the record manager from a script, or passes them on to btrv. The installed
 * handler asks take for a status, writes it to the caller or runs btrv instead, then records the
 * outcome with note. Handler and test share the script, so answers can still be added after
 * installation.
 */
#include "recman/fault_injection.h"

#include "common/binary.h"
#include "recman/btrv_routine.h"

namespace coopmod::recman {

FaultScript& FaultScript::answer(std::int16_t operation, std::vector<std::int16_t> statuses) {
    auto& q = queued_[operation];
    q.insert(q.end(), statuses.begin(), statuses.end());
    return *this;
}

FaultScript& FaultScript::answer_at(std::int16_t operation, std::size_t nth, std::int16_t status) {
    at_[{operation, nth}] = status;
    return *this;
}

std::size_t FaultScript::tries(std::int16_t operation) const {
    const auto it = calls_.find(operation);
    return it == calls_.end() ? 0 : it->second;
}

std::optional<std::int16_t> FaultScript::take(std::int16_t operation) {
    // Counted before the lookup, so the first call is number 1; scripted and passed-on calls both
    // count.
    const std::size_t n = ++calls_[operation];
    // A status set for this very call wins and leaves the queue alone: with 84, 80 queued and 3006
    // set for call 2, the calls get 84, 3006, 80.
    if (const auto it = at_.find({operation, n}); it != at_.end())
        return it->second;
    auto& q = queued_[operation];
    if (q.empty())
        return std::nullopt;
    const std::int16_t status = q.front();
    q.pop_front();
    return status;
}

void FaultScript::note(std::int16_t operation, std::int16_t status, bool injected) {
    history_.push_back(Try{operation, status, injected});
}

std::shared_ptr<FaultScript> install_fault_injection(runtime::Runtime& rt) {
    auto script = std::make_shared<FaultScript>();
    rt.replace(kBtrvName, [script](runtime::Runtime& r, runtime::Args args) -> std::int32_t {
        constexpr std::size_t kIntegerSize = 2;
        // A call too short to read is the real routine's to refuse.
        if (args.size() < 2 || args[0].size() < kIntegerSize || args[1].size() < kIntegerSize)
            return btrv(r, args);
        // Calls refused above are neither counted nor noted.
        const std::int16_t operation = common::binary::get16(args[0]);
        const auto scripted = script->take(operation);
        std::int16_t status;
        if (scripted) {
            status = *scripted;
            common::binary::put16(args[1], status);
        } else {
            status = static_cast<std::int16_t>(btrv(r, args));
        }
        script->note(operation, status, scripted.has_value());
        return status;
    });
    return script;
}

}  // namespace coopmod::recman
