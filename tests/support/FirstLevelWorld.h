#pragma once

// A fresh install on the game's start scene, brought into its first level in a chosen A/B group
// (group 0 plays the first variant, whose tutorial teaches the first swap), with the touches a
// player gives the board: a drag from cell to cell and a tap on the screen. A test executable
// that includes this is built with the app's start-up sources (see tests/app/StartSceneWorld.h).

#include <gtest/gtest.h>

#include "play/GameLogic.h"
#include "board/Position.h"
#include "framework/app/App.h"
#include "home/GameState.h"
#include "home/UILogin.h"
#include "platform/input/InputState.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Camera.h"
#include "platform/scene/Runtime.h"
#include "platform/testing/TestHost.h"
#include "player/GlobalVars.h"
#include "tests/app/StartSceneWorld.h"
#include "ui/tutorial/FtueManager.h"
#include "ui/tutorial/UIFtue.h"
#include "ui/windows/UIWindowManager.h"

namespace testsupport {

class FirstLevelWorld : public ::testing::Test {
protected:
    FirstLevelWorld() : host(StartSceneOptions()) {
        tovanest::startPlatformServices(host.runtime());
        AnswerEveryRequest();
        tovanest::GlobalVars::CurStageData.reset();  // the level is read afresh for the group
    }
    ~FirstLevelWorld() override { tovanest::GlobalVars::CurStageData.reset(); }

    // From the start screen's play button into the first level, until the level has started.
    void EnterTheFirstLevel(int group) {
        using namespace tovanest;
        platform::Prefs::setInt("UserAB", group);
        ASSERT_TRUE(host.pumpUntil([&] { return Login() != nullptr && Login()->PlayBtnShown(); }, 900))
            << "the play button shows";
        Login()->OnClickPlay();
        ASSERT_TRUE(host.pumpUntil(
            [&] {
                const auto* level = App::Instance ? dynamic_cast<GameState*>(App::Instance->CurentState()) : nullptr;
                return level != nullptr && level->StartCount() == 1;
            },
            3000))
            << "a fresh install goes into the first level";
        logic = GameLogic::Instance;
        ASSERT_NE(logic, nullptr);
        ASSERT_EQ(App::ABUser, group);
        ASSERT_EQ(GlobalVars::CurStageNum, 1);
    }

    static tovanest::UILogin* Login() {
        tovanest::UIWindowManager* windows = tovanest::UIWindowManager::Instance;
        return windows ? windows->Get<tovanest::UILogin>(tovanest::UIWindowManager::GetWindowName<tovanest::UILogin>()) : nullptr;
    }
    static tovanest::UIFtue* Overlay() {
        tovanest::UIWindowManager* windows = tovanest::UIWindowManager::Instance;
        return windows ? windows->Get<tovanest::UIFtue>(tovanest::UIWindowManager::GetWindowName<tovanest::UIFtue>()) : nullptr;
    }
    static tovanest::FtueManager::FtueState Engine() {
        return tovanest::FtueManager::Instance ? tovanest::FtueManager::Instance->State() : tovanest::FtueManager::FtueState::None;
    }
    // The overlay shows step `index` and waits for the player.
    static bool StepWaits(int index) {
        const tovanest::UIFtue* overlay = Overlay();
        return overlay != nullptr && overlay->Activite() && overlay->CurrentIndex() == index &&
               overlay->Flow() == tovanest::UIFtue::FtueUIFlow::WaitingAction &&
               Engine() == tovanest::FtueManager::FtueState::WaitingAction;
    }

    // Where the cell's centre is on the screen (bottom-left origin), seen through the level's camera.
    platform::Vector2 ScreenOf(tovanest::Position cell) const {
        using tovanest::GameLogic;
        const platform::Vector3 world{GameLogic::GameAreaOffetset.x + GameLogic::GetXPos(cell),
                                      GameLogic::GameAreaOffetset.y - GameLogic::GetYPos(cell), 0.0f};
        const platform::Camera* camera = logic->m_gameCamera.get();
        const platform::Vector3 screen = camera ? camera->worldToScreenPoint(world) : world;
        return {screen.x, screen.y};
    }
    // A finger put on one cell and drawn onto its neighbour, a frame each.
    void Drag(tovanest::Position from, tovanest::Position to) {
        platform::InputState& input = host.runtime().input();
        input.touchBegin(0, ScreenOf(from));
        host.step();
        input.touchMove(0, ScreenOf(to));
        host.step();
        input.touchEnd(0, ScreenOf(to));
        host.step();
    }
    void Tap(platform::Vector2 at) {
        platform::InputState& input = host.runtime().input();
        input.touchBegin(0, at);
        host.step();
        input.touchEnd(0, at);
        host.step();
    }

    platform::TestHost host;
    tovanest::GameLogic* logic = nullptr;
};

}  // namespace testsupport
