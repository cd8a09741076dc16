#pragma once
// Records read along one key path by one query, kept in the path's order whichever way they
// were read, with what the query proved of the records beyond them: to the end of the path
// when it found fewer than it asked for, and on the side it started from, past the value or the
// row it started from. From them follows the answer of any get that provably lies among them:
// the record beside one of them, the first not less than a value they cover, none when they
// cover the value and do not hold it. They answer as the file stood when they were read; the
// record file tells whether it still stands so.

#include <cstdint>
#include <string>
#include <vector>

#include "recman/seek.h"

namespace coopmod::recman {

// What a set of rows answers to a get.
enum class RowsAnswer : std::uint8_t {
    kUnknown,  // the answer may lie beyond the rows
    kRow,      // the row given
    kNone,     // no record: not found, or the end of the path
    kDamaged,  // the record the read met beyond the rows lay out of its order
};

class RowsAhead {
  public:
    // Starts an empty set on key path `key`: records of `record_length` bytes, key values of
    // `key_length`, `most` rows at most.
    void start(std::size_t key, std::size_t record_length, std::size_t key_length,
               std::size_t most);
    // Adds the next row in the order read.
    void add(std::int64_t id, std::int64_t version, const char* record, const char* value);
    // Ends the set read by a get of kind `seek` from `value` (and row `after`, for next and
    // previous): `ran_out` when the read found fewer records than it asked for, `damaged` when
    // it stopped at a record out of its order.
    void finish(Seek seek, const char* value, std::int64_t after, bool ran_out, bool damaged);
    // Empties the set.
    void clear() { count_ = 0; }

    // The answer to the get `seek` on key path `key` from `value` (for next and previous the
    // value and row `after` where the handle stands); `row` receives the row for kRow.
    RowsAnswer answer(std::size_t key, Seek seek, const char* value, std::int64_t after,
                      std::size_t& row) const;

    // How many rows there are, and what each holds.
    std::size_t count() const { return count_; }
    std::size_t key() const { return key_; }
    std::int64_t id(std::size_t row) const { return ids_[row]; }
    std::int64_t version(std::size_t row) const { return versions_[row]; }
    const char* record(std::size_t row) const { return records_.data() + row * record_length_; }
    const char* value(std::size_t row) const { return values_.data() + row * key_length_; }

  private:
    // How far the rows reach on one side beyond their first (or last) row: no record of the
    // path on that side of it lies beyond the rows.
    struct Bound {
        enum Kind : std::uint8_t {
            kUnknown,    // nothing is known beyond the rows
            kFileEnd,    // the rows reach the end of the path
            kValue,      // no record beyond has a value from `value` towards the rows
            kPastValue,  // no record beyond has a value past `value` towards the rows
            kPastRow,    // no record beyond lies past the row (`value`, `id`) towards the rows
        } kind = kUnknown;
        std::string value;
        std::int64_t id = 0;
    };
    int order(const char* a, const char* b) const;
    bool covers(const Bound& bound, bool below, bool strict, const char* value) const;
    void reverse();

    std::size_t count_ = 0;
    std::size_t key_ = 0;
    std::size_t record_length_ = 0;
    std::size_t key_length_ = 0;
    Bound below_, above_;   // before the first row, after the last
    bool damaged_ = false;  // the record read after the rows lay out of its order
    std::vector<std::int64_t> ids_, versions_;
    std::string records_;
    std::string values_;
};

}  // namespace coopmod::recman
