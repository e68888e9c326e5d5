#pragma once

// Runs a writer in a forked copy of the test process and lets it die by SIGKILL, for crash tests
// of stored data. The child confirms each write it completed to the parent over a pipe; the parent
// collects the confirmations until the child is gone, then looks at what the files hold.
//
// Two ways to kill: the child arms CrashingVfs at the k-th counted file call (deterministic), or
// the parent kills the child once it has read a chosen number of confirmations.
//
// The child never returns into the test framework: it ends by _exit or by the kill. Nothing in the
// child may use a SQLite connection it inherited; it may only close one.

#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/platform/prefs/CrashingVfs.h"

namespace platform {

class ForkedWriter {
public:
    struct Outcome {
        std::vector<uint64_t> confirmed;  // in the order the child sent them
        bool killed = false;              // ended by SIGKILL
        bool finished = false;            // the work returned and the child exited cleanly
        uint64_t fileCalls = 0;           // the child's counted file calls, when finished
    };

    // Child side: tells the parent that a write completed (its value is the test's to choose).
    static void confirm(uint64_t value) { send(Kind::Confirmed, value); }

    // The child installs CrashingVfs armed at `killAt` (0: never; it only counts), runs `work` and
    // reports its count of file calls. Call it with killAt 0 first to learn the range to kill in.
    template <class Work>
    static Outcome run(Work&& work, uint64_t killAt, CrashingVfs::Fault fault = CrashingVfs::Fault::Kill) {
        return start(
            [&] {
                CrashingVfs::install(killAt, fault);
                work();
                send(Kind::Finished, CrashingVfs::calls());
            },
            0);
    }

    // The child runs `work`, which should keep writing; the parent kills it as soon as it has read
    // `afterConfirmations` confirmations, then reads the ones the child sent meanwhile.
    template <class Work>
    static Outcome runAndKill(Work&& work, size_t afterConfirmations) {
        return start(
            [&] {
                work();
                send(Kind::Finished, 0);
            },
            afterConfirmations);
    }

private:
    enum class Kind : uint64_t { Confirmed = 1, Finished = 2 };
    struct Record {
        Kind kind;
        uint64_t value;
    };

    static int& pipeOut() {
        static int fd = -1;
        return fd;
    }

    static void send(Kind kind, uint64_t value) {
        const Record record{kind, value};
        // Records are far below PIPE_BUF, so each write is whole.
        while (::write(pipeOut(), &record, sizeof record) < 0) {
            if (errno != EINTR) ::_exit(4);
        }
    }

    template <class Child>
    static Outcome start(Child&& child, size_t killAfter) {
        int fds[2];
        if (::pipe(fds) != 0) throw std::runtime_error(std::string("pipe: ") + std::strerror(errno));
        const pid_t pid = ::fork();
        if (pid < 0) throw std::runtime_error(std::string("fork: ") + std::strerror(errno));
        if (pid == 0) {
            ::close(fds[0]);
            pipeOut() = fds[1];
            int code = 0;
            try {
                child();
            } catch (...) {
                code = 3;
            }
            ::_exit(code);
        }
        ::close(fds[1]);
        Outcome outcome;
        bool sentKill = false;
        Record record{};
        size_t have = 0;
        while (true) {
            const ssize_t n = ::read(fds[0], reinterpret_cast<char*>(&record) + have, sizeof record - have);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            have += static_cast<size_t>(n);
            if (have < sizeof record) continue;
            have = 0;
            if (record.kind == Kind::Confirmed) outcome.confirmed.push_back(record.value);
            if (record.kind == Kind::Finished) outcome.fileCalls = record.value;
            if (killAfter > 0 && !sentKill && outcome.confirmed.size() >= killAfter) {
                ::kill(pid, SIGKILL);
                sentKill = true;
            }
        }
        ::close(fds[0]);
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0) {
            if (errno != EINTR) throw std::runtime_error(std::string("waitpid: ") + std::strerror(errno));
        }
        outcome.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
        outcome.finished = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        return outcome;
    }
};

}  // namespace platform
