#pragma once
// Damage done to a record-manager file as a failing disk or a stray write does it: bits flipped
// inside one page of an index. The file must be closed by every connection first, so that its
// journal is folded into it and no process holds it open while it is rewritten.

#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace coopmod::recman::testing {

// What is done to the index page that holds a key value.
enum class IndexDamage {
    kMisplacedEntry,  // the entry's first key byte gets its two high bits set: it sorts last
    kBrokenPage,      // the page's kind byte is overwritten: SQLite finds the page corrupt
};

// Damages the index leaf page that holds `value` (which must appear in exactly one index leaf
// page of the file); false when there is no such page.
inline bool damage_index(const std::filesystem::path& file, std::string_view value,
                         IndexDamage damage) {
    constexpr char kIndexLeafPage = 0x0A;
    constexpr unsigned char kHighBits = 0xC0;
    constexpr char kNoPageKind = 0x55;
    sqlite3* db = nullptr;
    int page_size = 0;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA page_size", -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW)
            page_size = sqlite3_column_int(st, 0);
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    if (page_size <= 0)
        return false;

    std::string bytes;
    {
        std::ifstream in(file, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    const auto size = static_cast<std::size_t>(page_size);
    std::vector<std::size_t> hits;
    // Page 1 holds the file header and the schema; an index page is never there.
    for (std::size_t page = size; page + size <= bytes.size(); page += size) {
        if (bytes[page] != kIndexLeafPage)
            continue;
        const std::string_view content(bytes.data() + page, size);
        const std::size_t at = content.find(value);
        if (at != std::string_view::npos && content.find(value, at + 1) == std::string_view::npos)
            hits.push_back(damage == IndexDamage::kMisplacedEntry ? page + at : page);
    }
    if (hits.size() != 1)
        return false;
    if (damage == IndexDamage::kMisplacedEntry)
        bytes[hits[0]] = static_cast<char>(static_cast<unsigned char>(bytes[hits[0]]) ^ kHighBits);
    else
        bytes[hits[0]] = kNoPageKind;
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

}  // namespace coopmod::recman::testing
