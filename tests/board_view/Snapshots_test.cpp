// The two still pictures a level is drawn over: the board zone taken while the board is set up
// and the home map taken as the level's background. Each is rendered one frame after it is asked
// for, at 720 pixels wide and as high as the screen's aspect gives.

#include <gtest/gtest.h>

#include <string>

#include "play/GameLogic.h"
#include "board_view/RenderTex.h"
#include "platform/device/DeviceProfile.h"
#include "platform/device/Files.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Renderer.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteMask.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Texture.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "player/GlobalVars.h"
#include "tests/board_view/BoardViewWorld.h"
#include "ui/adaptation/ScreenAdaption.h"

namespace tovanest {
namespace {

using testing::LevelBuilder;

// Draws a board and a home map through a small test renderer and checks the pictures taken of
// them. Each test sets the screen aspect or device profile first, asks for a capture by starting a
// level or preparing the background, then steps the host so the frame is rendered and the callback
// runs. The results are read from the level's game logic or from the static background texture,
// which outlives any one level. The aspect, profile and camera pointers are global, so the fixture
// puts them back after each test.
LevelBuilder Level() { return LevelBuilder().Full().Stage(8).Steps(20).Colors(4).Seed(321).Goal(1, 1, 20).Rect(1, 1, 7, 9); }

class SnapshotsTest : public testing::BoardViewWorld {
protected:
    // Aspect and profile are copied before the body runs, so the destructor can restore what the
    // test changes. The level camera gets an orthographic size of 9.6, which is half its view
    // height: the camera sees 19.2 units from top to bottom.
    SnapshotsTest() : aspect(ScreenAdaption::Instance().Aspect), profile(platform::DeviceProfile::current()) {
        platform::Renderer::install(host.runtime());
        platform::SceneObject& camera = platform::Scene::createObject("LevelCamera");
        GlobalVars::cameraGame = &camera.addComponent<platform::Camera>();
        GlobalVars::cameraGame->setOrthographicSize(9.6f);
    }
    // The background texture is static and the camera pointers are global, so they would reach the
    // next test if left. The screenshot is deleted here as well, because a failed ASSERT leaves a
    // test before its own clean-up.
    ~SnapshotsTest() override {
        GameLogic::ReleaseBackground(nullptr);
        GlobalVars::cameraGame.reset();
        GlobalVars::cameraMap.reset();
        ScreenAdaption::Instance().Aspect = aspect;
        platform::DeviceProfile::current() = profile;
        platform::Files::deleteFile(Screenshot());
    }
    static std::string Screenshot() { return platform::Files::dataPath() + "/Screenshot.png"; }
    // Needs a started level: the logic and its clip camera are dereferenced without a check.
    RenderTex& ClipCapture() { return *logic->m_clipCamera->getComponent<RenderTex>(); }
    // A home map camera with its capture component.
    RenderTex& MapCamera() {
        // Sets the global map camera that the background capture draws with, so it has to run
        // before PrepareBackground. The capture component sits on the same object as the camera.
        platform::SceneObject& map = platform::Scene::createObject("MapCamera");
        GlobalVars::cameraMap = &map.addComponent<platform::Camera>();
        return map.addComponent<RenderTex>();
    }
    bool ZoneShown() { return logic->m_zoneClip->gameObject().activeSelf(); }
    const float aspect;
    const platform::DeviceProfile profile;
};

TEST_F(SnapshotsTest, TheBoardZoneIsTakenOneFrameLaterAtTheSizeOfTheScreensAspectAndBecomesThePiecesMask) {
    struct Case {
        float aspect;
        int height;
    };
    // The width stays 720 and the height is 720 divided by the aspect: 720 / 0.5625 = 1280, 720 /
    // 0.75 = 960, and 720 * 2340 / 1080 = 1560.
    for (const Case& c : {Case{1080.0f / 1920.0f, 1280}, Case{0.75f, 960}, Case{1080.0f / 2340.0f, 1560}}) {
        SCOPED_TRACE(std::to_string(c.height));
        // Must be set before Start, because the capture is already asked for while the board is
        // set up.
        ScreenAdaption::Instance().Aspect = c.aspect;
        Start(Level());
        EXPECT_TRUE(ClipCapture().Busy()) << "asked for while the board is set up";
        EXPECT_FALSE(ZoneShown());
        // The live panel has to stay active until the frame is rendered, since it is what the
        // capture takes its picture of.
        EXPECT_TRUE(logic->m_gameZonePanel->gameObject().activeSelf());
        EXPECT_EQ(logic->m_zoneTexture, nullptr);

        host.step(1);
        ASSERT_NE(logic->m_zoneTexture, nullptr) << "rendered in the next frame";
        EXPECT_EQ(logic->m_zoneTexture->width(), 720);
        EXPECT_EQ(logic->m_zoneTexture->height(), c.height);
        EXPECT_FALSE(ClipCapture().Busy());
        // The zone texture holds its own pixels, so it stays usable once the render it was read
        // from is gone.
        EXPECT_EQ(ClipCapture().screen, nullptr) << "the render is released after the callback";
        EXPECT_TRUE(ZoneShown());
        EXPECT_FALSE(logic->m_gameZonePanel->gameObject().activeSelf());
        const platform::Sprite* sprite = logic->m_zoneClip->sprite().get();
        ASSERT_NE(sprite, nullptr);
        // The mask must share the very sprite that is drawn, so the pieces are cut off along the
        // shape of the pictured zone.
        EXPECT_EQ(logic->m_zoneClip->gameObject().getComponent<platform::SpriteMask>()->sprite().get(), sprite);
        // Scaled to fill the level camera's height.
        const float s = 2.0f * 9.6f / sprite->bounds().size().y;
        // The view is 2 * 9.6 = 19.2 units high. A sprite 12.8 units high, for example, would be
        // scaled by 1.5.
        EXPECT_FLOAT_EQ(logic->m_zoneClip->transform().localScale().y, s);

        logic->UnloadGame();
        EXPECT_FALSE(ZoneShown());
        EXPECT_EQ(logic->m_zoneClip->sprite(), nullptr);
        EXPECT_EQ(logic->m_zoneTexture, nullptr);
        // The next case needs a new logic object, set up under its own aspect.
        logic.reset();
    }
}

TEST_F(SnapshotsTest, TheBackgroundIsReadBackWhileTheRenderIsThereAndShownFillingTheCamera) {
    RenderTex& map = MapCamera();
    int finished = 0;
    bool renderThere = false;
    GameLogic::PrepareBackground([&] {
        ++finished;
        // Looks at the render from inside the callback, the one moment when it must exist; after
        // the frame the same pointer is null.
        renderThere = map.screen != nullptr;
    });
    EXPECT_EQ(finished, 0);
    host.step(1);
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(renderThere) << "the callback reads the render before it is released";
    EXPECT_EQ(map.screen, nullptr);
    ASSERT_NE(GameLogic::m_bgTexture(), nullptr);
    EXPECT_EQ(GameLogic::m_bgTexture()->width(), 720);
    EXPECT_EQ(GameLogic::m_bgTexture()->height(), GameLogic::SnapshotHeight());
    // Further frames show that one request gives one callback, not one per frame.
    host.step(3);
    EXPECT_EQ(finished, 1);

    // The level's board object shows it when it is made.
    Start(Level());
    platform::SpriteRenderer* bg = logic->m_bgClip.get();
    ASSERT_NE(bg, nullptr);
    EXPECT_TRUE(bg->gameObject().activeSelf());
    ASSERT_NE(bg->sprite(), nullptr);
    EXPECT_EQ(bg->transform().localPosition().y, 100.0f);
    // Releasing through the level hides the object and drops both the sprite and the shared
    // texture. The fixture's destructor releases once more, so a release with nothing left has to
    // be harmless.
    logic->ReleaseBackground();
    EXPECT_FALSE(bg->gameObject().activeSelf());
    EXPECT_EQ(bg->sprite(), nullptr);
    EXPECT_EQ(GameLogic::m_bgTexture(), nullptr);
}

TEST_F(SnapshotsTest, WithoutRenderTexturesEveryCallerHearsBackAndNothingIsDrawn) {
    // Set before anything asks for a capture; the destructor restores the whole profile.
    platform::DeviceProfile::current().supportsRenderTextures = false;
    MapCamera();
    int finished = 0;
    GameLogic::PrepareBackground([&] { ++finished; });
    // No frame has passed yet: without render textures the callback runs inside the call, so a
    // caller that waits for it is not left hanging.
    EXPECT_EQ(finished, 1) << "the home map's clean-up runs at once";
    host.step(2);
    EXPECT_EQ(finished, 1);

    Start(Level());
    platform::SpriteRenderer* bg = logic->m_bgClip.get();
    ASSERT_NE(bg, nullptr);
    EXPECT_FALSE(bg->gameObject().activeSelf()) << "no picture, no background";
    EXPECT_EQ(bg->sprite(), nullptr);
    host.step(2);
    EXPECT_FALSE(ZoneShown());
    EXPECT_EQ(logic->m_zoneTexture, nullptr);
    EXPECT_TRUE(logic->m_gameZonePanel->gameObject().activeSelf()) << "the board stays drawn as it is";

    // A capture component without a camera still calls back, with no render.
    platform::SceneObject& bare = platform::Scene::createObject("Bare");
    RenderTex& capture = bare.addComponent<RenderTex>();
    bool called = false;
    // The flag takes the result of the null check, so it is true only if the callback ran and
    // found no render. No frame is stepped in between, which shows that the call comes back at
    // once.
    capture.Clip(720, 1280, [&] { called = capture.screen == nullptr; });
    EXPECT_TRUE(called);
    EXPECT_FALSE(capture.Busy());
}

TEST_F(SnapshotsTest, TheDebugCopyOfACaptureIsOffInTheGameAndWritesNothing) {
    // With the development build on, the component's own flag is all that keeps the file from
    // being written.
    platform::DeviceProfile::current().isDevelopmentBuild = true;
    Start(Level());
    EXPECT_FALSE(ClipCapture().screenShot) << "the board template ships with it off";
    host.step(1);
    ASSERT_NE(logic->m_zoneTexture, nullptr);
    EXPECT_FALSE(platform::Files::exists(Screenshot()));

    // Turned on, in a development build only, it leaves the last capture in the data folder.
    RenderTex& map = MapCamera();
    map.screenShot = true;
    // An empty callback is allowed; the capture still runs.
    GameLogic::PrepareBackground({});
    host.step(1);
    EXPECT_TRUE(platform::Files::exists(Screenshot()));
    // Removed so that the last check cannot find the file of this capture. The component's flag
    // stays on, which leaves the build type as the only difference.
    platform::Files::deleteFile(Screenshot());
    platform::DeviceProfile::current().isDevelopmentBuild = false;
    GameLogic::PrepareBackground({});
    host.step(1);
    EXPECT_FALSE(platform::Files::exists(Screenshot()));
}

}  // namespace
}  // namespace tovanest
