// The C entry points: each passes its caller's storage to the program of the same name.

#include <cstring>
#include <memory>
#include <mutex>

#include "abi/system.h"
#include "coopmod/coopmod.h"

namespace {

std::unique_ptr<coopmod::runtime::Runtime>& runtime_slot() {
    static std::unique_ptr<coopmod::runtime::Runtime> rt;
    return rt;
}

coopmod::runtime::Runtime& the_runtime() {
    auto& rt = runtime_slot();
    if (!rt) rt = coopmod::make_runtime(coopmod::default_root());
    return *rt;
}

}  // namespace

extern "C" int32_t coopmod_set_root(const char* root) {
    if (root == nullptr) return -1;
    runtime_slot() = coopmod::make_runtime(root);
    return 0;
}

namespace {

using coopmod::runtime::Arg;

template <class T>
Arg bytes_of(T* p) {
    return Arg{reinterpret_cast<char*>(p), sizeof(T)};
}

// Longest file name a C caller may hand the record manager; the name ends at its first NUL.
constexpr std::size_t kCKeyBufferCapacity = 255;
constexpr std::size_t kPositionBlockSize = 128;
constexpr std::size_t kRmTextSize = 15;

}  // namespace

extern "C" int32_t _BTRV(int16_t* operation, int16_t* status, char* position_block, char* data_buffer,
                         int16_t* data_length, char* key_buffer, int16_t* key_number, char* rm_text,
                         int16_t* rm_word) {
    const std::size_t data_size = *data_length > 0 ? static_cast<std::size_t>(*data_length) : 0;
    const Arg args[] = {bytes_of(operation),
                        bytes_of(status),
                        Arg{position_block, kPositionBlockSize},
                        Arg{data_buffer, data_size},
                        bytes_of(data_length),
                        Arg{key_buffer, key_buffer ? kCKeyBufferCapacity : 0},
                        bytes_of(key_number),
                        Arg{rm_text, kRmTextSize},
                        bytes_of(rm_word)};
    the_runtime().run("_BTRV", args);
    return *status;
}
