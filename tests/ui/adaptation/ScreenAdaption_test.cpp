// Screen adaptation: the aspect and cut-out of the screen, and the rules of the adaptation
// components (cameras, canvas, board camera, room picture, scale band, background sprite, cut-out
// anchor) re-applied on waking, on enabling and at every RefreshScreen.
#include "ui/adaptation/ScreenAdaption.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/render/Camera.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Texture.h"
#include "platform/device/DeviceProfile.h"
#include "platform/scene/Runtime.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneGraph.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/services/Bridge.h"
#include "platform/testing/TestHost.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "ui/adaptation/AdaptationCamera.h"
#include "ui/adaptation/AdaptationCanvas.h"
#include "ui/adaptation/AdaptationFringe.h"
#include "board_view/AdaptationMatchCamera.h"
#include "furnishing/AdaptationRoom.h"
#include "ui/adaptation/AdaptationScale.h"
#include "ui/adaptation/AdaptationSpriteBG.h"

namespace tovanest {
namespace {

// The tests share this pattern: pick a screen, add components to objects in the host's scene, then
// read back what the components wrote to cameras, transforms or the scaler. ScreenAdaption is
// reached through Instance() and is not held here, so listener counts are compared as differences,
// not as absolute numbers.
class ScreenAdaptionTest : public ::testing::Test {
protected:
    // A screen of that many pixels; the aspect is recomputed and every component re-applied.
    void Screen(int width, int height, float cutout = 0.0f) {
        // The device values must be in place before Init and RefreshScreen run, because the aspect
        // is computed from them. The cut-out is written on each call too, so a call without one
        // puts it back to 0 and an earlier cut-out does not carry over.
        host.runtime().device().screenWidth = width;
        host.runtime().device().screenHeight = height;
        host.runtime().device().cutoutHeight = cutout;
        ScreenAdaption::Instance().Init();
        ScreenAdaption::Instance().RefreshScreen();
    }
    platform::SceneObject& Object(const std::string& name) { return host.runtime().scene().createObject(name); }
    template <class T>
    T& With(const std::string& name) {
        // The camera is added before the adaptation component, so it is already on the object when
        // the component wakes and applies its rule. The tests read it back through the component's
        // camera member.
        platform::SceneObject& object = Object(name);
        object.addComponent<platform::Camera>();
        return object.addComponent<T>();
    }

