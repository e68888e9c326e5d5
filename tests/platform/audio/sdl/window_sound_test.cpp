// The window's sound card: found at start and played on, lost while the game runs, or missing
// from the start; the game goes on in every case and says so once.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "platform/audio/AudioService.h"
#include "platform/device/Log.h"
#include "platform/input/InputState.h"
#include "platform/testing/TestHost.h"
#include "platform/window/DesktopWindow.h"

namespace platform {
namespace {

class WindowSoundTest : public ::testing::Test {
protected:
    void Open(const char* audioDriver) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        setenv("SDL_AUDIODRIVER", audioDriver, 1);
        std::string error;
        window = DesktopWindow::open({"Solvane", 54, 96}, &error);
        ASSERT_NE(window, nullptr) << error;
    }
    void TearDown() override {
        window.reset();
        unsetenv("SDL_AUDIODRIVER");
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    }
    // Frames as the renderer runs them: the window polls its events each frame.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            window->pollInput(host.runtime().input());
            host.step();
        }
    }
    AudioService& audio() { return host.runtime().service<AudioService>(); }

    TestHost host;
    std::unique_ptr<DesktopWindow> window;
};

TEST_F(WindowSoundTest, TheCardPlaysTheMixUntilSdlSaysItIsGone) {
    Open("dummy");
    ASSERT_NE(window->audioDevice(), nullptr);
    Frames(2);
    EXPECT_EQ(audio().device(), window->audioDevice());
    EXPECT_EQ(window->audioDevice()->connected(), &audio().mixer());

    Log::clear();
    SDL_Event removed;
    std::memset(&removed, 0, sizeof removed);
    removed.type = SDL_AUDIODEVICEREMOVED;
    removed.adevice.which = window->audioDevice()->id();
    ASSERT_EQ(SDL_PushEvent(&removed), 1) << SDL_GetError();
    const int64_t before = host.runtime().frameCount();
    Frames(30);
    EXPECT_EQ(host.runtime().frameCount(), before + 30);
    EXPECT_EQ(window->audioDevice(), nullptr);
    EXPECT_EQ(audio().device(), nullptr);
    EXPECT_EQ(Log::count(LogLevel::Warning, "sound device is gone"), 1u);
    EXPECT_GT(audio().nullOutput().nextFrame(), 0);  // the null output hears the run from here on
}

TEST_F(WindowSoundTest, NoCardAtStartIsSaidOnceAndTheGameRuns) {
    Open("no-such-driver");
    EXPECT_EQ(window->audioDevice(), nullptr);
    Log::clear();
    Frames(30);
    EXPECT_EQ(Log::count(LogLevel::Warning, "the game goes on without sound"), 1u);
    EXPECT_EQ(audio().device(), nullptr);
    EXPECT_GE(host.runtime().frameCount(), 30);
}

}  // namespace
}  // namespace platform
