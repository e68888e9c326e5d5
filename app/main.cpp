// The game's executable: runs the start scene, whose entry component starts the game, in a
// window on the desktop or (--headless) without one.

#include <cstdio>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "app/AppOptions.h"
#include "app/HeadlessPlayer.h"
#include "app/PlatformTypes.h"
#include "app/StageEntry.h"
#include "app/StartFixture.h"
#include "app/GameTypes.h"
#include "framework/app/App.h"
#include "framework/app/AppSkin.h"
#include "framework/app/State.h"
#include "home/StartState.h"
#include "home/StoreWriteNotice.h"
#include "platform/device/DeviceProfile.h"
#include "platform/device/Log.h"
#include "platform/scene/Phase.h"
#include "platform/scene/Runtime.h"
#if TOVANEST_WITH_WINDOW
#include "platform/render/RasterRowPool.h"
#include "platform/render/Renderer.h"
#include "platform/window/DesktopWindow.h"
#include "app/WindowGuide.h"
#include "platform/device/Application.h"
#endif

namespace {

std::string contentDirBesideExecutable(const char* argv0) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) exe = fs::absolute(argv0, ec);
    return (exe.parent_path() / ".." / "content").lexically_normal().string();
}

#if TOVANEST_WITH_WINDOW
// The window for the device profile's screen, titled with the edition's product name. The
// profile is read here only for its screen; the runtime reads it again and logs what is wrong.
std::unique_ptr<platform::DesktopWindow> openWindow(const tovanest::AppOptions& options, std::string* error) {
    platform::DeviceProfile profile;
    if (!options.deviceProfile.empty()) {
        if (auto loaded = platform::DeviceProfile::loadFile(options.deviceProfile, nullptr)) profile = std::move(*loaded);
    }
    const tovanest::AppSkin& skin =
        options.edition == "velquin" ? tovanest::AppSkin::Skin2() : tovanest::AppSkin::Solvane();
    // Vsync for runs paced by the clock; a --fixed-step run goes as fast as it can.
    return platform::DesktopWindow::open(
        {skin.Pruduct_Name, profile.screenWidth, profile.screenHeight, options.gpu, options.realtimeRun()}, error);
}

// Each capture's frame (1 = the run's first; -1 its last) asks the window for the frame it shows.
void captureFromWindow(platform::Runtime& runtime, platform::DesktopWindow& window,
                       std::vector<platform::RunOptions::FrameCapture> captures, int64_t lastFrame) {
    if (captures.empty()) return;
    for (auto& c : captures) {
        if (c.frame < 0) c.frame = lastFrame;
    }
    auto frame = std::make_shared<int64_t>(0);
    runtime.registerPhaseHook(platform::Phase::FrameStart, [&window, captures, frame] {
        ++*frame;
        for (const auto& c : captures) {
            if (c.frame == *frame) window.captureNextShown(c.path);
        }
    });
}
#endif

// The log lines written while a headless run is made and its store opens, held back until it is
// known that the run goes on: a run that cannot start says so in one line of its own.
class HeldLines {
public:
    HeldLines() {
        platform::Log::setEcho(false);
        m_sink = platform::Log::addSink([this](const platform::LogEntry& e) { m_entries.push_back(e); });
    }
    ~HeldLines() { release(true); }
    // Echoes again; with `replay`, writes the held lines first.
    void release(bool replay) {
        if (m_sink < 0) return;
        platform::Log::removeSink(m_sink);
        m_sink = -1;
        platform::Log::setEcho(true);
        if (replay) {
            for (const auto& e : m_entries) platform::Log::write(e.level, e.text);
        }
        m_entries.clear();
    }

private:
    std::vector<platform::LogEntry> m_entries;
    int m_sink = -1;
};

// Opens the stored preferences; false, with one line on stderr, when their file cannot be opened.
bool openStoreOrSayWhy(platform::Runtime& runtime, const std::string& program, HeldLines& held) {
    runtime.prefs();
    if (const std::string trouble = tovanest::StoreWriteNotice::Trouble(); !trouble.empty()) {
        held.release(false);
        std::fprintf(stderr, "%s: cannot start: %s\n", program.c_str(), trouble.c_str());
        return false;
    }
    held.release(true);
    return true;
}

