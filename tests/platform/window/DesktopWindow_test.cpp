// The window itself, on SDL's "dummy" video driver (a window with pixels and events, and no
// display): what it shows, what it does while minimised or of zero size, and its close.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/device/DeviceProfile.h"
#include "platform/device/Log.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Color.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/services/AppServices.h"
#include "platform/testing/Recorder.h"
#include "platform/testing/TestHost.h"
#include "platform/time/Time.h"
#include "platform/window/DesktopWindow.h"

namespace platform {
namespace {

// The height also appears as 96 in an error text checked in the last test, so change the two
// together.
constexpr int kW = 54, kH = 96;  // a small phone screen keeps the pixels few

// Gives each test a newly opened window of its own. The Push helpers put events into SDL's queue,
// where they wait until the window is polled, by pollInput() or by a step of the host.
class DesktopWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // SDL picks its video driver when the video subsystem starts, so the hint has to be set
        // before open().
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        std::string error;
        window = DesktopWindow::open({"Solvane", kW, kH}, &error);
        // A fatal failure in SetUp keeps the test body from running, so the tests can use the
        // window without checking it.
        ASSERT_NE(window, nullptr) << error;
    }
    void TearDown() override { SDL_ResetHint(SDL_HINT_VIDEODRIVER); }

    // An event for the window, as the desktop would send it.
    void Push(Uint8 windowEvent, int data1 = 0, int data2 = 0) {
        SDL_Event e;
        std::memset(&e, 0, sizeof e);
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = SDL_GetWindowID(window->sdlWindow());
        e.window.event = windowEvent;
        e.window.data1 = data1;
        e.window.data2 = data2;
        // SDL copies the event, so a local will do. It returns 0 when a filter drops the event and
        // a negative value on error; only 1 means it was queued.
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    void PushType(Uint32 type) {
        SDL_Event e;
        std::memset(&e, 0, sizeof e);
        e.type = type;
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    void PushMouse(Uint32 type, int x, int y) {
        SDL_Event e;
        std::memset(&e, 0, sizeof e);
        e.type = type;
        // Fills the button member of the event union, so the type passed in must be a button press
        // or release. A motion event is laid out differently.
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }

    std::unique_ptr<DesktopWindow> window;
};

// A picture no two pixels of which share a colour channel pattern: any shift, flip or swap of
// channels shows.
Image Pattern(int w, int h) {
    Image image;
    image.width = w;
    image.height = h;
    image.rgba.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &image.rgba[(static_cast<size_t>(y) * w + x) * 4];
            // At 54 x 96, red reaches 53 * 4 = 212 and green 95 * 2 = 190. Neither wraps, so red
            // and green together identify the pixel. A larger picture could repeat.
            p[0] = static_cast<uint8_t>(x * 4);
            p[1] = static_cast<uint8_t>(y * 2);
            // Blue mixes both coordinates and wraps at 256: pixel (1, 2) is 4, 4, 33.
            p[2] = static_cast<uint8_t>((x * 7 + y * 13) & 0xff);
            p[3] = 255;
        }
    }
    return image;
}

TEST_F(DesktopWindowTest, ShowsAFrameExactlyAndFitsItToTheWindowsSize) {
    int w = 0, h = 0;
    SDL_GetWindowSize(window->sdlWindow(), &w, &h);
    EXPECT_EQ(w, kW);
    EXPECT_EQ(h, kH);
    EXPECT_STREQ(SDL_GetWindowTitle(window->sdlWindow()), "Solvane");
    EXPECT_TRUE(window->wantsScreen());
    EXPECT_TRUE(window->readBack().empty()) << "nothing shown yet";

    const Image frame = Pattern(kW, kH);
    window->present(frame);
    EXPECT_EQ(window->shownFrames(), 1);
    // The window and the frame are the same size, so no scaling happens and an exact comparison is
    // fair.
    EXPECT_EQ(window->readBack(), frame) << "byte for byte";

    // A wider window: the frame, scaled, sits between black bars.
    SDL_SetWindowSize(window->sdlWindow(), 3 * kW, kH / 2);
    InputState input;
    // Polling lets the window take in its new size before the next frame is presented.
    window->pollInput(input);
    window->present(frame);
    const Image shown = window->readBack();
    // The window is now 162 x 48. The frame would fit 3 times across but only 0.5 times down, so
    // the smaller factor wins and it shows at 27 x 48. The picture read back leaves out the bars.
    EXPECT_EQ(shown.width, kW / 2);
    EXPECT_EQ(shown.height, kH / 2);
}

