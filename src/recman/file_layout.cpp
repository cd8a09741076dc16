/*
 * Converts between a create specification and a FileLayout, and takes key values out of records by
 * that layout. parse_create_spec reads the file part, then one segment part after another, and
 * refuses the whole specification at the first rule broken; write_create_spec puts the same fields
 * back. extract_key and key_value check no bounds themselves and rely on segments that lie inside
 * the record, as parse_create_spec ensures. sqlite_page_size turns a requested size into a power
 * of two.
 */
#include "recman/file_layout.h"

#include <cstring>

#include "common/binary.h"

namespace coopmod::recman {

namespace {

// File part of a create specification.
constexpr std::size_t kFilePartSize = 16;
constexpr std::size_t kRecordLengthAt = 0;
constexpr std::size_t kPageSizeAt = 2;
constexpr std::size_t kKeyCountAt = 4;
constexpr std::size_t kFileFlagsAt = 10;

// Key-segment part.
constexpr std::size_t kSegmentPartSize = 16;
constexpr std::size_t kPositionAt = 0;
constexpr std::size_t kLengthAt = 2;
constexpr std::size_t kFlagsAt = 4;

constexpr std::int16_t kKnownKeyFlags = kKeyDuplicates | kKeyModifiable | kKeySegmented;

constexpr int kSqliteMinPage = 512;
constexpr int kSqliteMaxPage = 65536;

std::int16_t get16_at(common::ConstField f, std::size_t at) {
    return common::binary::get16(f.subspan(at, 2));
}

// The layout is returned empty, so a half-read one never reaches the caller.
LayoutResult refused() {
    return LayoutResult{kInvalidCreateSpec, {}};
}

}  // namespace

LayoutResult parse_create_spec(common::ConstField spec) {
    if (spec.size() < kFilePartSize)
        return refused();
    LayoutResult out;
    FileLayout& layout = out.layout;
    const std::int16_t record_length = get16_at(spec, kRecordLengthAt);
    const std::int16_t key_count = get16_at(spec, kKeyCountAt);
    layout.page_size = get16_at(spec, kPageSizeAt);
    layout.file_flags = get16_at(spec, kFileFlagsAt);
    if (record_length < 1 || layout.page_size < 1)
        return refused();
    if (key_count < 1 || static_cast<std::size_t>(key_count) > kMaxKeys)
        return refused();
    layout.record_length = static_cast<std::size_t>(record_length);

    std::size_t at = kFilePartSize;
    for (int k = 0; k < key_count; ++k) {
        KeySpec key;
        bool more = true;
        std::int16_t key_flags = 0;
        while (more) {
            // The offset never passes the end of the specification, since each step is checked
            // here first, so the unsigned subtraction cannot wrap.
            if (spec.size() - at < kSegmentPartSize)
                return refused();
            const common::ConstField part = spec.subspan(at, kSegmentPartSize);
            at += kSegmentPartSize;
            const std::int16_t position = get16_at(part, kPositionAt);
            const std::int16_t length = get16_at(part, kLengthAt);
            const std::int16_t flags = get16_at(part, kFlagsAt);
            if ((flags & ~kKnownKeyFlags) != 0)
                return refused();
            const std::int16_t own = static_cast<std::int16_t>(flags & ~kKeySegmented);
            // The first segment sets the key's flags and the later ones must repeat them; the
            // segmented bit is left out of the comparison because the last segment lacks it.
            if (key.segments.empty()) {
                key_flags = own;
            } else if (own != key_flags) {
                return refused();
            }
            if (position < 1 || length < 1)
                return refused();
            // Positions count from 1, offsets from 0.
            const auto offset = static_cast<std::size_t>(position - 1);
            const auto len = static_cast<std::size_t>(length);
            // In a record of 8 bytes, position 5 with length 4 ends at 8 and fits; position 6 ends
            // at 9 and is refused.
            if (offset + len > layout.record_length)
                return refused();
            key.segments.push_back(Segment{offset, len});
            key.length += len;
            if (key.length > kMaxKeyLength)
                return refused();
            // The key ends at its first segment without the segmented bit.
            more = (flags & kKeySegmented) != 0;
        }
        key.duplicates = (key_flags & kKeyDuplicates) != 0;
        key.modifiable = (key_flags & kKeyModifiable) != 0;
        layout.keys.push_back(std::move(key));
    }
    return out;
}

// Each key needs at least one segment: the key count comes from the keys, but the parts come from
// their segments. The values must fit a signed 16-bit integer, as they do in a layout that was
// parsed.
std::vector<char> write_create_spec(const FileLayout& layout) {
    std::size_t segments = 0;
    for (const KeySpec& k : layout.keys)
        segments += k.segments.size();
    // The bytes between the values are fillers; "0" characters, as the suite's routines write.
    std::vector<char> spec(kFilePartSize + kSegmentPartSize * segments, '0');
    const common::Field all{spec.data(), spec.size()};
    using common::binary::put16;
    put16(all.subspan(kRecordLengthAt, 2), static_cast<std::int16_t>(layout.record_length));
    put16(all.subspan(kPageSizeAt, 2), layout.page_size);
    put16(all.subspan(kKeyCountAt, 2), static_cast<std::int16_t>(layout.keys.size()));
    put16(all.subspan(kFileFlagsAt, 2), layout.file_flags);
    std::size_t at = kFilePartSize;
    for (const KeySpec& k : layout.keys) {
        std::int16_t own = 0;
        if (k.duplicates)
            own |= kKeyDuplicates;
        if (k.modifiable)
            own |= kKeyModifiable;
        for (std::size_t i = 0; i < k.segments.size(); ++i, at += kSegmentPartSize) {
            const common::Field part = all.subspan(at, kSegmentPartSize);
            const bool more = i + 1 < k.segments.size();
            put16(part.subspan(kPositionAt, 2),
                  static_cast<std::int16_t>(k.segments[i].offset + 1));
            put16(part.subspan(kLengthAt, 2), static_cast<std::int16_t>(k.segments[i].length));
            // For a key with duplicates and modifiable in two segments, the flags are 19 and then
            // 3.
            put16(part.subspan(kFlagsAt, 2),
                  static_cast<std::int16_t>(more ? own | kKeySegmented : own));
        }
    }
    return spec;
}

// Segments are joined without separators or a terminator.
void extract_key(const KeySpec& key, const char* record, char* out) {
    for (const Segment& s : key.segments) {
        std::memcpy(out, record + s.offset, s.length);
        out += s.length;
    }
}

std::string key_value(const KeySpec& key, const char* record) {
    std::string v(key.length, '\0');
    extract_key(key, record, v.data());
    return v;
}

int sqlite_page_size(int requested) {
    if (requested <= kSqliteMinPage)
        return kSqliteMinPage;
    if (requested >= kSqliteMaxPage)
        return kSqliteMaxPage;
    // Ends as the largest power of two not above the request. For 1500 it is 1024, 476 away
    // against 548 to 2048, so 1024 is taken; 1536 lies 512 from both and gives 2048.
    int lower = kSqliteMinPage;
    while (lower * 2 <= requested)
        lower *= 2;
    const int upper = lower * 2;
    if (lower == requested)
        return lower;
    return (requested - lower < upper - requested) ? lower : upper;
}

}  // namespace coopmod::recman
