#include "recman/rows_ahead.h"

#include <algorithm>
#include <cstring>

namespace coopmod::recman {

void RowsAhead::start(std::size_t key, std::size_t record_length, std::size_t key_length,
                      std::size_t most) {
    count_ = 0;
    key_ = key;
    record_length_ = record_length;
    key_length_ = key_length;
    damaged_ = false;
    ids_.resize(most);
    versions_.resize(most);
    records_.resize(most * record_length);
    values_.resize(most * key_length);
}

void RowsAhead::add(std::int64_t id, std::int64_t version, const char* record, const char* value) {
    ids_[count_] = id;
    versions_[count_] = version;
    std::memcpy(records_.data() + count_ * record_length_, record, record_length_);
    std::memcpy(values_.data() + count_ * key_length_, value, key_length_);
    ++count_;
}

void RowsAhead::finish(Seek seek, const char* value, std::int64_t after, bool ran_out,
                       bool damaged) {
    damaged_ = damaged;
    Bound start;
    switch (seek) {
        case Seek::kFirst:
        case Seek::kLast:
            start.kind = Bound::kFileEnd;
            break;
        case Seek::kEqual:
        case Seek::kGreaterOrEqual:
        case Seek::kLessOrEqual:
            start.kind = Bound::kValue;
            break;
        case Seek::kGreater:
        case Seek::kLess:
            start.kind = Bound::kPastValue;
            break;
        case Seek::kNext:
        case Seek::kPrevious:
            start.kind = Bound::kPastRow;
            start.id = after;
            break;
    }
    if (start.kind != Bound::kFileEnd)
        start.value.assign(value, key_length_);
    Bound end;
    if (ran_out && !damaged)
        end.kind = Bound::kFileEnd;
    if (reads_down(seek)) {
        reverse();
        above_ = std::move(start);
        below_ = std::move(end);
    } else {
        below_ = std::move(start);
        above_ = std::move(end);
    }
}

void RowsAhead::reverse() {
    const auto n = static_cast<std::ptrdiff_t>(count_);
    std::reverse(ids_.begin(), ids_.begin() + n);
    std::reverse(versions_.begin(), versions_.begin() + n);
    const auto swap_rows = [](std::string& rows, std::size_t width, std::size_t i, std::size_t j) {
        std::swap_ranges(rows.begin() + static_cast<std::ptrdiff_t>(i * width),
                         rows.begin() + static_cast<std::ptrdiff_t>((i + 1) * width),
                         rows.begin() + static_cast<std::ptrdiff_t>(j * width));
    };
    for (std::size_t i = 0, j = count_ - 1; count_ > 0 && i < j; ++i, --j) {
        swap_rows(records_, record_length_, i, j);
        swap_rows(values_, key_length_, i, j);
    }
}

int RowsAhead::order(const char* a, const char* b) const {
    return std::memcmp(a, b, key_length_);
}

// Whether every record of the path with the value `value` or past it (towards the rows; with
// `strict`, past it only) lies among the rows, as far as the bound on that side tells.
bool RowsAhead::covers(const Bound& bound, bool below, bool strict, const char* value) const {
    if (bound.kind == Bound::kFileEnd)
        return true;
    if (bound.kind == Bound::kUnknown)
        return false;
    // Below the rows the value against the bound's; above them the other way round.
    const int o = below ? order(value, bound.value.data()) : order(bound.value.data(), value);
    return bound.kind == Bound::kValue || strict ? o >= 0 : o > 0;
}

RowsAnswer RowsAhead::answer(std::size_t key, Seek seek, const char* value, std::int64_t after,
                             std::size_t& row) const {
    if (count_ == 0 || key != key_)
        return RowsAnswer::kUnknown;
    const std::size_t n = count_;
    switch (seek) {
        case Seek::kNext:
        case Seek::kPrevious: {
            // The row beside the one where the handle stands.
            std::size_t i = 0;
            while (i < n && !(ids_[i] == after && order(this->value(i), value) == 0))
                ++i;
            if (i == n)
                return RowsAnswer::kUnknown;
            const bool up = seek == Seek::kNext;
            if (up ? i + 1 < n : i > 0) {
                row = up ? i + 1 : i - 1;
                return RowsAnswer::kRow;
            }
            const Bound::Kind beyond = (up ? above_ : below_).kind;
            if (beyond == Bound::kFileEnd)
                return RowsAnswer::kNone;
            return damaged_ && beyond == Bound::kUnknown ? RowsAnswer::kDamaged
                                                         : RowsAnswer::kUnknown;
        }
        case Seek::kEqual:
        case Seek::kGreaterOrEqual:
        case Seek::kGreater: {
            // The first row not less than the value (past it, for greater).
            const bool past = seek == Seek::kGreater;
            if (!covers(below_, true, past, value))
                return RowsAnswer::kUnknown;
            std::size_t i = 0;
            while (i < n &&
                   (past ? order(this->value(i), value) <= 0 : order(this->value(i), value) < 0))
                ++i;
            if (i == n)
                return above_.kind == Bound::kFileEnd ? RowsAnswer::kNone : RowsAnswer::kUnknown;
            if (seek == Seek::kEqual && order(this->value(i), value) != 0)
                return RowsAnswer::kNone;
            row = i;
            return RowsAnswer::kRow;
        }
        case Seek::kLessOrEqual:
        case Seek::kLess: {
            // The last row not greater than the value (short of it, for less).
            const bool past = seek == Seek::kLess;
            if (!covers(above_, false, past, value))
                return RowsAnswer::kUnknown;
            std::size_t i = n;
            while (i > 0 && (past ? order(this->value(i - 1), value) >= 0
                                  : order(this->value(i - 1), value) > 0))
                --i;
            if (i == 0)
                return below_.kind == Bound::kFileEnd ? RowsAnswer::kNone : RowsAnswer::kUnknown;
            row = i - 1;
            return RowsAnswer::kRow;
        }
        case Seek::kFirst:
        case Seek::kLast: {
            const bool first = seek == Seek::kFirst;
            if ((first ? below_ : above_).kind != Bound::kFileEnd)
                return RowsAnswer::kUnknown;
            row = first ? 0 : n - 1;
            return RowsAnswer::kRow;
        }
    }
    return RowsAnswer::kUnknown;
}

}  // namespace coopmod::recman