    platform::TestHost host;
};

TEST_F(ScreenAdaptionTest, TheAspectIsTheScreensWidthOverHeightAndTheReferenceStays) {
    // 1080 / 2400 gives 0.45, while the default aspect stays at that of the reference size, 1080 /
    // 1920 = 0.5625, whatever the device reports.
    Screen(1080, 2400);
    const ScreenAdaption& screen = ScreenAdaption::Instance();
    EXPECT_FLOAT_EQ(screen.Aspect, 0.45f);
    EXPECT_FLOAT_EQ(screen.DefaultAspect, 0.5625f);
    EXPECT_FLOAT_EQ(screen.GameWidth, 1080.0f);
    EXPECT_FLOAT_EQ(screen.GameHeight, 1920.0f);

    // The size watch acts only when the size changed since it last acted.
    int told = 0;
    // The lambda refers to the local counter, so it must be unregistered before the test returns;
    // a later refresh would otherwise write to a dead variable.
    const ScreenAdaption::Listener listener = [&] { ++told; };
    ScreenAdaption::Instance().AddListener(listener);
    ScreenAdaption::Instance().OnUpdate();
    ScreenAdaption::Instance().OnUpdate();
    // Taken after two watches at an unchanged size, so it absorbs a notification that the first
    // one may send. Only the difference is pinned: a new size has to add exactly one.
    const int afterFirstWatch = told;
    host.runtime().device().screenWidth = 1536;
    host.runtime().device().screenHeight = 2048;
    // Neither Init nor RefreshScreen is called after the size change. OnUpdate alone has to notice
    // it, recompute the aspect as 1536 / 2048 = 0.75 and tell the listeners.
    ScreenAdaption::Instance().OnUpdate();
    EXPECT_EQ(told, afterFirstWatch + 1);
    EXPECT_FLOAT_EQ(screen.Aspect, 0.75f);
    ScreenAdaption::Instance().RemoveListener(listener);
    ScreenAdaption::Instance().RefreshScreen();
    EXPECT_EQ(told, afterFirstWatch + 1) << "removed";
}

// One scene of every aspect-driven component, re-applied by RefreshScreen for each screen.
TEST_F(ScreenAdaptionTest, CamerasCanvasBoardCameraAndRoomFollowTheAspect) {
    Screen(1080, 1920);
    auto& camera = With<AdaptationCamera>("Camera");
    auto& board = With<AdaptationMatchCamera>("MatchCamera");
    platform::SceneObject& canvasObject = Object("UI");
    canvasObject.addComponent<platform::Canvas>();
    auto& scaler = canvasObject.addComponent<platform::CanvasScaler>();
    canvasObject.addComponent<AdaptationCanvas>();
    auto& room = Object("Room").addComponent<AdaptationRoom>();
    // The default record yields the bounds checked below: at most 1440 / 1920 = 0.75 and at least
    // 1080 / 2340, about 0.4615. Between these two aspects the room keeps scale 1.
    room.SetRoomAdaptation(RoomAdaptation{});
    EXPECT_FLOAT_EQ(room.activeAspect, 0.5625f);
    EXPECT_FLOAT_EQ(room.maxAspect, 0.75f);
    EXPECT_NEAR(room.minAspect, 1080.0f / 2340.0f, 1e-6f);
    EXPECT_EQ(scaler.uiScaleMode(), platform::CanvasScaleMode::ScaleWithScreenSize);
    EXPECT_EQ(scaler.referenceResolution().x, 1080.0f);
    EXPECT_EQ(scaler.referenceResolution().y, 1920.0f);

    struct Case {
        int width, height;
        float cameraSize, canvasMatch, boardSize, roomScale;
    };
    // At 0.45 the camera grows to 960 × 0.5625 / 0.45 = 1200, half the height that keeps 1080
    // units of width visible. The board camera's 1148.889 × 0.45 gives a half width of about 517;
    // at 0.5625 its 1045 already shows more, so 1045 acts as the floor. The room scales by 0.4615
    // / 0.45 when too narrow and by 0.8 / 0.75 when too wide.
    const Case cases[] = {
        {1080, 2400, 1200.0f, 0.0f, 1148.889f, 2400.0f / 2340.0f},  // narrower: match the width
        {1536, 2048, 960.0f, 1.0f, 1045.0f, 1.0f},                   // 0.75 is not above the room's maximum
        {1080, 1920, 960.0f, 1.0f, 1045.0f, 1.0f},                   // exactly the reference
        {1536, 1920, 960.0f, 1.0f, 1045.0f, 1536.0f / 1440.0f},      // 0.8: wider than the whole picture
    };
    // The same components live through all the cases, so a rule must compute its result afresh
    // instead of multiplying the last one. The room goes from about 1.026 back to 1 in the second
    // case, which an accumulating scale would miss.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        Screen(c.width, c.height);
        EXPECT_NEAR(camera.camera->orthographicSize(), c.cameraSize, 1e-3f);
        EXPECT_EQ(scaler.matchWidthOrHeight(), c.canvasMatch);
        EXPECT_NEAR(board.camera->orthographicSize(), c.boardSize, 1e-2f);
        EXPECT_NEAR(room.transform().localScale().x, c.roomScale, 1e-4f);
        EXPECT_NEAR(room.transform().localScale().y, c.roomScale, 1e-4f);
    }
    Screen(1080, 2400);
    // The unscaled picture is 1440 × 2340, and both getters include the scale: 2400 / 2340 makes
    // the width about 1476.9 and the height 2400.
    EXPECT_NEAR(room.GetRoomWidth(), 1440.0f * 2400.0f / 2340.0f, 1e-2f);
    EXPECT_NEAR(room.GetRoomHeight(), 2400.0f, 1e-2f) << "the whole picture height fills the screen";
}

// The level state swaps the presets' camera from the home adaptation to the board one by
// disabling one component and enabling the other: enabling applies at once, and a disabled
// component is still re-applied by a refresh; a destroyed one stops listening.
TEST_F(ScreenAdaptionTest, EnablingReappliesAtOnceAndDestroyingStopsListening) {
    Screen(1080, 2400);
    platform::SceneObject& object = Object("AgileCamera");
    auto& camera = object.addComponent<platform::Camera>();
    auto& home = object.addComponent<AdaptationCamera>();
    auto& board = object.addComponent<AdaptationMatchCamera>();
    // Disabling does not undo what a component wrote, so the camera keeps the board size that was
    // applied when the component was added.
    board.setEnabled(false);
    EXPECT_NEAR(camera.orthographicSize(), 1148.889f, 1e-2f) << "added last, the board rule applied last";

    home.setEnabled(false);
    // 5 is a marker that neither rule produces. If the size changes from it, a rule has run; here
    // that can only come from enabling the board component.
    camera.setOrthographicSize(5.0f);
    board.setEnabled(true);
    EXPECT_NEAR(camera.orthographicSize(), 1148.889f, 1e-2f);
    board.setEnabled(false);
    camera.setOrthographicSize(5.0f);
    home.setEnabled(true);
    EXPECT_NEAR(camera.orthographicSize(), 1200.0f, 1e-3f);

    camera.setOrthographicSize(5.0f);
    const size_t listening = ScreenAdaption::Instance().ListenerCount();
    // Home is enabled and would give 1200, yet the board size is what remains. Both components
    // react to the refresh and the board's write comes last, so whoever swaps the two must rely on
    // enabling, not on a later refresh, to get the home size.
    ScreenAdaption::Instance().RefreshScreen();
    EXPECT_NEAR(camera.orthographicSize(), 1148.889f, 1e-2f) << "the disabled board rule still listens";

    platform::destroy(object);
    // The step lets the destruction take effect before the count is read. The difference of two is
    // the object's two adaptation components.
    host.step();
    EXPECT_EQ(ScreenAdaption::Instance().ListenerCount(), listening - 2);
}

TEST_F(ScreenAdaptionTest, TheCutoutLowersTheTopAnchorOnlyBelow150Pixels) {
    struct Case {
        float cutout, offset, anchorTop;
    };
    // With cut-out 80 and offset 30 the anchor drops by 50 pixels of 2400, to about 0.979. With
    // offset 100 there is nothing left after subtracting, so the full 80 pixels count, giving
    // about 0.967. At exactly 150 the anchor is already left alone.
    const Case cases[] = {
        {80.0f, 30.0f, 1.0f - 50.0f / 2400.0f},
        {80.0f, 100.0f, 1.0f - 80.0f / 2400.0f},  // not taller than the offset: the whole cut-out
        {150.0f, 30.0f, 1.0f},
        {0.0f, 30.0f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cutout);
        Screen(1080, 2400, c.cutout);
        EXPECT_FLOAT_EQ(ScreenAdaption::Instance().FringeSize(), c.cutout);
        platform::SceneObject& bar = Object("TopBar");
        bar.transform().makeRect();
        bar.transform().setAnchorMin({0.0f, 0.9f});
        bar.transform().setAnchorMax({1.0f, 1.0f});
        auto& fringe = bar.addComponent<AdaptationFringe>();
        // The component woke with its own default offset, so the new value shows only after a
        // refresh.
        fringe.offset = c.offset;
        ScreenAdaption::Instance().RefreshScreen();
        // The second refresh must change nothing. If the drop were taken from the current anchor
        // each time, the first case would end at 1 - 100 / 2400 instead of 1 - 50 / 2400.
        ScreenAdaption::Instance().RefreshScreen();
        EXPECT_FLOAT_EQ(bar.transform().anchorMax().y, c.anchorTop);
        EXPECT_FLOAT_EQ(bar.transform().anchorMax().x, 1.0f);
        EXPECT_FLOAT_EQ(bar.transform().anchorMin().y, 0.9f);
        platform::destroy(bar);
        host.step();
    }
    const std::vector<std::string> calls = platform::bridge::callTexts();
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls.back(), std::string("callStatic ") + platform::bridge::kCutoutClass + ".GetFringeSize()");
    // rfind with position 0 is a starts-with check, so the arguments passed to Init are not
    // compared, only the class, the method and its place right before GetFringeSize.
    EXPECT_EQ(calls[calls.size() - 2].rfind(std::string("callStatic ") + platform::bridge::kCutoutClass + ".Init(", 0),
              0u)
        << "the cut-out class is initialised with the activity first";
}

