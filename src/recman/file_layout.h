#pragma once
// The layout of a record-manager file: its record length, page size, file flags and keys, as a
// create specification (CREATE-SPEC) describes them, and the extraction of a key's value from
// a record (its segments joined in order).

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "common/text.h"
#include "recman/status.h"

namespace coopmod::recman {

// One segment of a key: bytes [offset, offset + length) of the record.
struct Segment {
    std::size_t offset = 0;
    std::size_t length = 0;
};

// One key: its segments in the order in which they are joined, and its flags.
struct KeySpec {
    std::vector<Segment> segments;
    std::size_t length = 0;  // sum of the segment lengths
    bool duplicates = false;
    bool modifiable = false;
};

// What a record-manager file keeps of its create specification.
struct FileLayout {
    std::size_t record_length = 0;
    std::int16_t page_size = 0;  // as the create specification gave it
    std::int16_t file_flags = 0;
    std::vector<KeySpec> keys;
};

// Key flags of a key-segment part.
inline constexpr std::int16_t kKeyDuplicates = 1;
inline constexpr std::int16_t kKeyModifiable = 2;
inline constexpr std::int16_t kKeySegmented = 16;  // another segment of the same key follows

// Longest key value: a key buffer holds at most this many bytes.
inline constexpr std::size_t kMaxKeyLength = 255;
// Most keys a file may have; more than any file of the suite uses, and it bounds the columns of
// the record table.
inline constexpr std::size_t kMaxKeys = 24;

// The outcome of reading a create specification.
struct LayoutResult {
    Status status = kOk;  // kOk or kInvalidCreateSpec
    FileLayout layout;
};

// Reads a create specification of `spec.size()` bytes: a 16-byte file part and one 16-byte part
// per key segment. Bytes beyond the segments that the keys use are not read. Refused
// (kInvalidCreateSpec): a record length or page size below 1, no keys or more than kMaxKeys,
// fewer segment parts than the keys need, a segment of length 0 or outside the record, a key
// longer than kMaxKeyLength, segments of one key with different duplicates/modifiable flags,
// and key flags other than duplicates, modifiable and segmented.
LayoutResult parse_create_spec(common::ConstField spec);

// The create specification of a layout, the inverse of parse_create_spec: "0" characters in
// the bytes that carry no value. For files of our own (work files, the suite's data files).
std::vector<char> write_create_spec(const FileLayout& layout);

// Writes the value of `key` in `record` (at least the record length) to `out` (key length bytes).
void extract_key(const KeySpec& key, const char* record, char* out);

// The value of `key` in `record`, as a string.
std::string key_value(const KeySpec& key, const char* record);

// The page size of the SQLite file for a requested page size: the power of two from 512 to
// 65536 nearest to it (the larger of two equally near).
int sqlite_page_size(int requested);

}  // namespace coopmod::recman