// A headless run whose first writes are refused (a full disk) stops at once, exit 3, with one line
// on stderr: nothing it played would be kept. Once the start screen is left, a refused write is
// only logged (by the store, once) and the run plays on.
void StopWhenTheStartCannotStore(platform::Runtime& runtime, const std::string& program) {
    auto started = std::make_shared<bool>(false);
    runtime.registerPhaseHook(platform::Phase::LateUpdate, [&runtime, program, started] {
        if (*started || runtime.hasQuit()) return;
        const tovanest::App* app = tovanest::App::Instance;
        const tovanest::State* state = app ? app->CurentState() : nullptr;
        if (state != nullptr && dynamic_cast<const tovanest::StartState*>(state) == nullptr) {
            *started = true;
            return;
        }
        const std::string trouble = tovanest::StoreWriteNotice::Trouble();
        if (trouble.empty()) return;
        *started = true;
        std::fprintf(stderr, "%s: cannot start: %s\n", program.c_str(), trouble.c_str());
        runtime.requestQuit(3);
    });
}

}  // namespace

int main(int argc, char** argv) {
    using namespace tovanest;
    const std::string program = argc > 0 ? argv[0] : "tovanest";
    std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    std::string error;
    auto options = AppOptions::parse(args, &error);
    if (!options) {
        std::fprintf(stderr, "%s: %s\n%s", program.c_str(), error.c_str(), AppOptions::usage(program).c_str());
        return 2;
    }
    if (options->help) {
        std::fputs(AppOptions::usage(program).c_str(), stdout);
        return 0;
    }

    if (options->rasterThreads > 0) platform::RasterRowPool::setThreadCount(options->rasterThreads);

    const std::string contentDir =
        options->contentDir.empty() ? contentDirBesideExecutable(program.c_str()) : options->contentDir;
    if (const std::string problem = options->checkFiles(contentDir); !problem.empty()) {
        std::fprintf(stderr, "%s: %s\n", program.c_str(), problem.c_str());
        return 2;
    }

    // A window run without a display says so and stops: it never turns into a headless run.
#if TOVANEST_WITH_WINDOW
    std::unique_ptr<platform::DesktopWindow> window;
    if (!options->headless) {
        window = openWindow(*options, &error);
        if (!window) {
            std::fprintf(stderr, "%s: cannot open a window: %s; --headless runs without one\n", program.c_str(),
                         error.c_str());
            return 2;
        }
    }
#else
    if (!options->headless) {
        std::fprintf(stderr, "%s: this build has no window; --headless runs without one\n", program.c_str());
        return 2;
    }
#endif

    platform::Log::setEcho(true);
    registerPlatformTypes();
    StartFixture::registerType();
    registerGameTypes();

    platform::RuntimeOptions ro;
    ro.mode = options->realtimeRun() ? platform::RunMode::Realtime : platform::RunMode::Simulated;
    ro.dataDir = options->dataDir.empty() ? AppOptions::defaultDataDir() : options->dataDir;
    ro.readOnlyDir = contentDir;
    ro.deviceProfile = options->deviceProfile;
    ro.transport = platform::TransportKind::Curl;
    ro.startScene = "start";
    ro.edition = options->edition;

    platform::RunOptions run;
    run.frames = options->frames;
    run.seconds = options->seconds;
    run.realtime = options->realtimeRun();
    run.captures = options->captures;

    try {
        std::optional<HeldLines> held;
        if (options->headless) held.emplace();
        platform::Runtime runtime(std::move(ro));
        // A headless run whose progress cannot be stored stops before it starts, with one line;
        // a window run says so in a box on the start screen and plays on in memory.
        if (held && !openStoreOrSayWhy(runtime, program, *held)) return 3;
        startPlatformServices(runtime);
#if TOVANEST_WITH_WINDOW
        if (window) {
            platform::Renderer::install(runtime).setBackend(window.get());
            captureFromWindow(runtime, *window, options->windowCaptures, options->frames);
        }
#endif
        // With a window the player presses the login window's play button and plays the level.
        HeadlessPlayer::Install(runtime, options->headless);
#if TOVANEST_WITH_WINDOW
        // A developer's window run also logs where its screen can be tapped, for drivers outside.
        if (window && platform::Application::isDevelopmentBuild()) WindowGuide::Install(runtime, window->events().fit());
#endif
        if (options->headless) StopWhenTheStartCannotStore(runtime, program);
        StageEntry::Install(runtime, options->stage);
        App::ForcedABUser = options->abGroup;
        return runtime.run(run);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: fatal: %s\n", program.c_str(), e.what());
        return 1;
    }
}
