#pragma once
// A small test installation for the record manager: a temporary root, a runtime with `_BTRV`
// registered, create specifications, and a handle that calls `_BTRV` by name as the programs do.

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "common/binary.h"
#include "recman/btrv_routine.h"
#include "recman/operations.h"
#include "recman/position_block.h"
#include "recman/status.h"
#include "runtime/runtime.h"

namespace coopmod::recman::testing {

// One key segment of a create specification: position from 1, length, key flags.
struct SegmentPart {
    std::int16_t position;
    std::int16_t length;
    std::int16_t flags;
};

// A create specification with fillers of "0" characters.
inline std::string create_spec(std::int16_t record_length, std::int16_t page_size,
                               std::int16_t keys, const std::vector<SegmentPart>& segments) {
    std::string spec(16 * (1 + segments.size()), '0');
    common::Field f{spec.data(), spec.size()};
    common::binary::put16(f.subspan(0, 2), record_length);
    common::binary::put16(f.subspan(2, 2), page_size);
    common::binary::put16(f.subspan(4, 2), keys);
    common::binary::put16(f.subspan(10, 2), 32);
    for (std::size_t i = 0; i < segments.size(); ++i) {
        const auto part = f.subspan(16 * (i + 1), 16);
        common::binary::put16(part.subspan(0, 2), segments[i].position);
        common::binary::put16(part.subspan(2, 2), segments[i].length);
        common::binary::put16(part.subspan(4, 2), segments[i].flags);
    }
    return spec;
}

// The layout of FVDRA01's table: 135-byte records, key 0 bytes 1-10 unique, key 1 bytes 1-4,
// 11-110 and 5-10 with duplicates.
inline std::string fvdra01_spec(std::int16_t page_size = 512) {
    return create_spec(135, page_size, 2, {{1, 10, 2}, {1, 4, 19}, {11, 100, 19}, {5, 6, 3}});
}

// A small layout for the rules: 20-byte records; key 0 bytes 1-4 unique; key 1 bytes 9-10 then
// 5-8, duplicates allowed; key 2 bytes 11-12, duplicates allowed, not modifiable.
inline constexpr std::size_t kSmallLength = 20;
inline std::string small_spec() {
    return create_spec(20, 1024, 3, {{1, 4, 2}, {9, 2, 19}, {5, 4, 3}, {11, 2, 1}});
}

// A small record: key 0 `k0` (4), bytes 5-8 `b5`, bytes 9-10 `b9`, bytes 11-12 `b11`, then a
// payload of 8.
inline std::string small_record(std::string_view k0, std::string_view b5, std::string_view b9,
                                std::string_view b11 = "zz",
                                std::string_view payload = "........") {
    std::string r = std::string(k0) + std::string(b5) + std::string(b9) + std::string(b11) +
                    std::string(payload);
    r.resize(kSmallLength, ' ');
    return r;
}

// What a get returned.
struct Got {
    std::int16_t status = -1;
    std::string record;
    std::string key;  // the key buffer without its trailing blanks
};

// A handle: its own position block, calling `_BTRV` by name.
class Handle {
  public:
    explicit Handle(runtime::Runtime& rt) : rt_(&rt) { block_.fill(' '); }

    // One call with every argument given.
    std::int16_t call(std::int16_t op, std::string& data, std::int16_t& length, std::string& key,
                      std::int16_t key_number) {
        std::array<char, 2> op_f, status_f, length_f, key_number_f, rm_word;
        std::array<char, 15> rm_text;
        rm_text.fill('T');
        rm_word.fill('W');
        common::binary::put16(op_f, op);
        common::binary::put16(status_f, 8224);
        common::binary::put16(length_f, length);
        common::binary::put16(key_number_f, key_number);
        const runtime::Arg args[] = {op_f,         status_f,
                                     block_,       runtime::Arg{data.data(), data.size()},
                                     length_f,     runtime::Arg{key.data(), key.size()},
                                     key_number_f, rm_text,
                                     rm_word};
        const std::int32_t rc = rt_->call(kBtrvName, args);
        length = common::binary::get16(common::Field{length_f});
        const std::int16_t status = common::binary::get16(common::Field{status_f});
        EXPECT_EQ(rc, status);
        EXPECT_EQ(std::string(rm_text.data(), rm_text.size()), std::string(15, 'T'));
        EXPECT_EQ(std::string(rm_word.data(), rm_word.size()), "WW");
        return status;
    }

