// RunOptions::captures: a headless run saves the screen at the chosen frames.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/device/DeviceProfile.h"
#include "platform/device/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/png.h"
#include "platform/scene/SceneGraph.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/testing/TempDir.h"
#include "platform/testing/TestHost.h"

namespace platform {
namespace {

// Binary mode keeps the PNG bytes untouched on platforms that translate line ends. A file that
// cannot be opened gives an empty string, which then fails to decode and stops the test at its
// ASSERT.
std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Turns its camera's background from black to white in the third frame.
class Flash : public Behaviour {
public:
    void update() override {
        // The count goes up before the comparison, so the third call makes the change. The test
        // expects white in the capture of that same frame, so update has to run before the screen
        // is drawn.
        if (++m_frames == 3) gameObject().getComponent<Camera>()->setBackgroundColor(Color::white());
    }
    int m_frames = 0;
};

TEST(PipelineRunCapturesTest, ChosenFramesAndTheLastOneAreSaved) {
    TestHost host;
    host.runtime().device().screenWidth = 6;
    host.runtime().device().screenHeight = 4;
    Renderer& renderer = Renderer::install(host.runtime());
    SceneObject& cam = host.runtime().scene().createObject("camera");
    cam.addComponent<Camera>();
    cam.addComponent<Flash>();

    TempDir dir;
    RunOptions options;
    options.frames = 3;
    // Each entry pairs a frame number with a path, and -1 stands for the last frame, which is 3
    // here because of the frame limit above.
    options.captures = {{2, (dir.path() / "two.png").string()}, {-1, (dir.path() / "last.png").string()}};
    host.runtime().run(options);

    EXPECT_EQ(renderer.screenFrames(), 2);  // only the captured frames were drawn
    auto two = decodePng(readFile(dir.path() / "two.png"));
    auto last = decodePng(readFile(dir.path() / "last.png"));
    ASSERT_TRUE(two && last);
    EXPECT_EQ(two->width, 6);
    EXPECT_EQ(two->height, 4);
    // With no sprites in the scene the background fills the view, so the red byte of the first
    // pixel is enough to tell black from white.
    EXPECT_EQ(two->rgba[0], 0);      // frame 2: still black
    EXPECT_EQ(last->rgba[0], 255);   // frame 3: white
}

TEST(PipelineRunCapturesTest, ALastFrameCaptureWithoutAFrameLimitIsAnError) {
    TestHost host;
    Renderer::install(host.runtime());
    RunOptions options;
    // Only time limits this run, so no frame is known in advance to be the last, and the -1 entry
    // is reported instead of saved.
    options.seconds = 0.05;
    options.captures = {{-1, "never.png"}};
    host.runtime().run(options);
    EXPECT_TRUE(Log::contains(LogLevel::Error, "capture never.png: a last-frame capture needs a frame limit"));
    EXPECT_FALSE(std::filesystem::exists("never.png"));
}

TEST(PipelineRunCapturesTest, WithoutARendererACaptureIsAnError) {
    TestHost host;
    // No Renderer is installed on this host, so the capture has nothing to take its picture from
    // and must end in a logged error.
    RunOptions options;
    options.frames = 1;
    options.captures = {{1, "nothing.png"}};
    host.runtime().run(options);
    EXPECT_TRUE(Log::contains(LogLevel::Error, "capture nothing.png: nothing renders the screen"));
}

}  // namespace
}  // namespace platform
