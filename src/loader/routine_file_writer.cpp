#include "loader/routine_file_writer.h"

#include "recman/file_layout.h"

namespace coopmod::loader {
namespace layouts = suite::layouts;

using suite::create_spec;
using suite::RoutineConfig;

namespace {

std::uint64_t random_seed() {
    std::random_device rd;
    return (static_cast<std::uint64_t>(rd()) << 32) ^ rd();
}

}  // namespace

RoutineFileWriter::RoutineFileWriter(const runtime::PathMapper& paths, const RoutineConfig& config)
    : config_(config), versions_(random_seed()) {
    const auto path = paths.map(config.file_name);
    if (!path) {
        error_ = "the file name " + config.file_name + " names no file of the installation";
        return;
    }
    path_ = *path;
    std::error_code ec;
    if (!std::filesystem::exists(path_, ec)) {
        std::filesystem::create_directories(path_.parent_path(), ec);
        const std::vector<char> spec = create_spec(config);
        const common::ConstField spec_bytes{spec.data(), spec.size()};
        const recman::LayoutResult layout = recman::parse_create_spec(spec_bytes);
        const recman::Status made =
            layout.status == recman::kOk
                ? recman::RecordFile::create(path_, layout.layout, spec_bytes, false)
                : layout.status;
        if (made != recman::kOk) {
            error_ = "its file " + path_.string() + " could not be made (status " +
                     std::to_string(made) + ")";
            return;
        }
        made_file_ = true;
    }
    if (const recman::Status s = file_.open(path_); s != recman::kOk) {
        error_ = "its file " + path_.string() + " could not be opened (status " +
                 std::to_string(s) + ")";
        return;
    }
    if (file_.layout().record_length != config.record_length) {
        error_ = "its file " + path_.string() + " holds records of another length";
        return;
    }
    if (const recman::Status s = file_.begin(); s != recman::kOk) {
        error_ = "its file " + path_.string() + " could not be written (status " +
                 std::to_string(s) + ")";
        return;
    }
    in_transaction_ = true;
    std::string first;
    recman::Found at;
    was_empty_ = file_.seek(0, recman::Seek::kFirst, nullptr, 0, first, at) != recman::kOk;
}

RoutineFileWriter::~RoutineFileWriter() {
    if (in_transaction_)
        file_.rollback();
}

recman::Status RoutineFileWriter::insert(std::string_view record) {
    if (!ok() || record.size() != config_.record_length)
        return recman::kInvalidRecordLength;
    std::int64_t id = 0;
    return file_.insert(record.data(), static_cast<std::int64_t>(versions_() >> 2), id);
}

int RoutineFileWriter::taken_key(std::string_view record) {
    const auto& keys = file_.layout().keys;
    std::string found;
    recman::Found at;
    for (std::size_t k = 0; k < keys.size(); ++k) {
        if (keys[k].duplicates)
            continue;
        const std::string value = recman::key_value(keys[k], record.data());
        if (file_.seek(k, recman::Seek::kEqual, value.data(), 0, found, at) == recman::kOk)
            return static_cast<int>(k);
    }
    return -1;
}

std::size_t RoutineFileWriter::count_same(std::string_view record) {
    if (!ok() || record.size() != config_.record_length)
        return 0;
    const recman::KeySpec& key = file_.layout().keys[0];
    const std::string value = recman::key_value(key, record.data());
    std::size_t same = 0;
    std::string found;
    recman::Found at;
    recman::Status s = file_.seek(0, recman::Seek::kEqual, value.data(), 0, found, at);
    while (s == recman::kOk && recman::key_value(key, found.data()) == value) {
        if (found == record)
            ++same;
        if (!key.duplicates)
            break;
        s = file_.seek(0, recman::Seek::kNext, value.data(), at.id, found, at);
    }
    return same;
}

recman::Status RoutineFileWriter::commit() {
    if (!in_transaction_)
        return recman::kIoError;
    in_transaction_ = false;
    const recman::Status s = file_.commit();
    if (s != recman::kOk)
        file_.rollback();
    file_.close();
    return s;
}

void RoutineFileWriter::rollback() {
    if (in_transaction_)
        file_.rollback();
    in_transaction_ = false;
    file_.close();
    if (made_file_) {
        std::error_code ec;
        for (const char* suffix : {"", "-wal", "-shm"}) {
            std::filesystem::path f = path_;
            f += suffix;
            std::filesystem::remove(f, ec);
        }
        made_file_ = false;
    }
}

}  // namespace coopmod::loader