TEST_F(ScreenAdaptionTest, AScaleBandKeepsTheOwnScaleInsideAndGrowsOutside) {
    Screen(1080, 1920);
    platform::SceneObject& object = Object("Title");
    object.transform().setLocalScale({2.0f, 2.0f, 1.0f});
    auto& scale = object.addComponent<AdaptationScale>();
    // Passing the component's own scale back changes only the band. The maximum comes before the
    // minimum in the argument list: 0.6, then 0.5.
    scale.SetDefaultScale(scale.defaultScale, 0.6f, 0.5f);
    EXPECT_FLOAT_EQ(scale.defaultScale.x, 2.0f) << "taken from the object as it woke";

    struct Case {
        int width, height;
        float x;
    };
    // Outside the band the scale grows by the distance from the nearer bound: 0.75 / 0.6 = 1.25
    // makes 2.5 out of 2, and 0.5 / 0.45 makes about 2.22.
    const Case cases[] = {
        {1080, 1920, 2.0f},              // inside the band
        {1536, 2048, 2.0f / 0.6f * 0.75f},  // above the maximum
        {1080, 2400, 0.5f * 2.0f / 0.45f},  // below the minimum
    };
    for (const Case& c : cases) {
        Screen(c.width, c.height);
        EXPECT_NEAR(object.transform().localScale().x, c.x, 1e-4f) << c.width << " x " << c.height;
        EXPECT_NEAR(object.transform().localScale().z, c.x / 2.0f, 1e-4f) << "each axis from its own scale";
    }

    // The board background keeps exactly its scale: both bounds are the current aspect. Bounds of
    // 0 keep the stored ones.
    scale.SetDefaultScale({3.0f, 3.0f, 1.0f}, 0.45f, 0.45f);
    // The last screen was 1080 x 2400, so the aspect is still 0.45 and the factor is 1. The new
    // scale is visible without a refresh because SetDefaultScale applies it at once.
    EXPECT_FLOAT_EQ(object.transform().localScale().x, 3.0f);
    scale.SetDefaultScale({4.0f, 4.0f, 1.0f});
    EXPECT_FLOAT_EQ(scale.maxAspect, 0.45f);
    EXPECT_FLOAT_EQ(scale.minAspect, 0.45f);
    EXPECT_FLOAT_EQ(object.transform().localScale().x, 4.0f);
}

