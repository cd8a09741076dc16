#pragma once
// Who holds a record lock: a handle of a process. The process is named by its id together with
// its start time and the machine's boot, so that a lock left by a process that died is known
// as such even when the system has given its process id to another process since.

#include <cstdint>

namespace coopmod::recman {

struct LockOwner {
    std::int64_t pid = 0;
    std::int64_t started = 0;  // the process's start time, in clock ticks since boot
    std::int64_t boot = 0;     // taken from the machine's boot id
    std::int64_t handle = 0;   // the handle's serial, unique within its process

    // True when both name the same handle of the same process.
    bool same_as(const LockOwner& o) const {
        return pid == o.pid && started == o.started && boot == o.boot && handle == o.handle;
    }
};

// The owner of this process's handle `handle`; follows a fork, so a child names itself.
LockOwner lock_owner(std::int64_t handle);

// True while the process that took the lock runs (a zombie counts as dead).
bool owner_alive(const LockOwner& owner);

}  // namespace coopmod::recman
