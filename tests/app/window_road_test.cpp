// The game played in its window on a virtual display with real X input, as a person plays it:
// the pointer is moved and pressed with xdotool where the game's window guide says the screen
// offers something, and the window's pictures are read back from the X server.

#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "platform/render/png.h"
#include "tests/app/XvfbServer.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

Clock::time_point Deadline(double seconds) {
    return Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

struct Point {
    int x = 0, y = 0;
};

bool OnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::string dirs = path != nullptr ? path : "";
    size_t start = 0;
    while (start <= dirs.size()) {
        const size_t end = std::min(dirs.find(':', start), dirs.size());
        const fs::path candidate = fs::path(dirs.substr(start, end - start)) / program;
        if (::access(candidate.c_str(), X_OK) == 0) return true;
        start = end + 1;
    }
    return false;
}

// The game's executable on a display, its log (stderr) read line by line as it comes.
class GameRun {
public:
    GameRun(const std::string& display, const std::vector<std::string>& args) {
        int err[2];
        if (::pipe(err) != 0) return;
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(err[0]);
            ::dup2(err[1], 2);
            const int devnull = ::open("/dev/null", O_RDWR);
            ::dup2(devnull, 0);
            ::dup2(devnull, 1);
            ::unsetenv("WAYLAND_DISPLAY");
            ::unsetenv("SDL_VIDEODRIVER");
            ::setenv("DISPLAY", display.c_str(), 1);
            std::vector<char*> argv{const_cast<char*>(TOVANEST_APP_BINARY)};
            for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            ::execv(TOVANEST_APP_BINARY, argv.data());
            ::_exit(127);
        }
        ::close(err[1]);
        m_err = err[0];
    }
    ~GameRun() {
        if (m_err >= 0) ::close(m_err);
        if (m_pid > 0 && !m_exited) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
    }
    GameRun(const GameRun&) = delete;
    GameRun& operator=(const GameRun&) = delete;

    pid_t pid() const { return m_pid; }

    // The first line from now on that matches `pattern`, read until `seconds` have passed (or
    // the game has stopped writing); none then. The lines read meanwhile are kept.
    std::optional<std::smatch> waitFor(const std::regex& pattern, double seconds) {
        const Clock::time_point deadline = Deadline(seconds);
        for (;;) {
            while (m_next < m_lines.size()) {
                const std::string& line = m_lines[m_next++];
                std::smatch match;
                if (std::regex_search(line, match, pattern)) return match;
            }
            if (!readMore(deadline)) return std::nullopt;
        }
    }

    // Waits for the game to end (reading its log meanwhile); its exit code, or -1 when it did
    // not end within `seconds` or ended by a signal.
    int waitForExit(double seconds) {
        const Clock::time_point deadline = Deadline(seconds);
        while (readMore(deadline)) {
        }
        for (;;) {
            int status = 0;
            const pid_t done = ::waitpid(m_pid, &status, WNOHANG);
            if (done == m_pid) {
                m_exited = true;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            if (Clock::now() >= deadline) return -1;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }

    // The whole log so far, for a failure's message.
    std::string log() const {
        std::string all;
        for (const std::string& l : m_lines) all += l + "\n";
        return all;
    }
    std::string tail(size_t lines = 40) const {
        std::string all;
        for (size_t i = m_lines.size() > lines ? m_lines.size() - lines : 0; i < m_lines.size(); ++i) all += m_lines[i] + "\n";
        return all;
    }

private:
    // Reads what has come; false at the deadline or at the end of the log.
    bool readMore(Clock::time_point deadline) {
        if (m_err < 0) return false;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) return false;
        pollfd p{m_err, POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(left)) <= 0) return Clock::now() < deadline;
        char buffer[4096];
        const ssize_t n = ::read(m_err, buffer, sizeof buffer);
        if (n <= 0) {
            ::close(m_err);
            m_err = -1;
            return false;
        }
        m_partial.append(buffer, static_cast<size_t>(n));
        for (size_t end; (end = m_partial.find('\n')) != std::string::npos;) {
            m_lines.push_back(m_partial.substr(0, end));
            m_partial.erase(0, end + 1);
        }
        return true;
    }

    pid_t m_pid = -1;
    int m_err = -1;
    bool m_exited = false;
    std::string m_partial;
    std::vector<std::string> m_lines;
    size_t m_next = 0;
};