TEST_F(ScreenAdaptionTest, ABackgroundSpriteFillsTheReferenceAndKeepsFillingOtherShapes) {
    platform::Texture tall(144, 256);  // the reference shape
    platform::Texture wide(300, 100);
    struct Case {
        platform::Texture* texture;
        int width, height;
        float scale;
    };
    // The wide texture has aspect 3 and already covers a 0.75 screen at the reference fit, so only
    // the narrow screen enlarges it, by 0.5625 / 0.45 = 1.25 to 2400. The tall one matches the
    // reference exactly and has to grow in both directions, to 937.5 and to 1000.
    const Case cases[] = {
        {&tall, 1080, 1920, 750.0f},                    // 1080 / 144 × 100
        {&tall, 1080, 2400, 750.0f * 0.5625f / 0.45f},  // taller screen: grows to fill the height
        {&tall, 1536, 2048, 750.0f * 0.75f / 0.5625f},  // wider screen: grows to fill the width
        {&wide, 1080, 1920, 1920.0f},                   // wider than the reference: fit its height
        {&wide, 1080, 2400, 1920.0f * 0.5625f / 0.45f},
        {&wide, 1536, 2048, 1920.0f},                   // between the reference and the picture
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.texture->width()) + " on " + std::to_string(c.width) + " x " +
                     std::to_string(c.height));
        Screen(c.width, c.height);
        platform::SceneObject& object = Object("Background");
        auto& renderer = object.addComponent<platform::SpriteRenderer>();
        auto& background = object.addComponent<AdaptationSpriteBG>();
        EXPECT_FLOAT_EQ(object.transform().localScale().x, 1.0f) << "nothing without a sprite";
        std::unique_ptr<platform::Sprite> sprite = platform::Sprite::create(
            platform::Ref<platform::Texture>(c.texture),
            platform::Rect(0, 0, static_cast<float>(c.texture->width()), static_cast<float>(c.texture->height())),
            {0.5f, 0.5f});
        // The scale depends on the sprite's size, so the sprite must be set before
        // RefreshAdaptation is called.
        renderer.setSprite(platform::Ref<platform::Sprite>(sprite.get()));
        background.RefreshAdaptation();
        EXPECT_NEAR(object.transform().localScale().x, c.scale, 1e-2f);
        EXPECT_NEAR(object.transform().localScale().y, c.scale, 1e-2f);
        // The object is destroyed and the step run while the sprite still exists; the sprite
        // belongs to this loop pass and the renderer only refers to it.
        platform::destroy(object);
        host.step();
    }
}

}  // namespace
}  // namespace tovanest
