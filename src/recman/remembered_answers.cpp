#include "recman/remembered_answers.h"

#include <functional>

namespace coopmod::recman {

const RememberedAnswers::Answer* RememberedAnswers::find(std::size_t key, Seek seek,
                                                         const char* value, std::size_t length) {
    question_.assign(1, static_cast<char>(key));
    question_.push_back(static_cast<char>(seek));
    if (seek != Seek::kFirst && seek != Seek::kLast)
        question_.append(value, length);
    slot_ = std::hash<std::string>{}(question_) % kSlots;
    const Slot& held = slots_[slot_];
    return held.snapshot == snapshot_ && held.question == question_ ? &held.answer : nullptr;
}

void RememberedAnswers::remember(Status status, const std::string& record, const Found& found) {
    Slot& slot = slots_[slot_];
    slot.snapshot = snapshot_;
    slot.question.assign(question_);
    slot.answer.status = status;
    slot.answer.found = found;
    if (status == kOk)
        slot.answer.record.assign(record);
}

}  // namespace coopmod::recman