// The X side: the game's window found, driven with xdotool and read back.
class XSide {
public:
    explicit XSide(std::string display) : m_display(std::move(display)) { m_x = XOpenDisplay(m_display.c_str()); }
    ~XSide() {
        if (m_x != nullptr) XCloseDisplay(m_x);
    }
    XSide(const XSide&) = delete;
    XSide& operator=(const XSide&) = delete;

    bool open() const { return m_x != nullptr; }

    // xdotool with these arguments on the display; its output.
    std::string xdotool(const std::string& args) const {
        const std::string cmd = "DISPLAY=" + m_display + " xdotool " + args + " 2>&1";
        std::string out;
        if (FILE* pipe = ::popen(cmd.c_str(), "r")) {
            char buffer[256];
            while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) out += buffer;
            ::pclose(pipe);
        }
        return out;
    }

    // The visible window of the process, looked for until `seconds` have passed; 0 when none.
    unsigned long findWindow(pid_t pid, double seconds) {
        const Clock::time_point deadline = Deadline(seconds);
        while (Clock::now() < deadline) {
            const std::string out = xdotool("search --onlyvisible --pid " + std::to_string(pid));
            if (const unsigned long id = std::strtoul(out.c_str(), nullptr, 10); id != 0) {
                m_window = id;
                return id;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return 0;
    }

    void moveTo(Point p) const {
        xdotool("mousemove --window " + std::to_string(m_window) + " " + std::to_string(p.x) + " " + std::to_string(p.y));
    }
    void pause() const { std::this_thread::sleep_for(std::chrono::milliseconds(60)); }

    void tap(Point p) const {
        moveTo(p);
        pause();
        xdotool("mousedown 1");
        pause();
        xdotool("mouseup 1");
    }

    // Press on `from`, move over to `to` in a few steps and let go, as a finger swipes.
    void drag(Point from, Point to) const {
        moveTo(from);
        pause();
        xdotool("mousedown 1");
        pause();
        constexpr int kSteps = 4;
        for (int i = 1; i <= kSteps; ++i) {
            moveTo({from.x + (to.x - from.x) * i / kSteps, from.y + (to.y - from.y) * i / kSteps});
            pause();
        }
        xdotool("mouseup 1");
    }

    // The window's picture as the X server shows it.
    std::optional<platform::Image> capture() const {
        XWindowAttributes attributes{};
        if (m_x == nullptr || XGetWindowAttributes(m_x, m_window, &attributes) == 0) return std::nullopt;
        XImage* image = XGetImage(m_x, m_window, 0, 0, static_cast<unsigned>(attributes.width),
                                  static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
        if (image == nullptr) return std::nullopt;
        platform::Image picture;
        picture.width = attributes.width;
        picture.height = attributes.height;
        picture.rgba.resize(static_cast<size_t>(picture.width) * picture.height * 4);
        for (int y = 0; y < picture.height; ++y) {
            for (int x = 0; x < picture.width; ++x) {
                const unsigned long pixel = XGetPixel(image, x, y);
                uint8_t* out = &picture.rgba[(static_cast<size_t>(y) * picture.width + x) * 4];
                out[0] = static_cast<uint8_t>((pixel & image->red_mask) >> __builtin_ctzl(image->red_mask));
                out[1] = static_cast<uint8_t>((pixel & image->green_mask) >> __builtin_ctzl(image->green_mask));
                out[2] = static_cast<uint8_t>((pixel & image->blue_mask) >> __builtin_ctzl(image->blue_mask));
                out[3] = 255;
            }
        }
        XDestroyImage(image);
        return picture;
    }

    // What the window's close button does without a window manager: the window is asked to
    // close (WM_DELETE_WINDOW).
    void close() const {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = m_window;
        event.xclient.message_type = XInternAtom(m_x, "WM_PROTOCOLS", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = static_cast<long>(XInternAtom(m_x, "WM_DELETE_WINDOW", False));
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(m_x, m_window, False, NoEventMask, &event);
        XFlush(m_x);
    }

private:
    std::string m_display;
    Display* m_x = nullptr;
    unsigned long m_window = 0;
};

// Mean brightness (0..255) of a picture's rectangle.
double Brightness(const platform::Image& image, int x0, int y0, int x1, int y1) {
    double sum = 0;
    int n = 0;
    for (int y = std::max(0, y0); y < std::min(image.height, y1); ++y) {
        for (int x = std::max(0, x0); x < std::min(image.width, x1); ++x) {
            const uint8_t* p = &image.rgba[(static_cast<size_t>(y) * image.width + x) * 4];
            sum += (p[0] + p[1] + p[2]) / 3.0;
            ++n;
        }
    }
    return n > 0 ? sum / n : 0.0;
}

bool Save(const platform::Image& image, const fs::path& path) {
    const std::string png = platform::encodePng(image);
    std::ofstream out(path, std::ios::binary);
    out << png;
    std::printf("window picture: %s\n", path.c_str());
    return !png.empty() && out.good();
}

Point At(const std::smatch& m, int first) { return {std::stoi(m[first].str()), std::stoi(m[first + 1].str())}; }

class WindowRoad : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = fs::temp_directory_path() / ("tovanest-window-road-" + std::to_string(::getpid()));
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir / "data"); }  // the pictures stay to be looked at
    fs::path m_dir;
};

