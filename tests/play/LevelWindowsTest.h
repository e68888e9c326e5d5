#pragma once

// The level's windows over a running level: the first sample level loaded and set up as the level
// state does, the game's window templates, a store of its own, settings of its own (`settings`),
// the hearts on a countdown service of their own, the ad facade (no placement ready until a test
// names one), a player with 1000 diamonds at stage 1 and a campaign of 200 stages. Frames run at
// 60 per second: the engine (with the window manager), the clocks, the flights and the level.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ads_analytics/AdsAdapter.h"
#include "ads_analytics/QuilloraPlugin.h"
#include "ads_analytics/VedidEdadedovAnalytics.h"
#include "board/BoardGeometry.h"
#include "board/GameArea.h"
#include "play/GameLogic.h"
#include "board/MatchConfig.h"
#include "framework/util/CountDownManager.h"
#include "framework/services/GameAudioManager.h"
#include "framework/util/Timer.h"
#include "home/GameAnswers.h"
#include "home/app/TovanestSettingData.h"
#include "home/app/TovanesteApp.h"
#include "level/LevelFileCheck.h"
#include "board/stage/StageData.h"
#include "framework/data/ModuleSwitch.h"
#include "platform/anim/Animation.h"
#include "play/UIStage.h"
#include "player/GlobalVars.h"
#include "player/HeartManager.h"
#include "player/LocalUser.h"
#include "tests/framework/RecordingAudio.h"
#include "tests/level/StageFiles.h"
#include "tests/support/AdsForTests.h"
#include "tests/support/ClockReset.h"
#include "tests/ui/WindowTestSupport.h"
#include "ui/animation/AgileDBRuntime.h"
#include "ui/animation/AgileManager.h"

namespace tovanest::testing {

class LevelWindowsTest : public WindowWorld {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    LevelWindowsTest() {
        GameAnswers::Fill();                  // as the game's start-up fills them in
        platform::Animation::registerType();  // the windows' clips
        AgileDBRuntime::Clear();
        testsupport::ResetClocks();
        MatchConfig::ResetInstance();
        TovanesteApp::SettingData = platform::Ref<TovanestSettingData>(settings);
        VedidEdadedovAnalytics::Reset();
        events = std::make_unique<VedidEdadedovAnalytics>();
        QuilloraPlugin::RuntimeInit();
        QuilloraPlugin::InitAdsAdapter();
        GameAudioManager::Init(std::make_unique<RecordingAudio>(sounds));
        HeartManager::Reset();
        countDowns.Load();
        HeartManager::LoadHeart();
        GlobalVars::CurrentStageToRoomConfig = {200, 6};
        LocalUser& user = LocalUser::Current();
        user.FinishAllStage = false;
        user.Money = 1000;
        user.AvailabeStage = 1;
        user.SetBefore100HappenedPurchase(false);
        GameLogic::StoreSameStageFailCount(0);
        UIStage::PopStageInfoCount = 0;
        std::string error;
        GlobalVars::CurStageData = LevelFileCheck::ReadLevel(ReadText(kStageDir / "Stage1_1.txt"), &error);
        EXPECT_NE(GlobalVars::CurStageData, nullptr) << error;
        if (GlobalVars::CurStageData == nullptr) return;
        GlobalVars::CurStageData->CheckDataUpGrade();
        GlobalVars::CurStageNum = 1;
    }
    ~LevelWindowsTest() override {
        GlobalVars::InitAds = false;
        if (logic) logic->UnloadGame();
        logic.reset();
        events.reset();
        VedidEdadedovAnalytics::Reset();
        QuilloraPlugin::Reset();
        GameAudioManager::Init(nullptr);
        HeartManager::Reset();
        TovanesteApp::SettingData.reset();
        GlobalVars::CurStageData.reset();
        GlobalVars::CurrentStageToRoomConfig = {};
        GlobalVars::CurStageNum = 1;
        GameLogic::StartStageItemList.clear();
        GameLogic::UseAdsItem = false;
        BoardGeometry::ResetUsedRect();
        GameLogic::BlockAreaWidth = GameLogic::BlockCountX;
        GameLogic::BlockAreaHeight = GameLogic::BlockCountY;
        MatchConfig::ResetInstance();
        testsupport::ResetClocks();
    }

    // Sets the level's board up and starts it, past its start booking.
    void StartLevel() {
        if (!logic) logic = std::make_unique<GameLogic>();
        ASSERT_TRUE(logic->Init(-1));
        logic->PlayStartEffect();
        Frame();
    }
    void Frame() {
        Step(1, kFrame);
        Timer::AdvanceClocks(kFrame);
        Timer::Update();
        AgileManager::Update();
        if (logic) logic->Update();
    }
    void RunFor(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5f); ++i) Frame();
    }
    template <class T>
    bool Shown() const {
        const T* window = manager->Get<T>(UIWindowManager::GetWindowName<T>());
        return window != nullptr && window->Activite();
    }
    QLPlugin::ApplovinAdapter& Ads() { return static_cast<QLPlugin::ApplovinAdapter&>(*QuilloraPlugin::Ads()); }
    // Only these placements show their ads (see testsupport::ReadyAds); the game data brings the
    // ads switch.
    void ReadyAds(const std::vector<std::string>& placements) {
        if (ModuleSwitch::Instance() == nullptr) {
            TovanestSettingData::registerType();
            EXPECT_TRUE(Load("datas/gamedatas"));
        }
        testsupport::ReadyAds(placements);
    }

    TovanestSettingData settings;
    CountDownManager countDowns;
    std::vector<std::string> sounds;
    std::unique_ptr<VedidEdadedovAnalytics> events;
    std::unique_ptr<GameLogic> logic;
};

}  // namespace tovanest::testing
