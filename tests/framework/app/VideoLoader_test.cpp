#include "framework/app/VideoLoader.h"

#include <gtest/gtest.h>

#include <memory>

#include "framework/app/App.h"
#include "framework/data/DB.h"
#include "platform/audio/VideoPlayer.h"
#include "platform/device/Log.h"
#include "platform/render/VideoClip.h"
#include "platform/scene/Scene.h"
#include "platform/testing/TempDir.h"
#include "platform/testing/TestHost.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiImage.h"

using tovanest::DB;
using tovanest::VideoLoader;

namespace {

// The video scene as the game ships it: the player, the prefab with its skip button and the
// loader, on a runtime whose content holds the scene "Start".
class VideoLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_develop = tovanest::App::developMode;
        tovanest::App::developMode = true;  // errors reach the engine log
        m_content.write("scenes/Start.scene.json", R"({"scene":"Start","objects":[{"name":"StartMarker"}]})");
        platform::TestHostOptions options;
        options.readOnlyDir = m_content.path().string();
        host = std::make_unique<platform::TestHost>(options);
    }
    void TearDown() override {
        host.reset();
        tovanest::App::developMode = m_develop;
    }

    struct Parts {
        VideoLoader* loader = nullptr;
        platform::VideoPlayer* player = nullptr;
        platform::Button* skip = nullptr;
        platform::UiImage* skipImage = nullptr;
    };

    // withPlayer false: the scene lacks its video player; withClip false: the player has no clip.
    Parts BuildVideoScene(bool withPlayer = true, bool withClip = true) {
        Parts parts;
        if (withPlayer) {
            auto& playerObject = platform::Scene::createObject("VideoPlayer");
            parts.player = &playerObject.addComponent<platform::VideoPlayer>();
            if (withClip) parts.player->clip = m_clip.get();
        }
        auto& prefab = platform::Scene::createObject("VideoPrefab");
        auto& panel = platform::Scene::createObject("Panel", &prefab.transform());
        auto& skipObject = platform::Scene::createObject("SkipBtn", &panel.transform());
        parts.skipImage = &skipObject.addComponent<platform::UiImage>();
        parts.skip = &skipObject.addComponent<platform::Button>();
        parts.loader = &platform::Scene::createObject("Loader").addComponent<VideoLoader>();
        return parts;
    }

    bool InStartScene() const { return platform::Scene::name() == "Start" && platform::Scene::find("StartMarker"); }

    std::unique_ptr<platform::VideoClip> m_clip = std::make_unique<platform::VideoClip>("intro", 20.0);
    platform::TempDir m_content{"video-loader"};
    std::unique_ptr<platform::TestHost> host;
    bool m_develop = false;
};

TEST_F(VideoLoaderTest, FirstStartPlaysTheVideoThenLoadsStart) {
    Parts parts = BuildVideoScene();
    platform::Ref<VideoLoader> loader(parts.loader);
    platform::Ref<platform::UiImage> image(parts.skipImage);
    host->step();
    EXPECT_EQ(DB::GetInt("WatchedStartVideo"), 1);
    EXPECT_EQ(image->color().a, 0.0f);
    ASSERT_TRUE(host->pumpUntil([&] { return loader->showSkip; }, 10));
    EXPECT_TRUE(parts.player->isPlaying());

    // Transparent for the first 5 s of playback, half opaque about half a second later.
    host->advance(4.9);
    EXPECT_EQ(image->color().a, 0.0f);
    host->advance(0.6);
    EXPECT_NEAR(image->color().a, 0.5f, 0.05f);
    EXPECT_EQ(image->color().r, 1.0f);  // only the alpha changes
    host->advance(0.6);
    EXPECT_EQ(image->color().a, 1.0f);
    EXPECT_FALSE(loader->showSkip);
    EXPECT_FALSE(InStartScene());

    // The video's end moves on to the game.
    ASSERT_TRUE(host->pumpUntil([&] { return InStartScene(); }, 60 * 20));
    EXPECT_EQ(loader, nullptr);
}

TEST_F(VideoLoaderTest, TheSkipButtonLoadsStartAtAnyTime) {
    Parts parts = BuildVideoScene();
    host->step();
    parts.skip->onClick().invoke();  // still transparent, already clickable
    host->step();
    EXPECT_TRUE(InStartScene());
}

TEST_F(VideoLoaderTest, LaterStartsGoStraightToStart) {
    // The first start is cut short right after it marked the video as watched.
    BuildVideoScene();
    host->step();
    ASSERT_EQ(DB::GetInt("WatchedStartVideo"), 1);
    host->restart();

    Parts parts = BuildVideoScene();
    platform::Scene::keepAcrossLoads(parts.player->gameObject());  // to look at it afterwards
    host->step();
    EXPECT_TRUE(InStartScene());
    EXPECT_FALSE(parts.player->isPrepared());
    EXPECT_EQ(parts.player->prepared.listenerCount(), 0u);
}

TEST_F(VideoLoaderTest, AVideoThatCannotPlayIsLoggedAndSkipped) {
    struct Case {
        bool withPlayer;
        bool withClip;
        const char* logged;
    };
    const Case cases[] = {{false, false, "no video player"}, {true, false, "cannot play"}};
    for (const Case& c : cases) {
        DB::DeleteKey("WatchedStartVideo");
        platform::Log::clear();
        BuildVideoScene(c.withPlayer, c.withClip);
        ASSERT_TRUE(host->pumpUntil([&] { return InStartScene(); }, 5)) << c.logged;
        EXPECT_TRUE(platform::Log::contains(platform::LogLevel::Error, c.logged)) << c.logged;
        // Back to the video scene for the next case.
        for (const auto& root : platform::Scene::graph().roots()) platform::destroy(*root);
        host->step();
    }
}

}  // namespace
