#pragma once
// The runtime system the programs run in: calls by name through a registry of programs and
// routines, their static data, cancel, library loads, the clock and the installation's paths.

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "common/clock.h"
#include "runtime/paths.h"
#include "runtime/program.h"

namespace coopmod::runtime {

// One event seen by the call trace.
struct TraceEntry {
    enum class Kind { Call, Cancel, Load };
    Kind kind;
    std::string name;               // as the caller wrote it
    std::vector<std::string> args;  // copies of the arguments' bytes at entry (calls only)
};

// A routine given as a function: what a test double or a stateless stand-in answers. The
// function returns the routine's return code.
using Handler = std::function<std::int32_t(Runtime&, Args)>;

class Runtime {
  public:
    using Factory = std::function<std::unique_ptr<Program>()>;

    // A runtime over an installation's folders, reading the machine's clock.
    explicit Runtime(PathMapper paths = PathMapper{});
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // Makes a program callable by name; names are looked up without regard to letter case.
    void add(std::string_view name, Factory factory);
    // Makes a function callable by name as a routine without static data.
    void add(std::string_view name, Handler handler);
    // Puts a function in place of whatever answers to a name (a test double); the routine it
    // replaces is dropped with its static data.
    void replace(std::string_view name, Handler handler);
    // True when something answers to the name.
    bool has(std::string_view name) const;

    // Calls a program or routine by name and returns its return code. An unknown name ends the
    // run, as the runtime does when it cannot find a called program.
    std::int32_t call(std::string_view name, Args args);
    // Calls by name with a fixed argument list.
    std::int32_t call(std::string_view name, std::initializer_list<Arg> args);

    // Calls a program as the outermost entry: a program that ends the run gives its code here.
    std::int32_t run(std::string_view name, Args args);
    // Calls as the outermost entry with a fixed argument list.
    std::int32_t run(std::string_view name, std::initializer_list<Arg> args);

    // Cancels a program: its next call is a first call. Cancelling a program that has not been
    // called, or a function, does nothing but trace.
    void cancel(std::string_view name);

    // Loads a module library by name; the token is never used by the programs.
    std::intptr_t load_library(std::string_view name);

    // Starts or stops the trace of calls, cancels and loads.
    void set_tracing(bool on) { tracing_ = on; }
    // What the trace holds.
    const std::vector<TraceEntry>& trace() const { return trace_; }
    // Empties the trace.
    void clear_trace() { trace_.clear(); }

    // The clock the programs read.
    common::Clock& clock() { return *clock_; }
    // Puts another clock in place (tests).
    void set_clock(std::unique_ptr<common::Clock> clock) { clock_ = std::move(clock); }

    // The installation's path mapping.
    const PathMapper& paths() const { return paths_; }

    // One object of a type per runtime, built on first use: state shared by routines (the
    // record manager's handles, the file handler's open files).
    template <class T>
    T& shared() {
        auto& slot = shared_[std::type_index(typeid(T))];
        if (!slot)
            slot = std::make_shared<T>();
        return *std::static_pointer_cast<T>(slot);
    }

  private:
    struct Entry {
        Factory factory;
        Handler handler;
        std::unique_ptr<Program> instance;
    };
    Entry* find(std::string_view name);
    static std::string key_of(std::string_view name);
    void record(TraceEntry::Kind kind, std::string_view name, Args args);

    PathMapper paths_;
    std::unique_ptr<common::Clock> clock_;
    std::unordered_map<std::string, Entry> entries_;
    std::map<std::type_index, std::shared_ptr<void>> shared_;
    std::vector<TraceEntry> trace_;
    bool tracing_ = false;
    std::intptr_t next_token_ = 1;
};

// The return code with which the runtime ends a run that called a name nobody answers to.
inline constexpr std::int32_t kProgramNotFound = 173;
// The return code with which the runtime ends a run whose call passed too few or too short
// arguments.
inline constexpr std::int32_t kBadArguments = 181;

}  // namespace coopmod::runtime
