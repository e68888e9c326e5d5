#pragma once

// A virtual X display for the tests that open the game's window: Debian's Xvfb, started on the
// first free display of :90 to :99 and stopped with the test. Xvfb tells when it is ready by
// writing its display number to a pipe (-displayfd), so the wait is a read of that pipe, bounded
// by a generous limit for a server that neither answers nor exits.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace testsupport {

class XvfbServer {
public:
    // `screen` is Xvfb's WIDTHxHEIGHTxDEPTH of screen 0.
    explicit XvfbServer(const std::string& screen) {
        for (int n = 90; n <= 99 && m_display.empty(); ++n) {
            const std::string number = std::to_string(n);
            if (std::filesystem::exists("/tmp/.X" + number + "-lock") ||
                std::filesystem::exists("/tmp/.X11-unix/X" + number)) {
                continue;  // another server's
            }
            if (!start(number, screen)) break;  // Xvfb itself is missing: no other number helps
        }
        if (m_display.empty() && m_why.empty()) m_why = "every display from :90 to :99 is taken or failed";
    }
    ~XvfbServer() { stop(); }
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    // ":93", or empty when no server could start (why() says why).
    const std::string& display() const { return m_display; }
    const std::string& why() const { return m_why; }

private:
    // One try on :number; false when trying more numbers is pointless.
    bool start(const std::string& number, const std::string& screen) {
        int ready[2];
        if (::pipe(ready) != 0) {
            m_why = "no pipe";
            return false;
        }
        const pid_t pid = ::fork();
        if (pid < 0) {
            ::close(ready[0]);
            ::close(ready[1]);
            m_why = "cannot fork";
            return false;
        }
        if (pid == 0) {
            ::close(ready[0]);
            const int devnull = ::open("/dev/null", O_RDWR);
            ::dup2(devnull, 0);
            ::dup2(devnull, 1);
            ::dup2(devnull, 2);
            const std::string fd = std::to_string(ready[1]);
            const std::string display = ":" + number;
            // -noreset: the server does not reset when its last client goes, so a window closed and
            // opened again finds the display there.
            ::execlp("Xvfb", "Xvfb", display.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp", "-noreset",
                     "-displayfd", fd.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(ready[1]);
        std::string answer;
        for (;;) {
            pollfd p{ready[0], POLLIN, 0};
            if (::poll(&p, 1, 20000) <= 0) break;  // no answer within the limit
            char c = 0;
            if (::read(ready[0], &c, 1) != 1 || c == '\n') break;
            answer += c;
        }
        ::close(ready[0]);
        if (answer == number) {
            m_pid = pid;
            m_display = ":" + number;
            return true;
        }
        ::kill(pid, SIGTERM);
        int status = 0;
        ::waitpid(pid, &status, 0);
        if (WIFEXITED(status) && WEXITSTATUS(status) == 127) {
            m_why = "Xvfb is not installed (./setup installs it)";
            return false;
        }
        return true;
    }

    void stop() {
        if (m_pid <= 0) return;
        ::kill(m_pid, SIGTERM);
        int status = 0;
        ::waitpid(m_pid, &status, 0);
        m_pid = -1;
    }

    pid_t m_pid = -1;
    std::string m_display;
    std::string m_why;
};

}  // namespace testsupport
