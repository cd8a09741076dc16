// Gets answered without a new query (the same get asked again, records read ahead) answer what
// a query would: a long sequence of gets of every kind, many of them repeated or close to the one
// before, meets changes that another process or another handle commits in between, and every
// answer is held against a model of the file.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "child_process.h"
#include "recman/record_manager.h"
#include "recman_fixture.h"

namespace coopmod::recman {
namespace {

using testing::Child;
using testing::Got;
using testing::Handle;
using testing::small_record;
using testing::win;

const char* const kFile = "answers.dat";
constexpr int kRecords = 12;
constexpr int kSteps = 600;

// The file as the model holds it: each record with its row id (a new one takes the highest plus
// one, as the file gives it).
struct Row {
    std::int64_t id;
    std::string record;
};

std::string key_value(const std::string& r, std::int16_t key_number) {
    return key_number == 0 ? r.substr(0, 4) : r.substr(8, 2) + r.substr(4, 4);
}

std::string four_digits(int n) {
    char b[5];
    std::snprintf(b, sizeof b, "%04d", n);
    return b;
}

std::string two_digits(int n) {
    char b[3];
    std::snprintf(b, sizeof b, "%02d", n);
    return b;
}

class Model {
  public:
    Model() {
        for (int i = 0; i < kRecords; ++i)
            add(small_record(four_digits(i * 3), i % 2 ? "bbbb" : "bbbc", two_digits(i / 3)));
    }
    const std::vector<Row>& rows() const { return rows_; }
    bool has_key0(const std::string& k0) const {
        return std::any_of(rows_.begin(), rows_.end(),
                           [&](const Row& r) { return r.record.substr(0, 4) == k0; });
    }
    void add(const std::string& record) {
        std::int64_t id = 1;
        for (const Row& r : rows_)
            id = std::max(id, r.id + 1);
        rows_.push_back(Row{id, record});
    }
    void erase(std::size_t i) { rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(i)); }
    void replace(std::size_t i, const std::string& record) { rows_[i].record = record; }

    // The rows in the order of a key path: by key value, then row id.
    std::vector<Row> in_order(std::int16_t key_number) const {
        std::vector<Row> v = rows_;
        std::sort(v.begin(), v.end(), [&](const Row& a, const Row& b) {
            const auto ka = key_value(a.record, key_number), kb = key_value(b.record, key_number);
            return ka != kb ? ka < kb : a.id < b.id;
        });
        return v;
    }

