// The game's key screens (the start screen, level 1 as the headless player plays it, the home
// after its win) drawn both ways in one frame on a virtual display: the frame's capture is
// rasterised, the window's frame is drawn on the GPU (after a few frames in the window, so what
// stands still comes from the GPU's layer), and the two must be the same picture within the
// tolerance the GPU's own rounding needs (ImageDistance).
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "app/HeadlessPlayer.h"
#include "platform/device/DeviceProfile.h"
#include "platform/device/Log.h"
#include "platform/render/GpuBatcher.h"
#include "platform/render/Renderer.h"
#include "platform/testing/TestHost.h"
#include "platform/window/DesktopWindow.h"
#include "tests/app/StartSceneWorld.h"
#include "tests/app/XvfbServer.h"
#include "tests/platform/window/ImageDistance.h"

namespace platform {
namespace {

constexpr int kW = 540, kH = 960;  // a quarter of the phone's pixels: the window fits at 1:1

TEST(GpuGameScreens, StartLevelOneAndHomeLookTheSameOnTheGpuAsOnTheCpu) {
    testsupport::XvfbServer server("1280x1024x24");
    if (server.display().empty()) GTEST_SKIP() << "Xvfb cannot start here: " << server.why();
    setenv("DISPLAY", server.display().c_str(), 1);
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("SDL_VIDEODRIVER");

    TestHost host(testsupport::StartSceneOptions());
    host.runtime().device().screenWidth = kW;
    host.runtime().device().screenHeight = kH;
    tovanest::startPlatformServices(host.runtime());
    testsupport::AnswerEveryRequest();
    tovanest::HeadlessPlayer::Install(host.runtime(), true);
    std::string error;
    std::unique_ptr<DesktopWindow> window = DesktopWindow::open({"GPU", kW, kH, true, false}, &error);
    ASSERT_NE(window, nullptr) << error;
    if (!window->drawsOnGpu()) GTEST_SKIP() << "no accelerated renderer on the virtual display (Mesa is missing)";
    window->keepShownFrames(true);
    Renderer& renderer = Renderer::install(host.runtime());

    // A few frames shown in the window (what stands still in them goes into the GPU's layer),
    // the last one captured: drawn both ways.
    auto bothWays = [&](const char* screen, bool fromLayer) {
        SCOPED_TRACE(screen);
        Image cpu;
        renderer.setBackend(window.get());
        host.step(GpuBatcher::kStillFrames + 1);
        renderer.requestCapture("", [&cpu](const Image& shown) { cpu = shown; });
        host.step();
        renderer.setBackend(nullptr);  // headless again between the screens: quick
        const Image gpu = window->readBack();
        ASSERT_EQ(cpu.width, kW);
        ASSERT_EQ(cpu.height, kH);
        const ImageDistance d = ImageDistance::between(cpu, gpu, ImageDistance::kTolerance);
        EXPECT_LE(d.overShare, ImageDistance::kMaxShareOver) << d.describe();
        const GpuBatcher::Stats& stats = window->gpuBatcher()->stats();
        EXPECT_TRUE(stats.batches >= 2 || (stats.batches >= 1 && stats.fromLayer > 0)) << "drawn on the GPU";
        // The level's backgrounds and board stand still: they come from the layer.
        if (fromLayer) {
            EXPECT_GT(stats.fromLayer, 0);
        }
    };
    // Until the screen state changes to `state` once more (the home shows before level 1 too).
    auto reached = [&](const char* state) {
        const std::string line = std::string("Screen state: ") + state;
        const size_t before = Log::count(LogLevel::Info, line);
        return host.pumpUntil([&] { return Log::count(LogLevel::Info, line) > before; }, 6000, 300.0);
    };

    host.step(60);
    bothWays("the start screen", false);
    ASSERT_TRUE(reached("GameState")) << "level 1 opened";
    host.step(90);
    bothWays("level 1", true);
    host.step(240);
    bothWays("level 1 being played", true);
    ASSERT_TRUE(reached("MapState")) << "home after the win";
    host.step(120);
    bothWays("the home", false);
}

}  // namespace
}  // namespace platform
