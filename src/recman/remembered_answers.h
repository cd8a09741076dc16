#pragma once
// Answers of gets that start from a key value, or from the first or the last record, as a
// record file gave them in one snapshot of the file: the same get asked again is answered from
// here while the file provably stands as it did, which the record file tells; it forgets them
// all when it does not. Each answer has its slot by the hash of its question.

#include <array>
#include <cstdint>
#include <string>

#include "recman/seek.h"
#include "recman/status.h"

namespace coopmod::recman {

class RememberedAnswers {
  public:
    // One answer: its status, and for kOk the record and its row.
    struct Answer {
        Status status = kOk;
        Found found;
        std::string record;
    };

    // Forgets every answer held: the file may have changed.
    void forget() { ++snapshot_; }
    // The answer held for the get `seek` on key path `key` from `value` (`length` bytes; not
    // read for the first and the last), or nullptr; that get is the one remember() answers.
    const Answer* find(std::size_t key, Seek seek, const char* value, std::size_t length);
    // Holds the answer of the get last looked for.
    void remember(Status status, const std::string& record, const Found& found);

  private:
    static constexpr std::size_t kSlots = 64;
    struct Slot {
        std::uint64_t snapshot = 0;  // the answer holds while it is the current one
        std::string question;        // key number, kind of get, key value
        Answer answer;
    };
    std::uint64_t snapshot_ = 1;
    std::array<Slot, kSlots> slots_;
    std::string question_;  // of the get last looked for
    std::size_t slot_ = 0;  // where its answer goes
};

}  // namespace coopmod::recman
