/*
 * Keeps a table of callable names and runs calls through it. A name stands either for a handler
 * function or for a factory whose Program object is built at the first call and kept, with its
 * data, until a cancel or the end of the runtime. A program ends the whole run by throwing
 * RunEnded, which passes up through nested calls to run() and becomes the result there. With
 * tracing on, calls, cancels and loads are recorded before they are carried out.
 */
#include "runtime/runtime.h"

#include <iostream>

#include "common/text.h"

namespace coopmod::runtime {

Runtime::Runtime(PathMapper paths)
    : paths_(std::move(paths)), clock_(std::make_unique<common::SystemClock>()) {}

Runtime::~Runtime() {
    // Cancel what is still loaded, so export programs close their files at the end.
    for (auto& [key, entry] : entries_) {
        if (entry.instance) {
            try {
                // RunEnded is swallowed so that the remaining programs are still cancelled and no
                // such exception leaves the destructor.
                entry.instance->on_cancel(*this);
            } catch (const RunEnded&) {
            }
            entry.instance.reset();
        }
    }
}

// Makes names comparable: "prog  " and "PROG" both give "PROG".
std::string Runtime::key_of(std::string_view name) {
    std::string key(common::trim_right(name));
    while (!key.empty() && key.back() == '\0')
        key.pop_back();
    for (char& c : key)
        c = common::upper(c);
    return key;
}

void Runtime::add(std::string_view name, Factory factory) {
    // Overwrites the whole entry, so a name can change from program to handler; an instance
    // already built goes with it.
    entries_[key_of(name)] = Entry{std::move(factory), nullptr, nullptr};
}

void Runtime::add(std::string_view name, Handler handler) {
    entries_[key_of(name)] = Entry{nullptr, std::move(handler), nullptr};
}

void Runtime::replace(std::string_view name, Handler handler) {
    add(name, std::move(handler));
}

bool Runtime::has(std::string_view name) const {
    return entries_.count(key_of(name)) != 0;
}

Runtime::Entry* Runtime::find(std::string_view name) {
    auto it = entries_.find(key_of(name));
    return it == entries_.end() ? nullptr : &it->second;
}

// Copies the argument bytes, since the callee works on the caller's storage and may change them.
void Runtime::record(TraceEntry::Kind kind, std::string_view name, Args args) {
    TraceEntry e{kind, std::string(name), {}};
    for (const Arg& a : args)
        e.args.emplace_back(a.data(), a.size());
    trace_.push_back(std::move(e));
}

std::int32_t Runtime::call(std::string_view name, Args args) {
    if (tracing_)
        record(TraceEntry::Kind::Call, name, args);
    Entry* e = find(name);
    if (e == nullptr) {
        std::cerr << "coopmod: called program not found: " << common::trim_right(name) << "\n";
        throw RunEnded{kProgramNotFound};
    }
    if (e->handler) {
        // Copied, so that a double may replace itself while it runs.
        Handler h = e->handler;
        return h(*this, args);
    }
    // Built at the first call or the first after a cancel; later calls find the data as the last
    // one left it.
    if (!e->instance)
        e->instance = e->factory();
    Program& p = *e->instance;
    p.run(*this, args);
    // The code lives in the object, so a run that neither calls nor sets anything returns the
    // previous one.
    return p.return_code();
}

std::int32_t Runtime::call(std::string_view name, std::initializer_list<Arg> args) {
    // The view is valid for this call, as the list outlives it.
    return call(name, Args{args.begin(), args.size()});
}

std::int32_t Runtime::run(std::string_view name, Args args) {
    try {
        return call(name, args);
    } catch (const RunEnded& end) {
        // Other exceptions pass through to the caller.
        return end.code;
    }
}

std::int32_t Runtime::run(std::string_view name, std::initializer_list<Arg> args) {
    return run(name, Args{args.begin(), args.size()});
}

void Runtime::cancel(std::string_view name) {
    if (tracing_)
        record(TraceEntry::Kind::Cancel, name, {});
    Entry* e = find(name);
    if (e == nullptr || !e->instance)
        return;
    // Taken out of the table first, so the object is destroyed even if on_cancel throws, and a
    // call by that name meanwhile builds a new one.
    std::unique_ptr<Program> gone = std::move(e->instance);
    gone->on_cancel(*this);
}

std::intptr_t Runtime::load_library(std::string_view name) {
    if (tracing_)
        record(TraceEntry::Kind::Load, name, {});
    // Nothing is loaded; a repeated name gets a new token too.
    return next_token_++;
}

std::int32_t Program::call(Runtime& rt, std::string_view name, std::initializer_list<Arg> args) {
    // If the callee ends the run, the assignment is skipped and the old code stays.
    return_code_ = rt.call(name, args);
    return return_code_;
}

std::int32_t Program::call(Runtime& rt, std::string_view name, Args args) {
    return_code_ = rt.call(name, args);
    return return_code_;
}

Arg Program::param(Args args, std::size_t index, std::size_t width, std::string_view program) {
    if (index >= args.size() || args[index].size() < width) {
        std::cerr << "coopmod: " << program << ": argument " << index + 1
                  << " missing or shorter than " << width << " bytes\n";
        throw RunEnded{kBadArguments};
    }
    // Cuts a longer argument down to the declared width.
    return args[index].first(width);
}

}  // namespace coopmod::runtime
