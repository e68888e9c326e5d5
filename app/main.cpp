// The game's executable: runs the start scene, whose entry component starts the game.

#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "app/AppOptions.h"
#include "app/HeadlessPlayer.h"
#include "app/PlatformTypes.h"
#include "app/StartFixture.h"
#include "app/GameTypes.h"
#include "platform/device/Log.h"
#include "platform/scene/Runtime.h"

namespace {

std::string contentDirBesideExecutable(const char* argv0) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) exe = fs::absolute(argv0, ec);
    return (exe.parent_path() / ".." / "content").lexically_normal().string();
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

    platform::Log::setEcho(true);
    registerPlatformTypes();
    StartFixture::registerType();
    registerGameTypes();

    platform::RuntimeOptions ro;
    ro.mode = options->realtime ? platform::RunMode::Realtime : platform::RunMode::Simulated;
    ro.dataDir = options->dataDir.empty() ? AppOptions::defaultDataDir() : options->dataDir;
    ro.readOnlyDir = options->contentDir.empty() ? contentDirBesideExecutable(program.c_str()) : options->contentDir;
    ro.deviceProfile = options->deviceProfile;
    ro.transport = platform::TransportKind::Curl;
    ro.startScene = "start";
    ro.edition = options->edition;

    platform::RunOptions run;
    run.frames = options->frames;
    run.seconds = options->seconds;
    run.realtime = options->realtime;
    run.captures = options->captures;

    try {
        platform::Runtime runtime(std::move(ro));
        startPlatformServices(runtime);
        HeadlessPlayer::Install(runtime);
        return runtime.run(run);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: fatal: %s\n", program.c_str(), e.what());
        return 1;
    }
}
