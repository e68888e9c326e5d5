#pragma once

// The first sample level, loaded and set up as the level state does, with a window manager over
// the game's window templates, a store of its own and a campaign of 200 stages, stepped at 60
// frames per second; shared by the level-flow tests and the tests of the windows at its end.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>
#include "ads_analytics/FireBaseDimension.h"
#include "ads_analytics/QuilloraPlugin.h"
#include "ads_analytics/VedidEdadedovAnalytics.h"
#include "board/BoardGeometry.h"
#include "board/GameArea.h"
#include "board/GameBlock.h"
#include "play/GameLogic.h"
#include "board/MatchConfig.h"
#include "framework/app/App.h"
#include "framework/services/GameAudioManager.h"
#include "framework/data/DB.h"
#include "framework/util/Timer.h"
#include "home/DebugSwitch.h"
#include "level/LevelFileCheck.h"
#include "board/stage/StageData.h"
#include "platform/anim/Animation.h"
#include "platform/ui/Gestures.h"
#include "play/UIGameWin.h"
#include "play/UIGiveUp.h"
#include "play/UIRecommedBooster.h"
#include "platform/device/Log.h"
#include "platform/input/KeyCode.h"
#include "player/GameUserItemManager.h"
#include "play/UIStage.h"
#include "play/UIStepLimit.h"
#include "player/GlobalVars.h"
#include "player/LocalUser.h"
#include "tests/board/BoardTestSupport.h"
#include "tests/framework/RecordingAudio.h"
#include "tests/level/StageFiles.h"
#include "tests/support/ClockReset.h"
#include "tests/ui/WindowTestSupport.h"
#include "ui/animation/AgileManager.h"

namespace tovanest::testing {

// One frame of the level is 1/60 s.
inline constexpr float kFrame = 1.0f / 60.0f;
using F = TGameFlow;

class LevelFlowWorld : public WindowWorld {
protected:
    LevelFlowWorld() {
        platform::Animation::registerType();  // the windows' clips
        // The board's flights run as timed stand-ins (no animation tables); windows show at once.
        AgileDBRuntime::Clear();
        testsupport::ResetClocks();
        MatchConfig::ResetInstance();
        MatchConfig config = MatchConfig::Instance();
        config.StepRewardInterval = 0.1f;  // the icons of the end bonus a tenth of a second apart
        MatchConfig::SetInstance(config);
        VedidEdadedovAnalytics::Reset();
        events = std::make_unique<VedidEdadedovAnalytics>();
        QuilloraPlugin::RuntimeInit();
        App::m_useSFX = true;
        GameAudioManager::Init(std::make_unique<RecordingAudio>(sounds));
        GlobalVars::CurrentStageToRoomConfig = {200, 6};
        LocalUser& user = LocalUser::Current();
        user.FinishAllStage = false;
        user.Money = 0;
        user.Coins = 0;
        user.AvailabeStage = 1;
        GameLogic::StoreSameStageFailCount(0);
        UIStage::PopStageInfoCount = 0;
        std::string error;
        GlobalVars::CurStageData = LevelFileCheck::ReadLevel(ReadText(kStageDir / "Stage1_1.txt"), &error);
        EXPECT_NE(GlobalVars::CurStageData, nullptr) << error;
        if (GlobalVars::CurStageData == nullptr) return;
        GlobalVars::CurStageData->CheckDataUpGrade();
        GlobalVars::CurStageNum = 1;
        logic = std::make_unique<GameLogic>();
        EXPECT_TRUE(logic->Init(-1));
        logic->PlayStartEffect();
    }
    ~LevelFlowWorld() override {
        if (logic) logic->UnloadGame();
        logic.reset();
        events.reset();
        VedidEdadedovAnalytics::Reset();
        QuilloraPlugin::Reset();
        GameAudioManager::Init(nullptr);
        App::m_useSFX = false;
        GlobalVars::CurStageData.reset();
        GlobalVars::CurrentStageToRoomConfig = {};
        GlobalVars::CurStageNum = 1;
        BoardGeometry::ResetUsedRect();
        GameLogic::BlockAreaWidth = GameLogic::BlockCountX;
        GameLogic::BlockAreaHeight = GameLogic::BlockCountY;
        MatchConfig::ResetInstance();
        testsupport::ResetClocks();
    }

    // One frame: the engine (and the window manager), the clocks, the flights and the level.
    void Frame() {
        Step(1, kFrame);
        Timer::AdvanceClocks(kFrame);
        Timer::Update();
        AgileManager::Update();
        logic->Update();
        if (trace.empty() || trace.back() != logic->GetGameFlow()) trace.push_back(logic->GetGameFlow());
    }
    void RunFor(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5f); ++i) Frame();
    }
    static platform::GestureEvent At(Position cell) {
        platform::GestureEvent g;
        g.screenPosition = {GameLogic::GameAreaOffetset.x + GameLogic::GetXPos(cell),
                            GameLogic::GameAreaOffetset.y - GameLogic::GetYPos(cell)};
        return g;
    }
    // Swipes the board's best hint while moves are left, until the level is over (at most 10
    // minutes of game time).
    void PlayByHints() {
        for (int frame = 0; frame < 36000 && logic->GetGameFlow() != F::EGameState_WaittingUserAction; ++frame) {
            if (logic->IsMoveAble() && logic->IsNothingMoving(true) && logic->Help(true)) {
                const ExchangeReslut hint = logic->m_help;
                logic->OnTouchBegin(At(hint.p1));
                logic->OnTouchMove(At(hint.p2));
                logic->OnTouchEnd(At(hint.p2));
            }
            Frame();
        }
    }
    static bool Active(const UIWindow* window) { return window != nullptr && window->Activite(); }
    int EventCount(const std::string& name) const {
        return static_cast<int>(std::count_if(VedidEdadedovAnalytics::Events.begin(), VedidEdadedovAnalytics::Events.end(),
                                              [&](const auto& e) { return e.name == name; }));
    }

    int Sounds(const std::string& name) const { return static_cast<int>(std::count(sounds.begin(), sounds.end(), name)); }
    int SpecialsOnBoard() const {
        int count = 0;
        for (int x = BoardGeometry::BlockXStart; x <= BoardGeometry::BlockXEnd; ++x)
            for (int y = BoardGeometry::BlockYStart; y <= BoardGeometry::BlockYEnd; ++y) {
                const GameBlock* piece = logic->gameArea->m_blocks[x][y];
                if (piece != nullptr && piece->Element() >= GameElements::LineHorizontal && piece->Element() <= GameElements::FlyBomb) ++count;
            }
        return count;
    }

    std::vector<std::string> sounds;
    EditorLogCapture m_capture;
    std::unique_ptr<VedidEdadedovAnalytics> events;
    std::unique_ptr<GameLogic> logic;
    std::vector<F> trace;
};

}  // namespace tovanest::testing
