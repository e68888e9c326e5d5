// The pre-level screen over the first sample level: the retry ad that replaces the start after a
// loss, with its placement by the losses and its reward layout; the booster slots and the list of
// chosen boosters; the start that takes a heart (in place for a retry), or the lives window when
// none is left; and the booster purchase a slot opens for a booster the player lacks.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/GameArea.h"
#include "play/GameLogic.h"
#include "board/TGameFlow.h"
#include "framework/data/DB.h"
#include "framework/data/LocalizationManager.h"
#include "platform/render/Material.h"
#include "platform/device/Log.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Button.h"
#include "play/BoosterPriceConfig.h"
#include "play/LevelWindow.h"
#include "play/RetryAdsRewardConfig.h"
#include "play/UIBuyItem.h"
#include "play/UIGameTop.h"
#include "play/UIRecommedBooster.h"
#include "play/UIStage.h"
#include "player/GameItem.h"
#include "player/GameUserItemManager.h"
#include "events/SettingSailManager.h"
#include "platform/ui/UiImage.h"
#include "player/HeartManager.h"
#include "player/InfiniteItemManager.h"
#include "board/stage/StageData.h"
#include "player/GlobalVars.h"
#include "platform/ui/RichLabel.h"
#include "player/LocalUser.h"
#include "social/UIGetMoreHeart.h"
#include "shop/UIShop.h"
#include "tests/play/LevelWindowsTest.h"