    std::int16_t create(const std::string& name, std::string spec, std::int16_t key_number = 0) {
        std::string key = padded(name);
        std::int16_t length = static_cast<std::int16_t>(spec.size());
        return call(kCreate, spec, length, key, key_number);
    }
    std::int16_t open(const std::string& name, std::int16_t mode = 0) {
        std::string owner(9, ' ');
        std::string key = padded(name);
        std::int16_t length = 9;
        return call(kOpen, owner, length, key, mode);
    }
    std::int16_t close() {
        std::string owner(9, ' '), key(44, ' ');
        std::int16_t length = 9;
        return call(kClose, owner, length, key, 0);
    }
    std::int16_t insert(std::string record, std::int16_t key_number = 0) {
        std::string key(255, ' ');
        std::int16_t length = static_cast<std::int16_t>(record.size());
        return call(kInsert, record, length, key, key_number);
    }
    std::int16_t update(std::string record) {
        std::string key(255, ' ');
        std::int16_t length = static_cast<std::int16_t>(record.size());
        return call(kUpdate, record, length, key, 0);
    }
    std::int16_t remove() {
        std::string data(1, ' '), key(255, ' ');
        std::int16_t length = 0;
        return call(kDelete, data, length, key, 0);
    }
    std::int16_t unlock() {
        std::string data(1, ' '), key(255, ' ');
        std::int16_t length = 0;
        return call(kUnlock, data, length, key, 0);
    }
    // A get with the search value `key` on key path `key_number`, into a buffer of `capacity`.
    Got get(std::int16_t op, std::string key = std::string(255, ' '), std::int16_t key_number = 0,
            std::size_t capacity = 4096) {
        Got g;
        std::string data(capacity, '#');
        std::int16_t length = static_cast<std::int16_t>(capacity);
        key.resize(std::max<std::size_t>(key.size(), 255), ' ');
        const std::string key_in = key;
        g.status = call(op, data, length, key, key_number);
        if (g.status == kOk) {
            g.record = data.substr(0, static_cast<std::size_t>(length));
            g.key = std::string(common::trim_right(key));
        } else {
            EXPECT_EQ(data, std::string(capacity, '#'))
                << "data buffer changed on status " << g.status;
            EXPECT_EQ(key, key_in) << "key buffer changed on status " << g.status;
        }
        return g;
    }

    std::array<char, kPositionBlockSize>& block() { return block_; }

  private:
    static std::string padded(const std::string& name) {
        std::string k = name;
        k.resize(std::max<std::size_t>(44, name.size()), ' ');
        return k;
    }

    runtime::Runtime* rt_;
    std::array<char, kPositionBlockSize> block_;
};

// A temporary installation with the record manager registered.
class RecmanTest : public ::testing::Test {
  protected:
    // Built before the members of a derived fixture, which may hold handles on the runtime.
    RecmanTest() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "-" + info->name();
        for (char& c : name)
            if (c == '/')
                c = '_';
        root_ = std::filesystem::temp_directory_path() /
                ("recman-" + std::to_string(::getpid()) + "-" + name);
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_ / "C" / "data");
        rt_ = std::make_unique<runtime::Runtime>(runtime::PathMapper{root_});
        add_record_manager(*rt_);
    }
    ~RecmanTest() override {
        rt_.reset();
        std::filesystem::remove_all(root_);
    }
    // The host path of a file in the data folder.
    std::filesystem::path host(const std::string& file) const {
        return root_ / "C" / "data" / file;
    }

    std::filesystem::path root_;
    std::unique_ptr<runtime::Runtime> rt_;
};

// The Windows name of a file in the data folder.
inline std::string win(const std::string& file) {
    return "C:\\data\\" + file;
}

}  // namespace coopmod::recman::testing
