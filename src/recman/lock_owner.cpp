/*
 * Names the holder of a lock by process id, start time, boot and handle, and tells whether that
 * process still runs. lock_owner fills in this process's identity from self; owner_alive compares
 * a stored owner with it, and looks another process up only when the boot is the same. In this
 * process's identity, a start time or boot of 0 stands for one that could not be read.
 */
#include "recman/lock_owner.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

namespace coopmod::recman {

namespace {

struct ProcessState {
    char state = '?';
    std::int64_t started = 0;
};

// Field 22 of /proc/<pid>/stat is the start time; counted from the state, field 3.
constexpr int kStartTimeAfterState = 19;

std::optional<ProcessState> read_process(std::int64_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!in || !std::getline(in, line))
        return std::nullopt;
    // The command name is in parentheses and may itself hold blanks and parentheses.
    const auto close = line.rfind(')');
    if (close == std::string::npos)
        return std::nullopt;
    std::istringstream fields(line.substr(close + 1));
    ProcessState p;
    std::string skip;
    if (!(fields >> p.state))
        return std::nullopt;
    // Skips the 18 fields 4 to 21, so that the next read gets field 22.
    for (int i = 1; i < kStartTimeAfterState; ++i)
        if (!(fields >> skip))
            return std::nullopt;
    if (!(fields >> p.started))
        return std::nullopt;
    return p;
}

std::int64_t read_boot() {
    std::ifstream in("/proc/sys/kernel/random/boot_id");
    std::string id;
    if (!in || !std::getline(in, id))
        return 0;
    std::uint64_t v = 0;
    int digits = 0;
    for (char c : id) {
        int d = -1;
        if (c >= '0' && c <= '9')
            d = c - '0';
        if (c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        if (d < 0)
            continue;
        // Sixteen hex digits of 4 bits each fill the 64 bits; the hyphens are skipped above.
        v = (v << 4) | static_cast<std::uint64_t>(d);
        if (++digits == 16)
            break;
    }
    return static_cast<std::int64_t>(v);
}

struct ProcessIdentity {
    std::int64_t pid = 0;
    std::int64_t started = 0;
    std::int64_t boot = 0;
};

// This process's identity, read once per process (again in a forked child).
const ProcessIdentity& self() {
    static ProcessIdentity id;
    const std::int64_t pid = ::getpid();
    // A forked child inherits the filled static, and the differing process id makes it read its
    // own values.
    if (id.pid != pid) {
        const auto p = read_process(pid);
        id.started = p ? p->started : 0;
        id.boot = read_boot();
        id.pid = pid;
    }
    return id;
}

}  // namespace

LockOwner lock_owner(std::int64_t handle) {
    const ProcessIdentity& me = self();
    return LockOwner{me.pid, me.started, me.boot, handle};
}

bool owner_alive(const LockOwner& owner) {
    const ProcessIdentity& me = self();
    if (owner.boot != me.boot)
        return false;
    if (owner.pid == me.pid)
        return owner.started == me.started;
    // kill would take 0 or a negative id as a group of processes, not as one.
    if (owner.pid <= 0)
        return false;
    const auto p = read_process(owner.pid);
    if (!p) {
        // Without /proc, only whether the process id is in use can be told.
        if (me.started != 0)
            return false;
        // Signal 0 sends nothing and only checks; EPERM means the process exists but may not be
        // signalled.
        return ::kill(static_cast<pid_t>(owner.pid), 0) == 0 || errno == EPERM;
    }
    if (p->state == 'Z' || p->state == 'X')
        return false;
    // A different start time means the id now belongs to another process.
    return p->started == owner.started;
}

}  // namespace coopmod::recman
