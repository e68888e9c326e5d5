// The game's executable: runs the start scene, whose entry component starts the game, in a
// window on the desktop or (--headless) without one.

#include <cstdio>
#include <exception>
#include <filesystem>
#include <memory>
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
#include "platform/device/DeviceProfile.h"
#include "platform/device/Log.h"
#include "platform/scene/Phase.h"
#include "platform/scene/Runtime.h"
#if TOVANEST_WITH_WINDOW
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
        platform::Runtime runtime(std::move(ro));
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
        StageEntry::Install(runtime, options->stage);
        App::ForcedABUser = options->abGroup;
        return runtime.run(run);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: fatal: %s\n", program.c_str(), e.what());
        return 1;
    }
}
