// A frame with nothing new to do makes no heap allocation: the frame driver and its phase hooks,
// the behaviour lists, the camera sort and the canvas walk reuse what earlier frames set up.
// This executable counts every global operator new (tests/support/AllocationCounter.cpp).

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/device/DeviceProfile.h"
#include "platform/input/InputState.h"
#include "platform/render/Camera.h"
#include "platform/render/PostRenderReceiver.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/Renderer.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Texture.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Runtime.h"
#include "platform/scene/SceneGraph.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/testing/TestHost.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Gestures.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiService.h"
#include "tests/support/AllocationCounter.h"

namespace platform {
namespace {

using testsupport::AllocationCounter;

class Ticker : public Behaviour {
public:
    void update() override { ++updates; }
    void lateUpdate() override { ++lateUpdates; }
    int updates = 0;
    int lateUpdates = 0;
};

class PostRenderCounter : public Behaviour, public PostRenderReceiver {
public:
    void onPostRender(Camera&) override { ++calls; }
    int calls = 0;
};

// Heap allocations of each of `frames` frames.
std::vector<int64_t> allocationsPerFrame(TestHost& host, int frames) {
    std::vector<int64_t> counts;
    counts.reserve(static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i) {
        AllocationCounter counter;
        host.step();
        counts.push_back(counter.count());
    }
    return counts;
}

// The first few frames that allocated, and how many did.
std::string describe(const std::vector<int64_t>& counts) {
    std::string out;
    int shown = 0, allocating = 0;
    for (size_t i = 0; i < counts.size(); ++i) {
        if (counts[i] == 0) continue;
        ++allocating;
        if (++shown <= 5) out += " frame +" + std::to_string(i + 1) + ": " + std::to_string(counts[i]) + ";";
    }
    return out + " " + std::to_string(allocating) + " of " + std::to_string(counts.size()) + " frames";
}

// Behaviours (some nested, one disabled), phase hooks (one too big for std::function's own
// storage), two cameras of different depths (one with a post-render receiver and a sprite in
// view), a camera-space canvas with a scaler, an image and a label, and an overlay canvas.
class IdleFrames : public ::testing::Test {
protected:
    IdleFrames() : m_texture(4, 4, "tile") {
        Runtime& rt = host.runtime();
        rt.device().screenWidth = 160;
        rt.device().screenHeight = 240;
        Renderer::install(rt);
        rt.service<UiService>();
        Gestures::current();
        SceneGraph& scene = rt.scene();

        for (int i = 0; i < 6; ++i) {
            SceneObject& o = scene.createObject("Ticker" + std::to_string(i));
            m_tickers.push_back(&o.addComponent<Ticker>());
            m_tickers.push_back(&scene.createObject("Child", &o.transform()).addComponent<Ticker>());
        }
        m_tickers.back()->setEnabled(false);

        for (int p = 1; p <= kPhaseCount; ++p) {
            rt.registerPhaseHook(static_cast<Phase>(p), [this] { ++m_hookCalls; });
        }
        int64_t a = 1, b = 2, c = 3;
        rt.registerPhaseHook(Phase::Update, [this, a, b, c] { m_hookSum += a + b + c; });

        SceneObject& far = scene.createObject("Far camera");
        far.addComponent<Camera>().setDepth(1.0f);
        SceneObject& near = scene.createObject("Near camera");
        m_camera = &near.addComponent<Camera>();
        m_camera->setOrthographicSize(120.0f);
        m_postRender = &near.addComponent<PostRenderCounter>();
        near.transform().setPosition({0.0f, 0.0f, -10.0f});

        m_sprite = Sprite::create(&m_texture, Rect(0.0f, 0.0f, 4.0f, 4.0f), {0.5f, 0.5f});
        scene.createObject("Tile").addComponent<SpriteRenderer>().setSprite(m_sprite.get());

        SceneObject& world = scene.createObject("Canvas");
        Canvas& canvas = world.addComponent<Canvas>();
        canvas.setRenderMode(CanvasRenderMode::CameraSpace);
        canvas.setWorldCamera(m_camera);
        CanvasScaler& scaler = world.addComponent<CanvasScaler>();
        scaler.setUiScaleMode(CanvasScaleMode::ScaleWithScreenSize);
        scaler.setReferenceResolution({640.0f, 960.0f});
        scene.createObject("Image", &world.transform()).addComponent<UiImage>().setSprite(m_sprite.get());
        m_label = &scene.createObject("Label", &world.transform()).addComponent<Text>();
        m_label->setText("Idle");

        SceneObject& overlay = scene.createObject("Overlay");
        overlay.addComponent<Canvas>();
        scene.createObject("Badge", &overlay.transform()).addComponent<UiImage>();
    }

