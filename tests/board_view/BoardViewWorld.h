#pragma once

// The world of the board view tests: a running app on a simulated phone with a plain current
// state (whose pool makes the views), the game's packed board views (bundle "board/views") and a
// level loaded as the game loads it, started through GameLogic::Init.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "board/BoardGeometry.h"
#include "board_view/RenderTex.h"
#include "board/GameArea.h"
#include "play/GameLogic.h"
#include "board/MatchConfig.h"
#include "content/GameBundleManager.h"
#include "framework/app/App.h"
#include "framework/app/State.h"
#include "framework/util/Timer.h"
#include "level/LevelFileCheck.h"
#include "board/stage/StageData.h"
#include "platform/anim/Animation.h"
#include "platform/device/Log.h"
#include "platform/render/RenderComponents.h"
#include "platform/scene/Runtime.h"
#include "platform/testing/TestHost.h"
#include "platform/ui/PresentationAssetKinds.h"
#include "platform/ui/UiTypes.h"
#include "player/GlobalVars.h"
#include "tests/framework/AppTestSupport.h"
#include "tests/level/LevelBuilder.h"
#include "tests/level/LevelFileTest.h"
#include "ui/adaptation/AdaptationScale.h"
#include "ui/animation/AgileManager.h"

namespace tovanest::testing {

class BoardViewWorld : public LevelFileTest {
protected:
    // A screen with nothing to load.
    class PlainState : public State {
    protected:
        void OnFirstLoadStart() override { LoadSubscribeBundles(); }
    };

    static platform::TestHostOptions ContentOptions() {
        platform::TestHostOptions options;
        options.readOnlyDir = TOVANEST_CONTENT_DIR;
        return options;
    }

    BoardViewWorld() : host(ContentOptions()) {
        platform::registerRenderComponents();
        platform::registerPresentationAssetKinds();
        platform::registerUiTypes();
        platform::Animation::registerType();
        RenderTex::registerType();
        AdaptationScale::registerType();
        platform::Log::setCapture(true);
        GameBundleManager::Init(RemoteServerType::Release, "https://cdn.test");
        const platform::Runtime::HookId bundles =
            host.runtime().registerPhaseHook(platform::Phase::Update, [] { GameBundleManager::Update(); });
        bool done = false;
        GameBundleManager::LoadBundle("board/views").OnComplete([&](IBundleRequestState&) { done = true; }).Start();
        EXPECT_TRUE(host.pumpUntil([&] { return done; }, 60));
        host.runtime().unregisterPhaseHook(bundles);
        RecordingLoader& loader = StartApp(host, 10500, true);
        app = &AppOf(loader);
        app->ChangeState(std::make_unique<PlainState>());
        EXPECT_TRUE(host.pumpUntil([&] { return app->CurentState() != nullptr; }, 10));
        platform::Log::clear();
    }

    ~BoardViewWorld() override {
        // The board goes before the host whose scene holds its views.
        if (logic) logic->UnloadGame();
        logic.reset();
        GameBundleManager::Reset();
        platform::Log::clear();
    }

    // The level file as the loader reads it, made the current level, and a board object started
    // on it with the level's own seed.
    void Start(const LevelBuilder& level) {
        LoadLevel(level.Json());
        LevelFileTest::Start();
    }

    GameArea& Area() { return *logic->gameArea; }
    GridSprites& Holder(int x, int y) {
        return logic->m_gridImgs[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)];
    }
    State::StateObjectPool& Pool() { return app->CurentState()->Pool; }

    platform::TestHost host;
    RecordingApp* app = nullptr;
};

}  // namespace tovanest::testing