TEST_F(DesktopWindowTest, MinimisedOrOfNoSizeItDrawsNothingWhileFramesAndClocksGoOn) {
    TestHost host;
    // The app's screen is given the window's size, so the camera's frames fit it one to one.
    host.runtime().device().screenWidth = kW;
    host.runtime().device().screenHeight = kH;
    Renderer& renderer = Renderer::install(host.runtime());
    // The renderer gets a plain pointer and the fixture keeps ownership. The test detaches the
    // window before it ends.
    renderer.setBackend(window.get());
    SceneObject& cameraObject = Scene::createObject("Camera");
    Camera& camera = cameraObject.addComponent<Camera>();
    camera.setBackgroundColor(Color(1.0f, 0.0f, 0.0f, 1.0f));

    host.step(2);
    EXPECT_EQ(window->shownFrames(), 2);
    EXPECT_EQ(window->readBack().rgba[0], 255) << "the camera's red";

    // The stages run in order on one window, each starting from the state the last one left. An
    // empty size sends no size event, which is not the same as a size of {0, 0}.
    struct Stage {
        const char* what;
        std::vector<Uint8> events;
        std::vector<int> size;  // a size change, when given
        bool drawn;
    };
    const std::vector<Stage> stages = {
        {"minimised", {SDL_WINDOWEVENT_MINIMIZED}, {}, false},
        {"restored", {SDL_WINDOWEVENT_RESTORED}, {}, true},
        {"resized to nothing", {}, {0, 0}, false},
        {"given a size again", {}, {kW, kH}, true},
    };
    for (const Stage& s : stages) {
        SCOPED_TRACE(s.what);
        for (Uint8 e : s.events) Push(e);
        // The event is queued but the SDL window itself is not resized, so the window has to go by
        // the size the event carries.
        if (!s.size.empty()) Push(SDL_WINDOWEVENT_SIZE_CHANGED, s.size[0], s.size[1]);
        // A click is sent in every stage, so input is also handled while there is no visible
        // picture to place it on.
        PushMouse(SDL_MOUSEBUTTONDOWN, 10, 10);
        PushMouse(SDL_MOUSEBUTTONUP, 10, 10);
        // The counters run on through the stages, so each stage is measured from its own start.
        const int64_t shown = window->shownFrames();
        const int64_t rasterised = renderer.screenFrames();
        const int64_t frames = Time::frameCount();
        const double time = Time::unscaledTimeAsDouble();
        // Three steps of 1/60 s move the clock by 0.05 s, whether or not anything is drawn.
        host.step(3);
        EXPECT_EQ(Time::frameCount(), frames + 3) << "frames go on";
        EXPECT_NEAR(Time::unscaledTimeAsDouble(), time + 3.0 / 60.0, 1e-6) << "and so does the clock";
        EXPECT_EQ(window->shownFrames() - shown, s.drawn ? 3 : 0);
        // Counted apart from the window's own frames: this shows that the renderer skips the work,
        // not just that the window drops the result.
        EXPECT_EQ(renderer.screenFrames() - rasterised, s.drawn ? 3 : 0) << "nothing is rasterised for no one";
        EXPECT_FALSE(Log::contains(LogLevel::Error, "")) << "no error";
    }
    renderer.setBackend(nullptr);
}

TEST_F(DesktopWindowTest, ClosingItPausesTheAppAndQuitsOnce) {
    TestHost host;
    Renderer::install(host.runtime()).setBackend(window.get());
    Recorder& recorder = Scene::createObject("Game").addComponent<Recorder>();
    // Leaves the per-frame callbacks out of the record, so the list below can be compared whole.
    recorder.recordFrames = false;
    host.step(2);
    // Drops what was recorded during start-up.
    Recorder::clear();

    // The close button, and the desktop's quit that follows when the last window closes.
    Push(SDL_WINDOWEVENT_CLOSE);
    PushType(SDL_QUIT);
    host.step();
    // Both events arrive in the same step, yet one request with exit code 0 is recorded.
    EXPECT_EQ(AppServices::quitRequests(), (std::vector<int>{0}));
    EXPECT_TRUE(host.runtime().hasQuit());
    EXPECT_EQ(host.runtime().exitCode(), 0);
    // The order matters to game code: focus and pause come before quit, so state can be saved
    // while objects are still enabled. Disable and destroy follow in the same step.
    EXPECT_EQ(Recorder::lines(), (std::vector<std::string>{"Game.onApplicationFocus(false)",
                                                           "Game.onApplicationPause(true)", "Game.onApplicationQuit",
                                                           "Game.onDisable", "Game.onDestroy"}));
    Push(SDL_WINDOWEVENT_CLOSE);
    InputState input;
    // The app has already quit, so the window is polled directly instead of through another step.
    window->pollInput(input);
    EXPECT_EQ(AppServices::quitRequests().size(), 1u) << "a second close does nothing";
    Renderer::install(host.runtime()).setBackend(nullptr);
}

// A plain TEST, because the fixture would set the dummy driver and open a window first.
TEST(DesktopWindow, WithoutADisplayItSaysSoAndOpensNothing) {
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    // Copied because unsetenv() may invalidate what getenv() returned. The old pointers are later
    // compared with null and never read, which tells an unset variable from an empty one.
    const std::string saved[3] = {display ? display : "", wayland ? wayland : "", driver ? driver : ""};
    ::unsetenv("DISPLAY");
    ::unsetenv("WAYLAND_DISPLAY");
    ::unsetenv("SDL_VIDEODRIVER");
    std::string error;
    EXPECT_EQ(DesktopWindow::open({"Solvane", kW, kH}, &error), nullptr);
    EXPECT_EQ(error, "no display to open a window on (neither DISPLAY nor WAYLAND_DISPLAY is set)");

    // The dummy driver needs no display, so the next refusal can only be about the size.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    EXPECT_EQ(DesktopWindow::open({"Solvane", 0, kH}, &error), nullptr);
    EXPECT_EQ(error, "the screen is 0 x 96 pixels: nothing to show");
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);

    // A variable that was not set before stays unset, instead of coming back as an empty string.
    if (display) ::setenv("DISPLAY", saved[0].c_str(), 1);
    if (wayland) ::setenv("WAYLAND_DISPLAY", saved[1].c_str(), 1);
    if (driver) ::setenv("SDL_VIDEODRIVER", saved[2].c_str(), 1);
}

}  // namespace
}  // namespace platform
