// A camera rendering into a temporary render texture for one frame, read back in onPostRender
// (the screenshot-for-sharing flow), against a screen capture of the same view.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/device/DeviceProfile.h"
#include "platform/device/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/PostRenderReceiver.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Renderer.h"
#include "platform/render/ScreenCapture.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/png.h"
#include "platform/routine/Routine.h"
#include "platform/routine/RoutineScheduler.h"
#include "platform/scene/SceneGraph.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/testing/TempDir.h"
#include "platform/testing/TestHost.h"
#include "platform/time/Time.h"

namespace platform {
namespace {

// Waits one frame, then points its camera at a 720 x 1280 temporary texture; after that frame's
// raster it reads the texture back as a PNG and lets the camera draw to the screen again.
class Snapshot : public Behaviour, public PostRenderReceiver {
public:
    void start() override { startRoutine(*this, takeAfterAFrame()); }

    Routine takeAfterAFrame() {
        co_await nextFrame();
        m_target = RenderTexture::getTemporary(720, 1280);
        getComponent<Camera>()->setTargetTexture(m_target);
        m_targetFrame = Time::frameCount();
    }

    void onPostRender(Camera& camera) override {
        m_postRenderFrames.push_back(Time::frameCount());
        m_pixelsAtPostRender.push_back(Renderer::pixelsThisFrame());
        if (!m_target) return;
        RenderTexture::setActive(m_target);
        Texture copy(720, 1280, "snapshot");
        copy.readPixels(Rect(0, 0, 720, 1280), 0, 0);
        RenderTexture::setActive({});
        m_centreAtPostRender = copy.getPixel32(360, 640);
        m_png = copy.encodeToPNG();
        m_takenFrame = Time::frameCount();
        camera.setTargetTexture({});
        RenderTexture::releaseTemporary(m_target);
        m_target = {};
    }

    template <class T>
    T* getComponent() const {
        return gameObject().getComponent<T>();
    }

    Ref<RenderTexture> m_target;
    int64_t m_targetFrame = -1;
    int64_t m_takenFrame = -1;
    Color32 m_centreAtPostRender;
    std::string m_png;
    std::vector<int64_t> m_postRenderFrames;
    std::vector<int64_t> m_pixelsAtPostRender;
};

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(PipelineRenderTextureTest, SnapshotInPostRenderMatchesACapture) {
    TestHost host;
    host.runtime().device().screenWidth = 720;
    host.runtime().device().screenHeight = 1280;
    Renderer::install(host.runtime());
    SceneGraph& scene = host.runtime().scene();

    auto texture = std::make_unique<Texture>(2, 2, "orange");
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) texture->setPixel(x, y, Color(1.0f, 0.5f, 0.0f));
    auto sprite = Sprite::create(Ref<Texture>(texture.get()), Rect(0, 0, 2, 2), Vector2(0.5f, 0.5f), 1.0f);
    SceneObject& box = scene.createObject("box");
    box.addComponent<SpriteRenderer>().setSprite(Ref<Sprite>(sprite.get()));

    SceneObject& cameraObject = scene.createObject("camera");
    cameraObject.transform().setPosition({0.0f, 0.0f, -10.0f});
    cameraObject.addComponent<Camera>().setBackgroundColor(Color(0.2f, 0.3f, 0.4f));
    Snapshot& snapshot = cameraObject.addComponent<Snapshot>();

    host.step();  // frame 1: no target, no capture, nobody looks at the screen
    EXPECT_EQ(Renderer::pixelsThisFrame(), 0);
    EXPECT_EQ(host.runtime().findService<Renderer>()->screenFrames(), 0);

    host.step();  // frame 2: the routine sets the target before the render phase
    EXPECT_EQ(snapshot.m_targetFrame, 2);
    EXPECT_EQ(snapshot.m_takenFrame, 2);
    // The raster came before onPostRender: the box (2 x 2 units of a 10-unit-high view) was there.
    EXPECT_EQ(snapshot.m_centreAtPostRender, Color32(Color(1.0f, 0.5f, 0.0f)));
    // 128 pixels per unit: the box is 256 x 256 pixels; clearing is not counted.
    EXPECT_EQ(snapshot.m_pixelsAtPostRender.back(), 256 * 256);
    EXPECT_EQ(RenderTexture::temporaryCount(), 0);

    host.step();  // frame 3: the target is gone again
    EXPECT_EQ(Renderer::pixelsThisFrame(), 0);
    // onPostRender runs every frame, drawn or not.
    EXPECT_EQ(snapshot.m_postRenderFrames, (std::vector<int64_t>{1, 2, 3}));

    TempDir dir;
    std::filesystem::path file = dir.path() / "screen.png";
    std::string inMemory;
    ScreenCapture::captureToPng(file.string());
    ScreenCapture::captureToImage([&](const Image& screen) { inMemory = encodePng(screen); });
    host.step();  // frame 4: the capture forces the screen to be drawn
    EXPECT_GT(Renderer::pixelsThisFrame(), 0);
    ASSERT_FALSE(snapshot.m_png.empty());
    EXPECT_EQ(readFile(file), snapshot.m_png);
    EXPECT_EQ(inMemory, snapshot.m_png);

    host.step();  // a capture is filled once
    EXPECT_EQ(Renderer::pixelsThisFrame(), 0);
}

TEST(PipelineRenderTextureTest, CaptureRequestedAfterTheRenderPhaseIsFilledNextFrame) {
    TestHost host;
    host.runtime().device().screenWidth = 8;
    host.runtime().device().screenHeight = 8;
    Renderer& renderer = Renderer::install(host.runtime());
    int delivered = 0;
    // An end-of-frame hook before the capture pass: the screen of this frame was not drawn.
    host.runtime().registerPhaseHook(Phase::EndOfFrame, [&] {
        if (Time::frameCount() == 1) ScreenCapture::captureToImage([&](const Image&) { ++delivered; });
    }, Renderer::kCaptureOrder - 1);
    host.step();
    EXPECT_EQ(delivered, 0);
    EXPECT_EQ(renderer.screenFrames(), 0);
    host.step();
    EXPECT_EQ(delivered, 1);
    EXPECT_EQ(renderer.screenFrames(), 1);
}

TEST(PipelineRenderTextureTest, UnwritableCapturePathLogsAnError) {
    TestHost host;
    host.runtime().device().screenWidth = 4;
    host.runtime().device().screenHeight = 4;
    Renderer::install(host.runtime());
    ScreenCapture::captureToPng("/nonexistent-folder/x/screen.png");
    host.step();
    EXPECT_TRUE(Log::contains(LogLevel::Error, "cannot write /nonexistent-folder/x/screen.png"));
}

}  // namespace
}  // namespace platform
