/*
 * Turns a call by name into a call of the record manager. btrv checks the argument list, unpacks
 * it into a Request, runs that on the RecordManager shared through the runtime, then writes the
 * data length and the status back into the caller's arguments. add_record_manager has to run
 * before a program can reach btrv by name.
 */
#include "recman/btrv_routine.h"

#include <iostream>

#include "common/binary.h"
#include "recman/record_manager.h"

namespace coopmod::recman {

namespace {

// Argument positions of a _BTRV call.
constexpr std::size_t kOperationArg = 0;
constexpr std::size_t kStatusArg = 1;
constexpr std::size_t kPositionArg = 2;
constexpr std::size_t kDataArg = 3;
constexpr std::size_t kDataLengthArg = 4;
constexpr std::size_t kKeyArg = 5;
constexpr std::size_t kKeyNumberArg = 6;
constexpr std::size_t kArgsRead = 7;  // the last two are only passed on
constexpr std::size_t kIntegerSize = 2;

// Checks the sizes before an argument is read, so the integer reads stay inside their fields. The
// data and key buffers have no minimum here.
bool well_formed(runtime::Args args) {
    if (args.size() < kArgsRead)
        return false;
    for (std::size_t i : {kOperationArg, kStatusArg, kDataLengthArg, kKeyNumberArg})
        if (args[i].size() < kIntegerSize)
            return false;
    return args[kPositionArg].size() >= kPositionBlockSize;
}

}  // namespace

std::int32_t btrv(runtime::Runtime& rt, runtime::Args args) {
    using common::binary::get16;
    using common::binary::put16;
    if (!well_formed(args)) {
        std::cerr << "coopmod: " << kBtrvName << ": called with " << args.size()
                  << " arguments, or with one shorter than its form\n";
        throw runtime::RunEnded{runtime::kBadArguments};
    }
    Request r;
    r.operation = get16(args[kOperationArg]);
    r.position_block = args[kPositionArg];
    r.data = args[kDataArg];
    r.data_length = get16(args[kDataLengthArg]);
    r.key = args[kKeyArg];
    r.key_number = get16(args[kKeyNumberArg]);
    // Kept so that the caller's length field is written only when the call changed it.
    const std::int16_t length_in = r.data_length;
    const Status s = rt.shared<RecordManager>().call(r, rt.paths());
    if (r.data_length != length_in)
        put16(args[kDataLengthArg], r.data_length);
    put16(args[kStatusArg], s);
    return s;
}

void add_record_manager(runtime::Runtime& rt) {
    rt.add(kBtrvName, runtime::Handler{btrv});
}

}  // namespace coopmod::recman
