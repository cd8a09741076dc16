#pragma once
// A forked child process that a test talks to through a socket pair, one byte per message. The
// parent must hold no SQLite connection to the files the child uses when it forks (SQLite's
// rule for connections across fork); the child opens its own.

#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace coopmod::recman::testing {

class Child {
  public:
    // The child's end of the socket pair.
    struct Channel {
        int fd;
        // Blocks for the parent's next message; 0 when the parent is gone.
        char receive() const { return receive_on(fd); }
        void send(char c) const { send_on(fd, c); }
    };

    // Forks; the child runs `body` and ends with its result as exit code, without running the
    // parent's destructors.
    explicit Child(const std::function<int(const Channel&)>& body) {
        int sv[2];
        if (::socketpair(AF_UNIX, SOCK_STREAM, 0, sv) != 0)
            return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(sv[0]);
            const int rc = body(Channel{sv[1]});
            ::_exit(rc);
        }
        ::close(sv[1]);
        fd_ = sv[0];
    }
    ~Child() {
        if (pid_ > 0 && !reaped_) {
            ::kill(pid_, SIGKILL);
            wait();
        }
        ::close(fd_);
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    bool started() const { return pid_ > 0; }
    // Sends a message; one to a child that is gone is lost.
    void send(char c) const { send_on(fd_, c); }
    // Blocks for the child's next message; 0 when it is gone.
    char receive() const { return receive_on(fd_); }
    // Kills the child and returns once it is a zombie, left unreaped until wait(): its socket
    // closes before it has quite ended, while it would still count as alive.
    void kill() const {
        ::kill(pid_, SIGKILL);
        siginfo_t info;
        ::waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOWAIT);
    }
    // Waits for the child's end; its exit code, or 128 + signal.
    int wait() {
        int st = 0;
        ::waitpid(pid_, &st, 0);
        reaped_ = true;
        return WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
    }

  private:
    static char receive_on(int fd) {
        char c = 0;
        return ::recv(fd, &c, 1, 0) == 1 ? c : '\0';
    }
    static void send_on(int fd, char c) { (void)!::send(fd, &c, 1, MSG_NOSIGNAL); }

    pid_t pid_ = -1;
    int fd_ = -1;
    bool reaped_ = false;
};

}  // namespace coopmod::recman::testing
