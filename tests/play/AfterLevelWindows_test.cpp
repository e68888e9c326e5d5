// The windows at the end of a level on the first sample level and the game's own templates: the
// win screen (its rewarded-ad placement, buttons, timing game and the way home), the give-up
// question with its notices, and the developer auto-run that ends a level without a touch.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "ads_analytics/AdsAdapter.h"
#include "ads_analytics/QuilloraPlugin.h"
#include "board/GameElements.h"
#include "play/GameLogic.h"
#include "events/BattlePassManager.h"
#include "events/CollectElementManager.h"
#include "events/SettingSailManager.h"
#include "framework/services/CloudFlag.h"
#include "framework/data/DB.h"
#include "framework/data/LocalizationManager.h"
#include "home/app/TovanestSettingData.h"
#include "home/app/TovanesteApp.h"
#include "home/DebugSwitch.h"
#include "platform/anim/Animation.h"
#include "platform/ui/RichLabel.h"
#include "platform/ui/UiImage.h"
#include "play/AddStepDrawSetting.h"
#include "play/AnimationSpeed.h"
#include "play/UIAddStepDraw.h"
#include "play/UIGameWin.h"
#include "play/UIGiveUp.h"
#include "play/UILevelPassEffectNew.h"
#include "play/UIQuickEnd.h"
#include "player/LocalUser.h"
#include "shop/PurchaseManager.h"
#include "shop/SubscribeManager.h"
#include "tests/play/LevelFlowWorld.h"
#include "ui/effects/NumberEffect.h"
#include "framework/data/ModuleSwitch.h"
#include "tests/player/PlayerTestSupport.h"
#include "tests/support/AdsForTests.h"

namespace tovanest {
namespace {

using testing::F;
using testing::kFrame;
using Difficulty = StageData::StageDifficuty;

class AfterLevel : public testing::LevelFlowWorld {
protected:
    AfterLevel() {
        platform::Animation::registerType();  // the wheel turns by a clip
        AnimationSpeed::registerType();  // the template's speed curve
        auto scripted = std::make_unique<ScriptedFlags>();
        flags = scripted.get();
        CloudFlag::SetInstance(std::move(scripted));
        QuilloraPlugin::InitAdsAdapter();
        settings.gameWinLittleGameConfig = GameWinLittleGameConfig{{1.5f, 2.0f, 3.0f}, {2, 3, 4}, {2, 3, 4}, {3, 4, 5}, {3, 4, 5}, {4, 5, 6}};
        TovanesteApp::SettingData = platform::Ref<TovanestSettingData>(settings);
        LocalizationManager::SetCurLanguage(GameLanguage::English);
        EXPECT_TRUE(Load("language/lang_en"));
        LocalizationManager::Load();
        PurchaseManager::TotalPurchase = 0;
        // The window's counters run in the frame, as in the game's loop.
        NumberEffect::Reset();
        m_numbers = host.runtime().registerPhaseHook(platform::Phase::Update, [] { NumberEffect::OnUpdate(); });
    }
    ~AfterLevel() override {
        GlobalVars::InitAds = false;
        host.runtime().unregisterPhaseHook(m_numbers);
        NumberEffect::Reset();
        TovanesteApp::SettingData.reset();
        CloudFlag::SetInstance(nullptr);
        DebugSwitch::Instance.reset();
        PurchaseManager::TotalPurchase = 0;
    }

    // Only these placements show their ads (see testsupport::ReadyAds); the game data brings the
    // ads switch.
    void ReadyAds(const std::vector<std::string>& placements) {
        if (ModuleSwitch::Instance() == nullptr) {
            TovanestSettingData::registerType();
            EXPECT_TRUE(Load("datas/gamedatas"));
        }
        testsupport::ReadyAds(placements);
    }
    // The level won with the auto-pass switch and its bonus skipped: the win screen is up.
    UIGameWin* Win() {
        DebugSwitch::AutoPass = true;
        logic->PlayStartEffect();
        DebugSwitch::AutoPass = false;
        for (int i = 0; i < 600 && logic->GetGameFlow() != F::EGameState_EndStepRewarding; ++i) Frame();
        logic->QuickEnd();
        RunFor(0.5f);
        UIGameWin* window = manager->Get<UIGameWin>();
        EXPECT_TRUE(Active(window));
        return window;
    }
    std::string Text(UIWindow& window, std::string_view name) {
        const auto* label = window.GetChildComponent<platform::RichLabel>(name);
        return label ? label->text() : "<none>";
    }
    bool Shown(UIWindow& window, std::string_view name) {
        platform::Transform* part = UIWindow::Find(name, window.transform.get());
        return part != nullptr && part->gameObject().activeSelf();
    }

