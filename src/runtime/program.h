#pragma once
// The frame every program and routine lives in: arguments by reference, static data kept from
// call to call, the return code of the last call by name, and the end of the run.

#include <cstdint>
#include <span>
#include <string_view>

#include "common/text.h"

namespace coopmod::runtime {

class Runtime;

// One argument: the caller's storage, passed by reference with its length.
using Arg = std::span<char>;
// The arguments of one call, in the callee's parameter order.
using Args = std::span<const Arg>;

// Thrown by a program that ends the run; caught only at the outermost entry.
struct RunEnded {
    std::int32_t code;
};

// One program or routine. An object is built at the first call (its members are the static
// data, initialised as the program declares them after the area was set to spaces) and
// destroyed by a cancel, so the next call is a first call again.
class Program {
  public:
    virtual ~Program() = default;

    // Runs one call on the caller's arguments.
    virtual void run(Runtime& rt, Args args) = 0;

    // Releases what a cancel must release before the static data goes (open files).
    virtual void on_cancel(Runtime&) {}

    // The return code the program hands back: that of its last call by name since its first
    // call, or what it set itself.
    std::int32_t return_code() const { return return_code_; }

  protected:
    // Calls a program or routine by name and takes its return code as our own.
    std::int32_t call(Runtime& rt, std::string_view name, std::initializer_list<Arg> args);
    // Calls by name with an argument list built at run time.
    std::int32_t call(Runtime& rt, std::string_view name, Args args);

    // Sets the program's own return code (a routine answering its caller).
    void set_return_code(std::int32_t rc) { return_code_ = rc; }

    // The argument at `index`, which must be at least `width` bytes long; a call that passes
    // fewer or shorter arguments than the program declares ends the run with a message.
    static Arg param(Args args, std::size_t index, std::size_t width, std::string_view program);

  private:
    std::int32_t return_code_ = 0;
};

}  // namespace coopmod::runtime