namespace tovanest {
namespace {

using Item = GameItem;

class UIStageTest : public testing::LevelWindowsTest {
protected:
    UIStageTest() {
        settings.PreGameBoosters = {Item::ItemPreGame_Bomb, Item::ItemPreGame_Line, Item::ItemPreGame_Rainbow};
        settings.PreGameBoosterLevel = {0, 0, 99};
        RetryAdsRewardConfig retry;
        retry.config = {{1, 0, {Item::ItemPreGame_Bomb}},
                        {2, 5, {Item::ItemPreGame_Bomb, Item::ItemPreGame_Line}},
                        {3, 5, {Item::ItemPreGame_Bomb, Item::ItemPreGame_Line, Item::ItemPreGame_Rainbow, Item::ItemPreGame_Bomb}}};
        settings.retryAdsRewardConfig = retry;
        for (int slot = 0; slot < UIStage::kSlots; ++slot) UIStage::SetRecommedBooster(slot, false);
    }
    UIStage* Open(bool retry) {
        UIStage::PopStageInfo(retry);
        RunFor(0.5f);
        return Shown<UIStage>() ? manager->Get<UIStage>() : nullptr;
    }
    float Width(UIStage& stage, std::string_view icon) {
        platform::Transform* layout = &stage.adsContains[2]->transform();
        platform::Transform* found = UIWindow::Find(icon, layout);
        return found != nullptr ? found->sizeDelta().x : -1.0f;
    }
    GameUserItemManager items;
};

TEST(UIStageAdsPlacement, FollowsTheLossesUpToEight) {
    const std::vector<std::string> expected = {"ItemHelp1", "ItemHelp2", "ItemHelp3", "ItemHelp4", "ItemHelp5",
                                               "ItemHelp6", "ItemHelp7", "ItemHelp8", "ItemHelp8", "ItemHelp8"};
    for (int losses = 1; losses <= 10; ++losses) EXPECT_EQ(UIStage::AdsPlacement(losses), expected[static_cast<std::size_t>(losses - 1)]);
}

// No loss yet: the plain start. After losses, the retry ad shows when its placement is ready, with
// the reward of that many losses: two items and 5 moves take the third layout, the moves last.
TEST_F(UIStageTest, TheRetryAdReplacesTheStartAfterALoss) {
    struct Case {
        const char* name;
        int losses;
        std::vector<std::string> ready;
        int layout;
        bool firstTime;
    };
    const Case cases[] = {
        {"first attempt", 0, {"ItemHelp1"}, 0, true},
        {"one loss, no ad ready", 1, {}, 0, false},
        {"one loss", 1, {"ItemHelp1"}, 1, false},
        {"two losses: two items and five moves", 2, {"ItemHelp2"}, 3, false},
        {"eight losses: the last reward, four icons of five", 8, {"ItemHelp8"}, 4, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameLogic::StoreSameStageFailCount(c.losses);
        ReadyAds(c.ready);
        platform::Log::clear();
        UIStage* stage = Open(false);
        ASSERT_NE(stage, nullptr);
        EXPECT_EQ(stage->ShownAdsLayout(), c.layout);
        EXPECT_EQ(stage->startBtn->gameObject().activeSelf(), c.layout == 0);
        EXPECT_EQ(stage->adsBtn->gameObject().activeSelf(), c.layout != 0);
        EXPECT_EQ(GameLogic::FirstTimeStage, c.firstTime);
        EXPECT_EQ(GameLogic::HasRetryAds, c.layout != 0);
        if (c.layout == 3) {
            EXPECT_FLOAT_EQ(Width(*stage, "AdsItemImg1"), 124.8f);
            EXPECT_FLOAT_EQ(Width(*stage, "AdsItemImg2"), 124.8f);
            EXPECT_FLOAT_EQ(Width(*stage, "AdsItemImg3"), 92.4f) << "the moves icon comes last";
        }
        EXPECT_EQ(platform::Log::contains(platform::LogLevel::Error, "过多的重试广告奖励"), c.layout == 4);
        manager->ClosePop();
        RunFor(0.5f);
    }
}

// A reward bigger than the last loss's shows the old one fading out under it, once per loss count
// while the window lives; a reward equal to the last one (items, their order and moves) does not.
TEST_F(UIStageTest, ABiggerRetryRewardFadesInOverTheLastOncePerLossCount) {
    RetryAdsRewardConfig retry = *settings.retryAdsRewardConfig;
    retry.config.push_back({4, 5, retry.config[2].items});  // the same as after three losses
    settings.retryAdsRewardConfig = retry;
    auto fading = [](UIStage& stage) {
        int shown = 0;
        for (int n = 0; n < UIStage::kAdsLayouts; ++n) {
            if (stage.adsContainsForFade[static_cast<std::size_t>(n)]->activeSelf()) shown = n + 1;
        }
        return shown;
    };
    struct Case {
        const char* name;
        int losses;
        int fade;  // the layout of the fading reward, 0 for none
    };
    const Case cases[] = {
        {"one loss: nothing before it", 1, 0},
        {"two losses: the one-item reward fades", 2, 1},
        {"two losses again: played already", 2, 0},
        {"three losses: the three-icon reward fades", 3, 3},
        {"four losses: the same reward as three", 4, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameLogic::StoreSameStageFailCount(c.losses);
        ReadyAds({UIStage::AdsPlacement(c.losses)});
        UIStage* stage = Open(false);
        ASSERT_NE(stage, nullptr);
        ASSERT_NE(stage->ShownAdsLayout(), 0);
        EXPECT_EQ(fading(*stage), c.fade);
        EXPECT_EQ(stage->m_playedUpgradeTime, c.losses);
        manager->ClosePop();
        RunFor(0.5f);
    }
}

// The retry ad restarts the level in place with the reward: its items queued for the board, its
// moves granted when the placement starts, one heart taken.
TEST_F(UIStageTest, TheRetryAdRestartsTheLevelWithItsReward) {
    StartLevel();
    GameLogic::StoreSameStageFailCount(2);
    ReadyAds({"ItemHelp2"});
    const int hearts = HeartManager::GetHeartCount();
    UIStage* stage = Open(true);
    ASSERT_NE(stage, nullptr);
    const int moves = logic->gameArea->LeftSteps();
    Click(*stage, "Board/AdsBtn");
    EXPECT_TRUE(GameLogic::HasWatchedRetryAds);
    EXPECT_EQ(HeartManager::GetHeartCount(), hearts - 1);
    const std::vector<PrePlayingItems> queued = {{Item::ItemPreGame_Bomb, PrePlayingItems::Type::PreGameItem, 0},
                                                 {Item::ItemPreGame_Line, PrePlayingItems::Type::PreGameItem, 0}};
    EXPECT_EQ(logic->m_prePlayingItem, queued);
    EXPECT_FALSE(GameLogic::UseAdsItem) << "the reward is taken once";
    for (int i = 0; i < 120 && logic->GetGameFlow() != TGameFlow::EGameState_PrePlaying; ++i) Frame();
    EXPECT_EQ(logic->GetGameFlow(), TGameFlow::EGameState_PrePlaying);
    EXPECT_EQ(logic->gameArea->LeftSteps(), moves + 5) << "the moves come as the items start to land";
    EXPECT_FALSE(Shown<UIStage>());
}

// Slots: an owned booster toggles in and out of the chosen list; a locked slot and a booster the
// player lacks without a pack on sale change nothing; a lacking booster with a pack opens the
// purchase, whose success selects the slot.
TEST_F(UIStageTest, SlotsChooseOwnedBoostersAndSellTheOthers) {
    items.AddItem(Item::ItemPreGame_Bomb, 1, 0, "Test");
    items.AddItem(Item::ItemPreGame_Rainbow, 1, 0, "Test");
    UIStage* stage = Open(false);
    ASSERT_NE(stage, nullptr);
    EXPECT_TRUE(GameLogic::StartStageItemList.empty());
    stage->OnClickSelect(0);
    EXPECT_EQ(GameLogic::StartStageItemList, std::vector<Item>{Item::ItemPreGame_Bomb});
    EXPECT_TRUE(stage->pregameItemObjs[0].m_checkMark->activeSelf());
    stage->OnClickSelect(2);  // locked until stage 99
    EXPECT_EQ(GameLogic::StartStageItemList, std::vector<Item>{Item::ItemPreGame_Bomb});
    stage->OnClickSelect(1);  // no line owned, none on sale
    EXPECT_FALSE(Shown<UIBuyItem>());
    stage->OnClickSelect(0);
    EXPECT_TRUE(GameLogic::StartStageItemList.empty());

    BoosterPriceConfig::BoosterPackage pack;
    pack.price = 300;
    pack.items = {{Item::ItemPreGame_Line, 3}};
    settings.boosterPriceConfig.configList = {pack};
    stage->OnClickSelect(1);
    RunFor(0.5f);
    ASSERT_TRUE(Shown<UIBuyItem>());
    UIBuyItem* buy = manager->Get<UIBuyItem>();
    Click(*buy, "Panel/ButtonBuy");
    RunFor(0.5f);
    EXPECT_FALSE(Shown<UIBuyItem>());
    EXPECT_EQ(LocalUser::Current().Money, 700);
    EXPECT_EQ(items.GetItemCount(Item::ItemPreGame_Line), 3);
    EXPECT_EQ(GameLogic::StartStageItemList, std::vector<Item>{Item::ItemPreGame_Line}) << "the bought booster is chosen";
}

// The start takes a heart; without one the lives window opens over the screen and nothing starts.
// A retry starts the same level again in place.
TEST_F(UIStageTest, StartTakesAHeartOrOpensTheLivesWindow) {
    StartLevel();
    logic->gameArea->LeftSteps(0);
    const int hearts = HeartManager::GetHeartCount();
    ASSERT_GT(hearts, 0);
    UIStage* stage = Open(true);
    ASSERT_NE(stage, nullptr);
    Click(*stage, "Board/StartBtn");
    EXPECT_EQ(HeartManager::GetHeartCount(), hearts - 1);
    EXPECT_GT(logic->gameArea->LeftSteps(), 0) << "the board was set up again";
    RunFor(0.5f);
    EXPECT_FALSE(Shown<UIStage>());

    HeartManager::AddHeart(-HeartManager::GetHeartCount(), "Test", true);
    stage = Open(true);
    ASSERT_NE(stage, nullptr);
    Click(*stage, "Board/StartBtn");
    RunFor(0.5f);
    EXPECT_TRUE(Shown<UIGetMoreHeart>());
    EXPECT_EQ(HeartManager::GetHeartCount(), 0);
    manager->ClosePop();
    RunFor(0.5f);
    EXPECT_TRUE(Shown<UIStage>()) << "the lives window opened over the screen, which comes back";
}

// The rings: a hard level shows its diamonds and the live events' multiplier, doubled while the
// double collect runs; a normal level shows a ring only then. A hard level's plate is taller.
TEST_F(UIStageTest, TheRingShowsWhatAHardLevelPays) {
    struct Case {
        const char* name;
        StageData::StageDifficuty difficulty;
        bool doubled;
        const char* shown;
        const char* diamonds;
        const char* times;
    };
    const Case cases[] = {
        {"normal", StageData::StageDifficuty::Normal, false, nullptr, "", ""},
        {"hard", StageData::StageDifficuty::Hard, false, "RingH", "+100", "x3"},
        {"super hard", StageData::StageDifficuty::SuperHard, false, "RingVH", "+150", "x5"},
        {"hard, double collect", StageData::StageDifficuty::Hard, true, "RingH", "+100", "x6"},
        {"normal, double collect", StageData::StageDifficuty::Normal, true, "RingN", "", "x2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GlobalVars::CurStageData->Difficuty = c.difficulty;
        if (c.doubled) InfiniteItemManager::StartInfiniteItem(Item::Item_CollectDouble, 30, "Test");
        UIStage* stage = Open(false);
        ASSERT_NE(stage, nullptr);
        const platform::Transform* board = UIWindow::Find("BoardBg", stage->transform.get());
        EXPECT_FLOAT_EQ(board->sizeDelta().y, c.difficulty == StageData::StageDifficuty::Normal ? 1245.0f : 1293.0f);
        for (UIStage::RingObj* ring : {&stage->m_ringN, &stage->m_ringH, &stage->m_ringVH}) {
            const bool expected = c.shown != nullptr && ring->transform->name() == c.shown;
            EXPECT_EQ(ring->transform->activeSelf(), expected) << ring->transform->name();
            if (!expected) continue;
            if (*c.diamonds != 0) {
                EXPECT_EQ(ring->diamondCount->text(), c.diamonds);
            }
            EXPECT_EQ(ring->diamond->activeSelf(), *c.diamonds != 0);
            EXPECT_EQ(ring->rewardBonus->text(), c.times);
        }
        manager->ClosePop();
        RunFor(0.5f);
    }
}

// The title takes the language's font in the difficulty's colour (asset names are kept in lower
// case); a language whose bundle is not loaded leaves the labels' font as it was.
TEST_F(UIStageTest, TheTitleFontTakesTheDifficultysColour) {
    LocalizationManager::SetCurLanguage(GameLanguage::English);
    ASSERT_TRUE(Load("language/lang_en"));
    struct Case {
        StageData::StageDifficuty difficulty;
        const char* material;
    };
    for (const Case c : {Case{StageData::StageDifficuty::Normal, "font_normal-blue"}, Case{StageData::StageDifficuty::Hard, "font_normal-red"},
                         Case{StageData::StageDifficuty::SuperHard, "font_normal-purple"}}) {
        SCOPED_TRACE(c.material);
        GlobalVars::CurStageData->Difficuty = c.difficulty;
        UIStage* stage = Open(false);
        ASSERT_NE(stage, nullptr);
        for (platform::RichLabel* label : {stage->levelText.get(), stage->m_settingsailTitle.get()}) {
            ASSERT_NE(label, nullptr);
            ASSERT_NE(label->sharedMaterial(), nullptr);
            EXPECT_EQ(label->sharedMaterial()->name(), c.material) << label->gameObject().name();
        }
        manager->ClosePop();
        RunFor(0.5f);
    }
    LocalizationManager::SetCurLanguage(GameLanguage::German);  // its bundle is not loaded
    GlobalVars::CurStageData->Difficuty = StageData::StageDifficuty::Hard;
    UIStage* stage = Open(false);
    ASSERT_NE(stage, nullptr);
    EXPECT_EQ(stage->levelText->sharedMaterial()->name(), "font_normal-purple") << "the last one stays";
    LocalizationManager::SetCurLanguage(GameLanguage::English);
}

// Leaving a retry for home: "CloseBtn1" hides the top bar and the board at once; "CloseBtn" does so
// in the first edition only (a build without an edition record keeps them); the level stops.
TEST_F(UIStageTest, LeavingARetryHidesTheTopBarAndTheBoard) {
    struct Case {
        const char* button;
        bool hidden;
    };
    for (const Case c : {Case{"CloseBtn1", true}, Case{"CloseBtn", false}}) {
        SCOPED_TRACE(c.button);
        StartLevel();
        // The board's own object (the fixture loads no board templates).
        if (!logic->gameAreaPrefab) logic->gameAreaPrefab = platform::Ref<platform::SceneObject>(&host.runtime().scene().createObject("GameArea"));
        logic->gameAreaPrefab->setActive(true);
        logic->ShowUI({});
        RunFor(0.5f);
        ASSERT_TRUE(Shown<UIGameTop>());
        ASSERT_TRUE(logic->gameAreaPrefab->activeSelf());
        UIStage::PopStageInfo(true);
        RunFor(0.5f);
        UIStage* stage = manager->Get<UIStage>();
        ASSERT_TRUE(Shown<UIStage>());
        platform::Transform* button = UIWindow::Find(c.button, stage->transform.get());
        ASSERT_NE(button, nullptr);
        button->gameObject().getComponent<platform::Button>()->onClick().invoke();
        EXPECT_EQ(logic->GetGameFlow(), TGameFlow::EGameState_UnStart);
        EXPECT_EQ(Shown<UIGameTop>(), !c.hidden);
        EXPECT_EQ(logic->gameAreaPrefab->activeSelf(), !c.hidden);
        RunFor(0.5f);
        EXPECT_FALSE(Shown<UIStage>());
        logic->ClearGame();
    }
}

// While the win streak runs, a first try shows the streak's progress instead of the goals; a retry
// shows the goals with their marks and drains the progress the loss took in 0.7 s.
TEST_F(UIStageTest, TheWinStreakBoardsTakeTheGoalsPlaceOrDrainOnARetry) {
    SettingSailManager streak;
    streak.m_isActive = true;
    streak.TmpProgress = 2;
    UIStage* stage = Open(false);
    ASSERT_NE(stage, nullptr);
    EXPECT_TRUE(stage->settingSailBoard->activeSelf());
    EXPECT_FALSE(stage->collectBoard->activeSelf());
    EXPECT_EQ(stage->settingSailText->text(), "2/3");
    manager->ClosePop();
    RunFor(0.5f);

    StartLevel();
    streak.TmpProgress = 0;
    streak.loseProgress = 3;
    UIStage::PopStageInfo(true);
    Frame();
    stage = manager->Get<UIStage>();
    EXPECT_TRUE(stage->collectBoard->activeSelf());
    EXPECT_FALSE(stage->settingSailBoard->activeSelf());
    ASSERT_TRUE(stage->settingSailBoardBottom->activeSelf());
    EXPECT_EQ(stage->settingSailLvBottom->text(), "3/3");
    for (int i = 0; i < 120 && streak.loseProgress != 0; ++i) Frame();  // until the show is over
    EXPECT_EQ(streak.loseProgress, 0) << "the streak forgets what it lost once shown";
    RunFor(0.35f);
    EXPECT_GT(stage->settingSailProgressBottom->fillAmount(), 0.0f) << "half-way";
    EXPECT_LT(stage->settingSailProgressBottom->fillAmount(), 1.0f);
    RunFor(0.4f);
    EXPECT_FLOAT_EQ(stage->settingSailProgressBottom->fillAmount(), 0.0f);
    EXPECT_EQ(stage->settingSailLvBottom->text(), "0/3");
}

// The recommendation marks every slot; the retry screen then starts with the owned boosters chosen.
TEST_F(UIStageTest, AnAcceptedRecommendationPreselectsOwnedBoosters) {
    items.AddItem(Item::ItemPreGame_Bomb, 1, 0, "Test");
    PopLevelWindow<UIRecommedBooster>();
    RunFor(0.5f);
    ASSERT_TRUE(Shown<UIRecommedBooster>());
    Click(*manager->Get<UIRecommedBooster>(), "Panel/ButtonUse");
    RunFor(0.5f);
    EXPECT_TRUE(Shown<UIStage>());
    EXPECT_TRUE(manager->Get<UIStage>()->isRetry);
    for (int slot = 0; slot < UIStage::kSlots; ++slot) EXPECT_TRUE(UIStage::UsingRecommedBooster(slot));
    EXPECT_EQ(GameLogic::StartStageItemList, std::vector<Item>{Item::ItemPreGame_Bomb}) << "only the owned booster";
}

}  // namespace
}  // namespace tovanest