    TovanestSettingData settings;
    ScriptedFlags* flags = nullptr;
    platform::Runtime::HookId m_numbers = 0;
};

// The rewarded-ad placement of a win is "GameWinNew" + (difficulty + 1) for the game group of the
// A/B setting and "GameWin" otherwise; the game group with an ad ready gets the timing game, the
// others the fixed factor, and without an ad only "NoAdsBtn" shows.
TEST_F(AfterLevel, TheWinScreensAdPlacementAndButtonsFollowTheABSettingAndTheAd) {
    ASSERT_NE(logic, nullptr);
    SubscribeManager subscription;
    const struct {
        const char* name;
        int abFlag;
        Difficulty difficulty;
        bool adReady;
        bool subscribed;
        bool timeReward;
        const char* placement;
        std::vector<std::string> shown;
    } cases[] = {
        {"game group, normal", 1, Difficulty::Normal, true, false, false, "GameWinNew1", {"LittleGamePart", "NewDoubleBtn", "ContinueBtn"}},
        {"game group, hard", 1, Difficulty::Hard, true, false, false, "GameWinNew2", {"LittleGamePart", "NewDoubleBtn", "ContinueBtn"}},
        {"game group, super hard", 1, Difficulty::SuperHard, true, false, false, "GameWinNew3",
         {"LittleGamePart", "NewDoubleBtn", "ContinueBtn"}},
        {"other group", 0, Difficulty::Hard, true, false, false, "GameWin", {"DoubleBtn", "ContinueBtn"}},
        {"other group, subscriber", 0, Difficulty::Normal, true, true, false, "GameWin", {"TribleBtn", "ContinueBtn"}},
        {"no ad ready", 1, Difficulty::Normal, false, false, false, "GameWinNew1", {"NoAdsBtn"}},
        {"a level against the clock", 0, Difficulty::Normal, true, false, true, "GameWin", {"NoAdsBtn"}},
    };
    const std::vector<std::string> buttons = {"LittleGamePart", "NewDoubleBtn", "DoubleBtn", "TribleBtn", "ContinueBtn", "NoAdsBtn"};
    UIGameWin* window = Win();
    ASSERT_NE(window, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        manager->ClosePop();
        Step(2, 0.5f);
        flags->ints["GameWinABTest"] = c.abFlag;
        GlobalVars::CurStageData->Difficuty = c.difficulty;
        subscription.isSubscribed = c.subscribed;
        logic->gameArea->StageType = c.timeReward ? StageData::StageType::TimeReward : StageData::StageType::Normal;
        ReadyAds(c.adReady ? std::vector<std::string>{UIGameWin::RewardAdsPlacement(c.abFlag == 1, c.difficulty)}
                                          : std::vector<std::string>{});
        manager->Pop(window);
        Step(2, 0.5f);
        EXPECT_EQ(window->m_curRewardAds, c.placement);
        std::vector<std::string> shown;
        for (const std::string& b : buttons) {
            if (Shown(*window, b)) shown.push_back(b);
        }
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(Text(*window, "LevelText"), "Level 1") << "the level just won";
        const int booked = c.timeReward ? logic->GetStageRewardCoin() : logic->GetFinishRewardCoin();
        EXPECT_EQ(Text(*window, "DiamondCount"), std::to_string(booked));
    }
}

// The fixed factor: the ad adds the booked diamonds once more (twice for a subscriber) on top of
// those already paid, and the window goes a second after the count.
TEST_F(AfterLevel, TheFixedFactorAddsTheBookedDiamondsOnceMoreOrTwiceForASubscriber) {
    ASSERT_NE(logic, nullptr);
    flags->ints["GameWinABTest"] = 0;
    ReadyAds({"GameWin"});
    SubscribeManager subscription;
    UIGameWin* window = Win();
    ASSERT_NE(window, nullptr);
    const int booked = logic->GetFinishRewardCoin();
    const struct {
        const char* name;
        bool subscribed;
        const char* button;
        int added;
    } cases[] = {{"double", false, "DoubleBtn", 2 * booked}, {"triple for a subscriber", true, "TribleBtn", 3 * booked}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (Active(window)) manager->ClosePop();
        Step(2, 0.5f);
        subscription.isSubscribed = c.subscribed;
        manager->Pop(window);
        Step(2, 0.5f);
        const int money = LocalUser::Current().Money;
        Click(*window, c.button);
        EXPECT_EQ(LocalUser::Current().Money, money + c.added);
        EXPECT_TRUE(Shown(*window, "DiamondGreen"));
        RunFor(0.5f);
        EXPECT_TRUE(Active(window)) << "the count runs";
        RunFor(2.0f);
        EXPECT_FALSE(Active(window));
    }
}

// The timing game's factors: zones 1 to 5 read elements 0, 1, 2, 1, 0 of the difficulty's array;
// the remote flag replaces the arrays only when it reads.
TEST_F(AfterLevel, TheTimingGamesFactorsComeFromTheSettingsOrTheRemoteFlag) {
    GameWinLittleGameConfig config = *settings.gameWinLittleGameConfig;
    const float zones[] = {config.GetConfig(Difficulty::Hard, 1, true), config.GetConfig(Difficulty::Hard, 2, true),
                           config.GetConfig(Difficulty::Hard, 3, true), config.GetConfig(Difficulty::Hard, 4, true),
                           config.GetConfig(Difficulty::Hard, 5, true)};
    EXPECT_EQ(std::vector<float>(std::begin(zones), std::end(zones)), (std::vector<float>{3, 4, 5, 4, 3}));
    EXPECT_FLOAT_EQ(config.GetConfig(static_cast<Difficulty>(7), 3, false), 1.0f) << "an unknown difficulty";
    flags->strings["UIGameWinGameConfig"] = "{not json";
    config.TryGetRemoteConfig();
    EXPECT_EQ(config, *settings.gameWinLittleGameConfig);
    EXPECT_TRUE(platform::Log::contains(platform::LogLevel::Error, "UIGameWinGameConfig does not read"));
    flags->strings["UIGameWinGameConfig"] = R"({"normalConfig":[1,1.5,2.5]})";
    config.TryGetRemoteConfig();
    EXPECT_FLOAT_EQ(config.GetConfig(Difficulty::Normal, 3, false), 2.5f);
    EXPECT_FLOAT_EQ(config.GetConfig(Difficulty::Hard, 3, false), 0.0f) << "the arrays the flag leaves out are zeros";
}

// The timing game: the line's x picks the zone (1 outside -240..240, 2 between the borders, 3
// inside -84..84), "Txt" shows the booked diamonds times the zone's factor rounded up, and the ad
// adds that many diamonds on top of the booked ones, then the window goes.
TEST_F(AfterLevel, TheTimingGamesZoneFollowsTheLineAndItsAdPaysTheZonesFactor) {
    ASSERT_NE(logic, nullptr);
    flags->ints["GameWinABTest"] = 1;
    ReadyAds({"GameWinNew1"});
    UIGameWin* window = Win();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->m_playingGame);
    const int booked = logic->GetFinishRewardCoin();
    ASSERT_GT(booked, 0);
    EXPECT_EQ(Text(*window, "PText1"), "x1.5");
    EXPECT_EQ(Text(*window, "PText3"), "x3");
    const struct {
        float x;
        int zone;
        float factor;
    } cases[] = {{-300, 1, 1.5f}, {-240, 2, 2}, {-85, 2, 2}, {-84, 3, 3}, {83.9f, 3, 3}, {84, 2, 2}, {239, 2, 2}, {240, 1, 1.5f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        window->m_line->setAnchoredPosition({c.x, 0.0f});
        Frame();
        EXPECT_EQ(window->m_curLevel, c.zone);
        EXPECT_EQ(UIGameWin::GetZoneLevel(c.x), c.zone);
        EXPECT_EQ(Text(*window, "Txt"), std::to_string(static_cast<int>(std::ceil(c.factor * booked))));
    }
    const int money = LocalUser::Current().Money;
    const int adsToday = LocalUser::Current().AdsCountToday();
    Click(*window, "NewDoubleBtn");
    EXPECT_FALSE(window->m_playingGame) << "the line stops";
    EXPECT_EQ(LocalUser::Current().Money, money + static_cast<int>(std::ceil(1.5f * booked)));
    EXPECT_EQ(LocalUser::Current().AdsCountToday(), adsToday + 1);
    EXPECT_EQ(testsupport::CompletedAds(), std::vector<std::string>{"GameWinNew1"});
    RunFor(1.5f);
    EXPECT_FALSE(Active(window)) << "continued after the count";
}

// "ContinueBtn" goes home and then tries the interstitials in order, only for players who never
// paid and while the level number is at least the count of rewarded videos watched.
TEST_F(AfterLevel, ContinueTriesTheInterstitialsOnlyForPlayersWhoNeverPaid) {
    ASSERT_NE(logic, nullptr);
    flags->ints["GameWinABTest"] = 0;
    const struct {
        const char* name;
        double paid;
        int videosWatched;
        std::vector<std::string> ready;
        std::vector<std::string> shown;
    } cases[] = {
        {"first ready one", 0, 0, {"GameWin", "GameWinInsert2", "GameWinInsert3"}, {"GameWinInsert2"}},
        {"none ready", 0, 0, {"GameWin"}, {}},
        {"a buyer", 1.99, 0, {"GameWin", "GameWinInsert1"}, {}},
        {"more videos than levels", 0, 15, {"GameWin", "GameWinInsert1"}, {}},
    };
    UIGameWin* window = Win();
    ASSERT_NE(window, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (Active(window)) manager->ClosePop();
        Step(2, 0.5f);
        PurchaseManager::TotalPurchase = c.paid;
        DB::SetInt("ADS_V_COUNT", c.videosWatched);
        ReadyAds(c.ready);
        VedidEdadedovAnalytics::Events.clear();
        manager->Pop(window);
        Step(2, 0.5f);
        Click(*window, "ContinueBtn");
        EXPECT_EQ(testsupport::CompletedAds(), c.shown);
        Step(2, 0.5f);
        EXPECT_FALSE(Active(window));
    }
}

// A developer auto-run has nobody to tap: with AutoTest the quick-end window skips the bonus as
// soon as it shows and the win screen continues by itself once shown.
TEST_F(AfterLevel, WithAutoTestTheLevelEndsAndTheWinScreenGoesWithoutATouch) {
    ASSERT_NE(logic, nullptr);
    platform::SceneObject& dev = host.runtime().scene().createObject("Dev");
    dev.addComponent<DebugSwitch>().AutoTest = true;
    Step(1, kFrame);
    ASSERT_NE(DebugSwitch::Instance.get(), nullptr);
    DebugSwitch::AutoPass = true;
    logic->PlayStartEffect();
    DebugSwitch::AutoPass = false;
    bool winShown = false;
    for (int i = 0; i < 1200 && logic->GetGameFlow() != F::EGameState_WaittingUserAction; ++i) Frame();
    ASSERT_EQ(logic->GetGameFlow(), F::EGameState_WaittingUserAction);
    EXPECT_TRUE(logic->m_quickEnd) << "the bonus was skipped";
    EXPECT_EQ(GlobalVars::CurStageNum, 2);
    winShown = manager->Get<UIGameWin>()->ShowCount > 0;
    RunFor(0.5f);
    EXPECT_TRUE(winShown);
    EXPECT_FALSE(Active(manager->Get<UIGameWin>())) << "it went on by itself";
}

// Giving up with the battle pass and the collection event at stake: the life notice, then one
// notice per confirm in the order battle pass, collection, then the level is given up by the
// player; a cancel returns to play and the next opening starts with the life again.
TEST_F(AfterLevel, GivingUpShowsWhatIsAtStakeOneNoticeAtATimeThenGivesTheLevelUp) {
    ASSERT_NE(logic, nullptr);
    BattlePassManager pass;
    pass.m_isActive = true;
    pass.ExpConfigs.expConfigs = {{0, {{30, 120}}}};
    pass.CurrentData.level = 3;
    pass.CurrentData.exp = 119;  // one win's experience short of the next level
    pass.Config.emplace();
    pass.Config->freeRewards.resize(3);
    pass.Config->freeRewards[2].commonReward = {CommonReward{ResType::Money, GameItem::ItemPreGame_Rainbow, 30, 0}};
    std::unique_ptr<CollectElementManager> owned;
    if (CollectElementManager::instance == nullptr) owned = std::make_unique<CollectElementManager>();
    CollectElementManager& collect = *CollectElementManager::instance;
    collect.m_isActive = true;
    collect.m_element = GameElements::FlyBomb;
    Frame();
    collect.m_cacheCount = 4;

    UIGiveUp* window = manager->Get<UIGiveUp>();
    auto panels = [&] {
        std::vector<std::string> shown;
        for (const char* p : {"HeartBoard", "BattlePassBoard", "CollectElementAndSettingSailBoard"}) {
            if (Shown(*window, p)) shown.push_back(p);
        }
        return shown;
    };
    auto confirm = [&] {
        Click(*window, "ImageBG/ButtonSure");
        RunFor(0.4f);
    };
    manager->Pop(window);
    RunFor(0.4f);
    EXPECT_EQ(panels(), std::vector<std::string>{"HeartBoard"});
    EXPECT_TRUE(logic->HasPopUI) << "the level holds back";
    confirm();
    EXPECT_EQ(panels(), std::vector<std::string>{"BattlePassBoard"});
    EXPECT_EQ(Text(*window, "ProgressText"), "120/120");
    EXPECT_EQ(Text(*window, "RewardCount"), "x30");
    Click(*window, "ImageBG/ButtonClose");
    RunFor(0.5f);
    EXPECT_FALSE(Active(window));
    EXPECT_FALSE(logic->HasPopUI);
    EXPECT_EQ(logic->GetGameFlow(), F::EGameState_Playing) << "play goes on";

    manager->Pop(window);
    RunFor(0.4f);
    EXPECT_EQ(panels(), std::vector<std::string>{"HeartBoard"}) << "starts over with the life";
    confirm();
    confirm();
    EXPECT_EQ(panels(), std::vector<std::string>{"CollectElementAndSettingSailBoard"});
    EXPECT_FALSE(Shown(*window, "SettingSailIcon"));
    EXPECT_TRUE(Shown(*window, "ElementIcon"));
    EXPECT_EQ(Text(*window, "IconCount"), "4");
    EXPECT_EQ(Text(*window, "MergeTip"), LocalizationManager::GetLocalizationStr("UIGiveUp_QuitTip_CollectElement_Flybomb"));
    EXPECT_EQ(logic->GetFailReason(), TGameFailReason::None);
    confirm();
    EXPECT_EQ(logic->GetFailReason(), TGameFailReason::QuitBySelf);
    EXPECT_EQ(logic->GetGameFlow(), F::EGameState_WaittingUserAction);
    EXPECT_EQ(Sounds("sound_gamefaild"), 1);
    EXPECT_EQ(DB::GetInt("SameStageFailCount", 0), 1) << "booked as a loss";
}

// The win-streak board: hidden while the event is off; a step just won shows the step before and
// fills to the new one over 0.7 s once the window has shown, then the streak has no win to play.
TEST_F(AfterLevel, TheWinStreakBarFillsToTheStepJustWon) {
    ASSERT_NE(logic, nullptr);
    SettingSailManager sail;
    UIGameWin* window = Win();
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(Shown(*window, "SettingSailBoard")) << "the event is off";
    manager->ClosePop();
    Step(2, 0.5f);
    sail.m_isActive = true;
    sail.TmpProgress = 2;
    sail.needPlayWinEffect = true;
    manager->Pop(window);
    Frame();
    EXPECT_EQ(Text(*window, "ProgressText"), "1/3");
    EXPECT_NEAR(window->settingSailProgress->fillAmount(), 1.0f / 3.0f, 1e-4f);
    RunFor(0.5f);
    const float midway = window->settingSailProgress->fillAmount();
    EXPECT_GT(midway, 1.0f / 3.0f);
    EXPECT_LT(midway, 2.0f / 3.0f);
    EXPECT_EQ(Text(*window, "ProgressText"), "2/3");
    RunFor(0.5f);
    EXPECT_NEAR(window->settingSailProgress->fillAmount(), 2.0f / 3.0f, 1e-4f);
    EXPECT_FALSE(sail.needPlayWinEffect);
    EXPECT_TRUE(Shown(*window, "Light"));
}

// The level-pass banner shows the effect of the level's difficulty; an edition other than the
// first (here: none set) uses the second set for Hard and the first for SuperHard.
TEST_F(AfterLevel, TheLevelPassBannerShowsItsDifficultysEffect) {
    ASSERT_NE(logic, nullptr);
    const struct {
        Difficulty difficulty;
        const char* effect;
    } cases[] = {{Difficulty::Normal, "UIEffect_LevelPassNew"},
                 {Difficulty::Hard, "UIEffect_LevelPassNew_2"},
                 {Difficulty::SuperHard, "UIEffect_LevelPassNew_1"}};
    UILevelPassEffectNew* banner = manager->Get<UILevelPassEffectNew>();
    ASSERT_NE(banner, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.effect);
        GlobalVars::CurStageData->Difficuty = c.difficulty;
        manager->Pop(banner);
        Step(2, 0.5f);
        std::vector<std::string> shown;
        for (const char* e : {"UIEffect_LevelPassNew", "UIEffect_LevelPassNew_1", "UIEffect_LevelPassNew_2"}) {
            if (Shown(*banner, e)) shown.push_back(e);
        }
        EXPECT_EQ(shown, std::vector<std::string>{c.effect});
        manager->ClosePop();
        Step(2, 0.5f);
    }
    EXPECT_EQ(Sounds("sound_levelpass"), 3);
}

// A prize of the step wheel with moves puts the level back into play with its boosters queued,
// and is not counted as a bought continue.
TEST_F(AfterLevel, AWheelPrizeWithMovesResumesTheLevelWithItsBoosters) {
    ASSERT_NE(logic, nullptr);
    Frame();
    logic->gameArea->LeftSteps(0);
    RunFor(0.7f);
    ASSERT_EQ(logic->GetGameFlow(), F::EGameState_WaittingUserAction);
    manager->ClosePop();
    const int continues = logic->m_addStepTimes;
    UIAddStepDraw::GetAddStepDrawReward(*logic, {CommonReward{ResType::Step, GameItem::ItemPreGame_Rainbow, 5, 0},
                                                  CommonReward{ResType::Item, GameItem::ItemPreGame_Bomb, 2, 0},
                                                  CommonReward{ResType::Money, GameItem::ItemPreGame_Rainbow, 50, 0}});
    EXPECT_EQ(logic->GetGameFlow(), F::EGameState_Playing);
    EXPECT_EQ(logic->gameArea->LeftSteps(), 5);
    EXPECT_EQ(logic->m_addStepTimes, continues);
    ASSERT_EQ(logic->m_prePlayingItem.size(), 2u);
    EXPECT_EQ(logic->m_prePlayingItem[1].item, GameItem::ItemPreGame_Bomb);
    EXPECT_EQ(logic->m_prePlayingItem[1].type, PrePlayingItems::Type::AddStep);
}

// The wheel landing on a prize with moves closes and, once it has hidden, resumes the level: no
// reveal, and the count of spins stays for the next one.
TEST_F(AfterLevel, TheWheelsMovesPrizeResumesTheLevelOnceTheWheelHasClosed) {
    ASSERT_NE(logic, nullptr);
    AddStepDrawSetting tables;
    for (int i = 0; i < 8; ++i) tables.m_configs.push_back({1, {CommonReward{ResType::Money, GameItem::ItemPreGame_Rainbow, 5, 0}}});
    tables.m_configs[7].rewards = {CommonReward{ResType::Step, GameItem::ItemPreGame_Rainbow, 5, 0},
                                   CommonReward{ResType::Item, GameItem::ItemPreGame_Bomb, 1, 0}};
    tables.m_adsConfigs = tables.m_configs;
    settings.addStepDrawConfig = tables;
    AddStepDrawSetting::Reset();
    Frame();
    logic->gameArea->LeftSteps(0);
    RunFor(0.7f);
    ASSERT_EQ(logic->GetGameFlow(), F::EGameState_WaittingUserAction);
    DB::SetInt(UIAddStepDraw::kCountKey, 3);
    UIAddStepDraw* wheel = manager->Get<UIAddStepDraw>();
    ASSERT_NE(wheel, nullptr);
    wheel->adsMode = false;
    wheel->Draw = [](int) { return 7; };
    manager->Pop(wheel);
    Step(2, 0.25f);
    ASSERT_TRUE(wheel->animSpeed != nullptr && wheel->animSpeed->IsPlaying());
    EXPECT_FLOAT_EQ(UIAddStepDraw::TurnAngle(wheel->angleIndex), 405.0f);
    for (int i = 0; i < 400 && logic->GetGameFlow() != F::EGameState_Playing; ++i) Step(1, 0.25f);
    EXPECT_EQ(logic->GetGameFlow(), F::EGameState_Playing);
    EXPECT_FALSE(Active(wheel));
    EXPECT_EQ(logic->gameArea->LeftSteps(), 5);
    ASSERT_EQ(logic->m_prePlayingItem.size(), 1u);
    EXPECT_EQ(DB::GetInt(UIAddStepDraw::kCountKey, 0), 3);
    EXPECT_EQ(manager->CurrentPop(), nullptr) << "no reveal";
    AddStepDrawSetting::Reset();
}

}  // namespace
}  // namespace tovanest