  private:
    std::vector<Row> rows_;
};

// One change, drawn the same way by the process that makes it and the one that checks.
struct Change {
    enum Kind { kInsert, kDelete, kUpdate } kind;
    std::size_t row = 0;  // delete, update: which row of the model
    std::string record;   // insert, update: the new record
};

Change draw_change(std::mt19937& g, const Model& m) {
    Change c;
    const auto pick = std::uniform_int_distribution<int>(0, 2)(g);
    if (pick == 0 || m.rows().size() < 4) {
        c.kind = Change::kInsert;
        std::string k0;
        do
            k0 = four_digits(std::uniform_int_distribution<int>(0, 130)(g));
        while (m.has_key0(k0));
        c.record = small_record(k0, std::uniform_int_distribution<int>(0, 1)(g) ? "bbbb" : "bbbc",
                                two_digits(std::uniform_int_distribution<int>(0, 14)(g)), "zz",
                                "inserted");
        return c;
    }
    c.row = std::uniform_int_distribution<std::size_t>(0, m.rows().size() - 1)(g);
    if (pick == 1) {
        c.kind = Change::kDelete;
        return c;
    }
    // A new payload, and often a new value on key 1.
    c.kind = Change::kUpdate;
    c.record = m.rows()[c.row].record;
    if (std::uniform_int_distribution<int>(0, 1)(g))
        c.record.replace(8, 2, two_digits(std::uniform_int_distribution<int>(0, 14)(g)));
    c.record.replace(12, 8,
                     "changed" + std::to_string(std::uniform_int_distribution<int>(0, 9)(g)));
    return c;
}

// Makes the change through `h`, an open handle: 0 when every call answered 0.
int apply(Handle& h, const Change& c, const Model& m) {
    if (c.kind == Change::kInsert)
        return h.insert(c.record) == kOk ? 0 : 1;
    const std::string k0 = m.rows()[c.row].record.substr(0, 4);
    if (h.get(kGetEqual, k0).status != kOk)
        return 2;
    if (c.kind == Change::kDelete)
        return h.remove() == kOk ? 0 : 3;
    return h.update(c.record) == kOk ? 0 : 4;
}

void take(Model& m, const Change& c) {
    if (c.kind == Change::kInsert)
        m.add(c.record);
    else if (c.kind == Change::kDelete)
        m.erase(c.row);
    else
        m.replace(c.row, c.record);
}

// The handle's position as the model follows it: the key path and the record of the last get
// that found one, with its row id.
struct Position {
    std::int16_t key_number = 0;
    std::string record;
    std::int64_t id = 0;
};

// What a query would answer to the get `op` with `value` on `key_number`.
Got expected(const Model& m, std::int16_t op, const std::string& value, std::int16_t key_number,
             std::optional<Position>& at) {
    const bool along = op == kGetNext || op == kGetPrevious;
    Got g;
    if (along && !at) {
        g.status = kNoCurrentRecord;
        return g;
    }
    const std::int16_t k = along ? at->key_number : key_number;
    const auto rows = m.in_order(k);
    const auto value_of = [&](const Row& r) { return key_value(r.record, k); };
    std::optional<Row> found;
    const auto first_where = [&](auto pred) {
        for (const Row& r : rows)
            if (pred(r))
                return std::optional<Row>(r);
        return std::optional<Row>();
    };
    const auto last_where = [&](auto pred) {
        for (auto r = rows.rbegin(); r != rows.rend(); ++r)
            if (pred(*r))
                return std::optional<Row>(*r);
        return std::optional<Row>();
    };
    const std::string current = along ? key_value(at->record, k) : std::string();
    switch (op) {
        case kGetEqual:
            found = first_where([&](const Row& r) { return value_of(r) == value; });
            break;
        case kGetGreater:
            found = first_where([&](const Row& r) { return value_of(r) > value; });
            break;
        case kGetGreaterOrEqual:
            found = first_where([&](const Row& r) { return value_of(r) >= value; });
            break;
        case kGetLess:
            found = last_where([&](const Row& r) { return value_of(r) < value; });
            break;
        case kGetLessOrEqual:
            found = last_where([&](const Row& r) { return value_of(r) <= value; });
            break;
        case kGetFirst:
            found = first_where([](const Row&) { return true; });
            break;
        case kGetLast:
            found = last_where([](const Row&) { return true; });
            break;
        case kGetNext:
            found = first_where([&](const Row& r) {
                return value_of(r) > current || (value_of(r) == current && r.id > at->id);
            });
            break;
        case kGetPrevious:
            found = last_where([&](const Row& r) {
                return value_of(r) < current || (value_of(r) == current && r.id < at->id);
            });
            break;
    }
    if (!found) {
        g.status = op == kGetEqual ? kKeyNotFound : kEndOfFile;
        at.reset();
        return g;
    }
    g.status = kOk;
    g.record = found->record;
    at = Position{k, found->record, found->id};
    return g;
}

// A search value on a key path, near the values the file holds.
std::string draw_value(std::mt19937& g, std::int16_t key_number) {
    if (key_number == 0)
        return four_digits(std::uniform_int_distribution<int>(0, 125)(g));
    const char* const b5[] = {"bbba", "bbbb", "bbbc"};
    return two_digits(std::uniform_int_distribution<int>(0, 15)(g)) +
           b5[std::uniform_int_distribution<int>(0, 2)(g)];
}

// The value after `v` on key 0, as a lookup of the records in order asks them.
std::string after(const std::string& v) {
    return four_digits(std::stoi(v) + 1 + static_cast<int>(v.back() % 3));
}

enum class Who { kOtherProcess, kOtherHandle };

struct Case {
    Who who;
    unsigned seed;
};

class RememberedAnswers : public testing::RecmanTest, public ::testing::WithParamInterface<Case> {
  protected:
    void SetUp() override {
        Handle setup(*rt_);
        ASSERT_EQ(setup.create(win(kFile), testing::small_spec()), kOk);
        ASSERT_EQ(setup.open(win(kFile)), kOk);
        const Model initial;
        for (const Row& r : initial.rows())
            ASSERT_EQ(setup.insert(r.record), kOk);
        ASSERT_EQ(setup.close(), kOk);
    }
};

TEST_P(RememberedAnswers, EveryGetAnswersWhatTheFileHoldsNow) {
    const Case c = GetParam();
    const unsigned change_seed = c.seed * 7919;
    // A child that makes the next change each time it is asked, with a handle it keeps open.
    Child child([&](const Child::Channel& ch) {
        runtime::Runtime rt{runtime::PathMapper{root_}};
        add_record_manager(rt);
        Handle h(rt);
        if (h.open(win(kFile)) != kOk)
            return 10;
        Model m;
        std::mt19937 g(change_seed);
        while (ch.receive() == 'c') {
            const Change change = draw_change(g, m);
            const int rc = apply(h, change, m);
            take(m, change);
            ch.send(rc == 0 ? 'D' : 'E');
            if (rc != 0)
                return rc;
        }
        return h.close() == kOk ? 0 : 11;
    });
    ASSERT_TRUE(child.started());

    Handle scan(*rt_);
    ASSERT_EQ(scan.open(win(kFile)), kOk);
    Handle other(*rt_);
    if (c.who == Who::kOtherHandle) {
        ASSERT_EQ(other.open(win(kFile)), kOk);
    }
    Model m;
    std::mt19937 changes(change_seed);
    std::mt19937 g(c.seed);
    std::optional<Position> at;
    const std::int16_t kinds[] = {kGetEqual, kGetGreater,     kGetGreaterOrEqual,
                                  kGetLess,  kGetLessOrEqual, kGetFirst,
                                  kGetLast,  kGetNext,        kGetPrevious};
    std::int16_t op = kGetFirst, key_number = 0;
    std::string value = "0000";
    for (int step = 0; step < kSteps; ++step) {
        const int roll = std::uniform_int_distribution<int>(0, 99)(g);
        if (roll < 15) {
            if (c.who == Who::kOtherProcess) {
                child.send('c');
                ASSERT_EQ(child.receive(), 'D') << "step " << step;
                take(m, draw_change(changes, m));
            } else {
                const Change change = draw_change(changes, m);
                ASSERT_EQ(apply(other, change, m), 0) << "step " << step;
                take(m, change);
            }
            continue;
        }
        // Below 40 the same get again; else the next lookup of records in order, a step along
        // the path, or any get.
        if (roll >= 40 && roll < 60) {
            op = kGetEqual;
            key_number = 0;
            value = after(value.substr(0, 4));
        } else if (roll >= 60 && roll < 80) {
            op = std::uniform_int_distribution<int>(0, 3)(g) ? kGetNext : kGetPrevious;
        } else if (roll >= 80) {
            op = kinds[std::uniform_int_distribution<int>(0, 8)(g)];
            key_number = static_cast<std::int16_t>(std::uniform_int_distribution<int>(0, 1)(g));
            value = draw_value(g, key_number);
        }
        const Got want = expected(m, op, value, key_number, at);
        const Got got = scan.get(op, value, key_number);
        ASSERT_EQ(got.status, want.status)
            << "step " << step << ": get " << op << " on key " << key_number << " for " << value;
        ASSERT_EQ(got.record, want.record)
            << "step " << step << ": get " << op << " on key " << key_number << " for " << value;
    }
    child.send('q');
    EXPECT_EQ(child.wait(), 0);
    EXPECT_EQ(scan.close(), kOk);
}

std::string name_of(const ::testing::TestParamInfo<Case>& info) {
    return std::string(info.param.who == Who::kOtherProcess ? "ChangesByAnotherProcess"
                                                            : "ChangesByAnotherHandle") +
           "Seed" + std::to_string(info.param.seed);
}

INSTANTIATE_TEST_SUITE_P(Sequences, RememberedAnswers,
                         ::testing::Values(Case{Who::kOtherProcess, 1}, Case{Who::kOtherProcess, 2},
                                           Case{Who::kOtherProcess, 3}, Case{Who::kOtherHandle, 1},
                                           Case{Who::kOtherHandle, 2}),
                         name_of);

}  // namespace
}  // namespace coopmod::recman
