/*
 * Two handlers work on the caller's own argument bytes and answer by name once add_services has
 * registered them; missing arguments give a return code and do not end the run.
 */
#include "runtime/services.h"

#include <algorithm>
#include <filesystem>

#include "common/binary.h"

namespace coopmod::runtime {

std::int32_t by_value(Arg a) {
    if (a.size() >= 4)
        return common::binary::get32(a);
    if (a.size() >= 2)
        return common::binary::get16(a);
    return a.empty() ? 0 : static_cast<unsigned char>(a[0]);
}

namespace {

std::int32_t to_upper(Runtime&, Args args) {
    if (args.size() < 2)
        return 0;
    // The length is held between 0 and the text's size: 50 on a 10-byte text gives 10 and a
    // negative length gives 0, so first() stays inside the argument.
    const std::int32_t n =
        std::clamp<std::int32_t>(by_value(args[1]), 0, static_cast<std::int32_t>(args[0].size()));
    common::to_upper(args[0].first(static_cast<std::size_t>(n)));
    return 0;
}

std::int32_t delete_file(Runtime& rt, Args args) {
    if (args.empty())
        return kDeleteFailed;
    std::string_view name{args[0].data(), args[0].size()};
    if (auto nul = name.find('\0'); nul != std::string_view::npos)
        name = name.substr(0, nul);
    const auto path = rt.paths().map(name);
    std::error_code ec;
    // remove() answers false for a file that does not exist, so that case also gives
    // kDeleteFailed.
    if (!path || !std::filesystem::remove(*path, ec))
        return kDeleteFailed;
    return 0;
}

}  // namespace

void add_services(Runtime& rt) {
    rt.add("CBL_TOUPPER", Handler{to_upper});
    rt.add("CBL_DELETE_FILE", Handler{delete_file});
}

}  // namespace coopmod::runtime