const std::regex kPlayButton(R"(Window: UILogin shows BtnLogin at (\d+),(\d+))");
const std::regex kLevel(R"(Screen state: GameState)");
// What the level asks of the player, one alternative each: the tutorial's swap (cells 1-4,
// pixels 5-8), the tutorial's tap (9-10), the board's hint (pixels 11-14) and the win screen's
// way on (15-16): its no-ads continue, or its continue.
const std::regex kLevelAsks(
    R"(Board: waits for the swap (\d+),(\d+) -> (\d+),(\d+) at (\d+),(\d+) -> (\d+),(\d+) \(the tutorial's finger\))"
    R"(|Tutorial: step \d+ waits for a tap at (\d+),(\d+))"
    R"(|Board: waits for the swap \d+,\d+ -> \d+,\d+ at (\d+),(\d+) -> (\d+),(\d+) \(the hint\))"
    R"(|Window: UIGameWin shows (?:NoAdsBtn|ContinueBtn) at (\d+),(\d+))");

// A fresh install in A/B group 0 on a developer's device, played by a person at the window: the
// login's play button is tapped, level 1 opens with its tutorial, whose dimmed overlay points at
// the swap to make; the swap is dragged, the tutorial's last step is tapped away, and the level is
// played out on the board's hints up to the win screen. The window is then closed as its close
// button closes it, and the game ends cleanly.
TEST_F(WindowRoad, AFreshInstallPlaysLevelOneThroughItsTutorialToTheWinScreen) {
    testsupport::XvfbServer server("1280x1024x24");
    if (server.display().empty()) GTEST_SKIP() << "Xvfb cannot start here: " << server.why();
    if (!OnPath("xdotool")) GTEST_SKIP() << "xdotool is not installed (./setup installs it)";
    XSide x(server.display());
    ASSERT_TRUE(x.open()) << "cannot open " << server.display();

    const fs::path device = m_dir / "developer.json";
    std::ofstream(device) << R"({"isDevelopmentBuild": true})";
    GameRun game(server.display(), {"--device", device.string(), "--ab-group", "0", "--data-dir", (m_dir / "data").string()});
    ASSERT_GT(game.pid(), 0);
    ASSERT_NE(x.findWindow(game.pid(), 60), 0u) << game.log();

    // The start screen: the play button, once it shows, is tapped.
    auto play = game.waitFor(kPlayButton, 180);
    ASSERT_TRUE(play) << game.log();
    x.tap(At(*play, 1));
    ASSERT_TRUE(game.waitFor(kLevel, 120)) << game.tail();

    // The level, answered as it asks: the tutorial's swap and tap, then the hints, a swap at a
    // time, until the win screen shows. An answer that brings nothing new within the wait (a
    // press lost on the way) is given again.
    std::optional<platform::Image> tutorial, playing;
    std::optional<Point> win;
    std::function<void()> lastAnswer;
    int tutorialSwaps = 0, tutorialTaps = 0, hints = 0, repeats = 0;
    while (!win && tutorialSwaps + tutorialTaps + hints < 200 && repeats < 5) {
        auto asked = game.waitFor(kLevelAsks, 30);
        if (!asked) {
            ASSERT_TRUE(lastAnswer) << "the level asks for nothing\n" << game.tail();
            ++repeats;
            lastAnswer();
            continue;
        }
        const std::smatch& m = *asked;
        if (m[1].matched) {
            if (!tutorial) tutorial = x.capture();
            lastAnswer = [&x, from = At(m, 5), to = At(m, 7)] { x.drag(from, to); };
            ++tutorialSwaps;
        } else if (m[9].matched) {
            lastAnswer = [&x, at = At(m, 9)] { x.tap(at); };
            ++tutorialTaps;
        } else if (m[11].matched) {
            if (!playing) playing = x.capture();
            lastAnswer = [&x, from = At(m, 11), to = At(m, 13)] { x.drag(from, to); };
            ++hints;
        } else {
            win = At(m, 15);
            break;
        }
        lastAnswer();
    }
    ASSERT_TRUE(win) << game.tail();
    EXPECT_EQ(tutorialSwaps, 1) << game.log();
    EXPECT_EQ(tutorialTaps, 1) << game.log();
    const auto won = x.capture();
    ASSERT_TRUE(won && playing);
    EXPECT_TRUE(Save(*won, m_dir / "win.png"));
    EXPECT_TRUE(Save(*playing, m_dir / "playing.png"));

    // Pixel probes. The tutorial's overlay dims the board (but for the strip it leaves clear) under
    // its text dialog; in play the same part of the board is lit.
    if (tutorial) {
        EXPECT_TRUE(Save(*tutorial, m_dir / "tutorial.png"));
        const int w = tutorial->width, h = tutorial->height;
        const double lit = Brightness(*playing, w / 10, h * 7 / 20, w * 2 / 5, h * 3 / 4);
        const double dim = Brightness(*tutorial, w / 10, h * 7 / 20, w * 2 / 5, h * 3 / 4);
        EXPECT_LT(dim, lit * 0.6) << "the tutorial dims the board";
    }
    // The win window stands over the board: a light cream panel where the board was, the screen
    // around it dimmed behind.
    const int w = won->width, h = won->height;
    EXPECT_GT(Brightness(*won, w / 2 - 20, h * 2 / 5 - 20, w / 2 + 20, h * 2 / 5 + 20), 228.0) << "the win window's panel";
    EXPECT_LT(Brightness(*playing, w / 2 - 20, h * 2 / 5 - 20, w / 2 + 20, h * 2 / 5 + 20), 220.0) << "the board in play";
    EXPECT_LT(Brightness(*won, 0, h * 3 / 10, w / 40, h * 4 / 5), Brightness(*playing, 0, h * 3 / 10, w / 40, h * 4 / 5) * 0.8)
        << "the screen beside the win window is dimmed";

    // The window's close button ends the run cleanly.
    x.close();
    EXPECT_EQ(game.waitForExit(60), 0) << game.tail();
}

}  // namespace