    TestHost host;
    Texture m_texture;
    std::unique_ptr<Sprite> m_sprite;
    std::vector<Ticker*> m_tickers;
    Camera* m_camera = nullptr;
    PostRenderCounter* m_postRender = nullptr;
    Text* m_label = nullptr;
    int m_hookCalls = 0;
    int64_t m_hookSum = 0;
};

TEST_F(IdleFrames, MakeNoHeapAllocation) {
    host.step(5);  // started, laid out, every buffer grown
    const int hooksBefore = m_hookCalls;
    const std::vector<int64_t> counts = allocationsPerFrame(host, 120);
    EXPECT_EQ(counts, std::vector<int64_t>(120, 0)) << "allocating frames:" << describe(counts);

    // The frames did their work.
    EXPECT_EQ(m_hookCalls - hooksBefore, 120 * kPhaseCount);
    EXPECT_EQ(m_hookSum, 125 * 6);
    EXPECT_EQ(m_tickers.front()->updates, 125);
    EXPECT_EQ(m_tickers.front()->lateUpdates, 125);
    EXPECT_EQ(m_tickers.back()->updates, 0) << "a disabled behaviour gets no update";
    EXPECT_EQ(m_postRender->calls, 125);
}

// A finger, then the mouse, held still on the image changes nothing either: the event system
// and the gestures look at the pointers every frame.
TEST_F(IdleFrames, WithAPointerHeldStillMakeNoHeapAllocation) {
    InputState& input = host.runtime().input();
    const Vector2 onImage(80.0f, 120.0f);
    ASSERT_NE(EventSystem::current(), nullptr);
    struct Case {
        const char* what;
        int pointer;
        std::function<void()> press, release;
    };
    const Case cases[] = {
        {"a finger", 3, [&] { input.touchBegin(3, onImage); }, [&] { input.touchEnd(3, onImage); }},
        {"the mouse", -1, [&] { input.mouseMove(onImage); input.mouseDown(0); }, [&] { input.mouseUp(0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.press();
        host.step(5);
        const std::vector<int64_t> counts = allocationsPerFrame(host, 120);
        EXPECT_EQ(counts, std::vector<int64_t>(120, 0)) << "allocating frames:" << describe(counts);
        EXPECT_TRUE(EventSystem::current()->isPointerOverUI(c.pointer)) << "the pointer is on the image";
        c.release();
        host.step(2);
    }
}

// A window's back end: it looks at every frame, so every frame is drawn.
class WatchedScreen : public RenderBackend {
public:
    bool wantsScreen() const override { return true; }
    void present(const Image&) override { ++presented; }
    void pollInput(InputState&) override {}
    int presented = 0;
};

// The walks of a drawn frame (cameras, draw items and their sort, canvases, graphics) allocate
// nothing either. A label lays its text out each time it is drawn, which does allocate: that is
// the label's own drawing, so it is left out here.
TEST_F(IdleFrames, DrawnToTheScreenMakeNoHeapAllocation) {
    WatchedScreen screen;
    Renderer::current().setBackend(&screen);
    m_label->setEnabled(false);
    host.step(5);
    const std::vector<int64_t> counts = allocationsPerFrame(host, 120);
    EXPECT_EQ(counts, std::vector<int64_t>(120, 0)) << "allocating frames:" << describe(counts);
    EXPECT_EQ(screen.presented, 125);
    Renderer::current().setBackend(nullptr);
}

// A sprite that moves every frame: the screen's draws are recorded and the tiles they changed
// drawn again on the row pool's threads, from buffers kept from frame to frame.
TEST_F(IdleFrames, DrawnWithASpriteMovingMakeNoHeapAllocation) {
    WatchedScreen screen;
    Renderer& renderer = Renderer::current();
    renderer.setBackend(&screen);
    m_label->setEnabled(false);
    Transform& tile = host.runtime().scene().find("Tile")->transform();
    int frame = 0;
    host.runtime().registerPhaseHook(Phase::Update, [&] {
        ++frame;
        tile.setPosition({static_cast<float>(frame % 40) - 20.0f, 0.0f, 0.0f});
    });
    host.step(45);  // every place the sprite goes to has been drawn once
    const std::vector<int64_t> counts = allocationsPerFrame(host, 120);
    EXPECT_EQ(counts, std::vector<int64_t>(120, 0)) << "allocating frames:" << describe(counts);
    EXPECT_GT(renderer.screenTilesDrawn(), 0) << "the sprite's tiles are drawn again";
    EXPECT_LT(renderer.screenTilesDrawn(), renderer.screenTiles()) << "the others are left as they were";
    renderer.setBackend(nullptr);
}

}  // namespace
}  // namespace platform
