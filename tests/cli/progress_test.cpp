// Progress of long work: shown on standard error when it is a terminal, never otherwise.

#include <gtest/gtest.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

#include "command_fixture.h"

namespace coopmod::cli::testing {
namespace {

using Progress = CommandFixture;

// Runs the command with its output on a terminal of its own; returns all it wrote there and
// sets `exit_code`.
std::string on_a_terminal(const std::vector<std::string>& args, int& exit_code) {
    int terminal = -1;
    const pid_t pid = ::forkpty(&terminal, nullptr, nullptr, nullptr);
    if (pid == 0) {
        std::vector<char*> argv{const_cast<char*>(COOPMOD_EXE)};
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(COOPMOD_EXE, argv.data());
        ::_exit(127);
    }
    std::string shown;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(terminal, buffer, sizeof buffer);
        if (n <= 0)
            break;  // the terminal's other end closed: the command is over
        shown.append(buffer, static_cast<std::size_t>(n));
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    ::close(terminal);
    exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return shown;
}

TEST_F(Progress, TheDemoShowsRecordsMadeAndLinesWrittenOnATerminal) {
    int code = -1;
    const std::string shown =
        on_a_terminal({"demo", "--members", "200", "--root", (dir / "demo").string()}, code);
    ASSERT_EQ(code, 0) << shown;
    EXPECT_NE(shown.find("members: "), std::string::npos) << shown;
    EXPECT_NE(shown.find(" records made"), std::string::npos) << shown;
    EXPECT_NE(shown.find("Padron_Socios_con_Aportaciones.txt: "), std::string::npos) << shown;
    EXPECT_NE(shown.find(" files"), std::string::npos) << shown;
    // Each update rewrites the one line.
    EXPECT_NE(shown.find("\r\033[K"), std::string::npos) << shown;
}

TEST_F(Progress, ALoadAndARunShowProgressOnATerminal) {
    const std::string root = (dir / "inst").string();
    ASSERT_EQ(run("init --root " + root), 0) << err();
    int code = -1;
    const std::string loaded =
        on_a_terminal({"load", (kExamples / "every-record.json").string(), "--root", root}, code);
    ASSERT_EQ(code, 0) << loaded;
    EXPECT_NE(loaded.find(" records loaded\r\033[K"), std::string::npos) << loaded;
    const std::string ran =
        on_a_terminal({"run", "FQMZT13A", "--process-date", "20251130", "--root", root}, code);
    ASSERT_EQ(code, 0) << ran;
    EXPECT_NE(ran.find("Padron_Socios_con_Aportaciones.txt: 2 lines; 2 lines in 1 files"),
              std::string::npos)
        << ran;
}

TEST_F(Progress, NothingIsShownWhenStandardErrorIsNoTerminal) {
    ASSERT_EQ(run("demo --members 200 --root " + (dir / "demo").string()), 0) << err();
    EXPECT_EQ(err(), "");
    EXPECT_EQ(out().find('\r'), std::string::npos);
    const std::string root = (dir / "inst").string();
    ASSERT_EQ(run("init --root " + root), 0) << err();
    ASSERT_EQ(run("load " + (kExamples / "every-record.json").string() + " --root " + root), 0);
    EXPECT_EQ(err(), "");
    ASSERT_EQ(run("run FQMZT13A --process-date 20251130 --root " + root), 0);
    EXPECT_EQ(err(), "");
}

}  // namespace
}  // namespace coopmod::cli::testing
