// The out-of-moves road of a running level on the first sample level at 60 frames per second:
// the banner, the offer with its tiers, paid and ad moves, the shop when diamonds are short, and
// the refusal that loses the level.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ads_analytics/AdsAdapter.h"
#include "ads_analytics/QuilloraPlugin.h"
#include "ads_analytics/VedidEdadedovAnalytics.h"
#include "ads_analytics/VedidEdadedovService.h"
#include "board/BoardGeometry.h"
#include "board/GameArea.h"
#include "play/GameLogic.h"
#include "board/MatchConfig.h"
#include "framework/app/App.h"
#include "framework/data/DB.h"
#include "framework/services/GameAudioManager.h"
#include "framework/util/Timer.h"
#include "level/LevelFileCheck.h"
#include "board/stage/StageData.h"
#include "platform/device/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "play/UIAddStep.h"
#include "play/UIStage.h"
#include "play/UIStepLimit.h"
#include "player/GameItem.h"
#include "player/GlobalVars.h"
#include "player/LocalUser.h"
#include "shop/UIShop.h"
#include "tests/framework/RecordingAudio.h"
#include "tests/level/StageFiles.h"
#include "tests/play/LevelWindowsTest.h"
#include "tests/ui/WindowTestSupport.h"
#include "ui/animation/AgileDBRuntime.h"
#include "ui/animation/AgileManager.h"

namespace tovanest {
namespace {

using F = TGameFlow;

// Three tiers: 5 moves for 100, 5 moves and a bomb for 200, 10 moves for 300.
std::vector<AddStepConfig> ThreeTiers() {
    AddStepConfig bomb{200, 5, {}};
    bomb.extras.push_back({GameItem::ItemPreGame_Bomb, 1});
    return {AddStepConfig{100, 5, {}}, bomb, AddStepConfig{300, 10, {}}};
}

class UIAddStepTest : public testing::LevelWindowsTest {
protected:
    UIAddStepTest() {
        MatchConfig config = MatchConfig::Instance();
        config.addStepConfig = ThreeTiers();
        config.defaultStartDuration = 1.0f;
        MatchConfig::SetInstance(config);
        StartLevel();
    }
    // Runs the level out of moves and on until the offer has shown (at most 5 s).
    UIAddStep* RunOutOfMoves() {
        logic->gameArea->LeftSteps(0);
        for (int i = 0; i < 300 && !Shown<UIAddStep>(); ++i) Frame();
        return Shown<UIAddStep>() ? manager->Get<UIAddStep>() : nullptr;
    }
    // The tier group of the offer that shows (1 to 5), 0 for none.
    static int ShownTier(UIAddStep& offer) {
        int shown = 0;
        for (int i = 0; i < UIAddStep::kTierGroups; ++i) {
            const auto* group = offer.m_addstepRewardGroup[static_cast<std::size_t>(i)].get();
            if (group != nullptr && group->activeSelf()) shown = shown == 0 ? i + 1 : -1;
        }
        return shown;
    }
};

TEST(UIAddStepTier, FollowsTheDiamondPurchasesCappedAtTheLastTier) {
    struct Case {
        int purchases;
        int tiers;
        int index;
    };
    const Case cases[] = {{0, 3, 0}, {1, 3, 1}, {2, 3, 2}, {7, 3, 2}, {0, 1, 0}, {3, 1, 0}, {0, 0, -1}, {4, 0, -1}};
    for (const Case& c : cases) {
        EXPECT_EQ(UIAddStep::TierIndex(c.purchases, c.tiers), c.index) << c.purchases << " purchases, " << c.tiers << " tiers";
    }
}

// Moves run out: the banner stays up for its duration, then the offer shows the first tier. Paid
// moves arrive on the same board in the same step as the diamonds go; the next offer of the level
// shows the next tier; a refusal loses the level and reopens it for a retry.
TEST_F(UIAddStepTest, BuyingMovesContinuesTheSameBoardAndRefusingLosesTheLevel) {
    ASSERT_NE(logic, nullptr);
    logic->gameArea->LeftSteps(0);
    for (int i = 0; i < 60 && !Shown<UIStepLimit>(); ++i) Frame();
    ASSERT_TRUE(Shown<UIStepLimit>());
    RunFor(0.9f);
    EXPECT_FALSE(Shown<UIAddStep>()) << "the banner stays up for its second";
    UIAddStep* offer = RunOutOfMoves();
    ASSERT_NE(offer, nullptr);
    EXPECT_FALSE(Shown<UIStepLimit>()) << "the offer takes the banner's place";
    EXPECT_EQ(ShownTier(*offer), 1);
    RunFor(0.5f);  // the show has finished: clicks are taken

    const GameArea* board = logic->gameArea.get();
    Click(*offer, "Board/Add5StepBtn");
    EXPECT_EQ(LocalUser::Current().Money, 900);
    EXPECT_EQ(logic->gameArea->LeftSteps(), 5) << "the moves come with the spend, not after the hide";
    EXPECT_EQ(logic->GetGameFlow(), F::EGameState_Playing);
    EXPECT_EQ(logic->gameArea.get(), board);
    EXPECT_EQ(DB::GetInt("TotalAddStepTime", 0), 1);
    RunFor(0.5f);
    EXPECT_FALSE(Shown<UIAddStep>());

    // The second offer of the level: the bomb tier; its bomb is queued for the board.
    offer = RunOutOfMoves();
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(ShownTier(*offer), 2);
    RunFor(0.5f);
    const std::size_t queued = logic->m_prePlayingItem.size();
    Click(*offer, "Board/Add5StepBtn");
    EXPECT_EQ(LocalUser::Current().Money, 700);
    EXPECT_EQ(logic->m_prePlayingItem.size(), queued + 1);
    RunFor(0.5f);

    // Every later offer: the last tier. Refused, the level is lost.
    offer = RunOutOfMoves();
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(ShownTier(*offer), 3);
    RunFor(0.5f);
    Click(*offer, "Board/CloseBtn");
    Frame();
    EXPECT_EQ(LocalUser::Current().Money, 700);
    EXPECT_EQ(DB::GetInt("SameStageFailCount", 0), 1);
    EXPECT_EQ(UIStage::PopStageInfoCount, 1) << "the level reopens for a retry";
    EXPECT_EQ(logic->GetGameFlow(), F::EGameState_WaittingUserAction);
    RunFor(0.5f);
    EXPECT_FALSE(Shown<UIAddStep>());
    EXPECT_TRUE(Shown<UIStage>());
    EXPECT_TRUE(manager->Get<UIStage>()->isRetry);
}

// The back key and the quick-close button cut the banner short: its hide starts on the next frame
// and the offer follows it.
TEST_F(UIAddStepTest, TheBannerCanBeCutShort) {
    ASSERT_NE(logic, nullptr);
    AgileManager::SetPresetDuration("UIStepLimit_Hide", 0.1f);
    for (const bool button : {false, true}) {
        SCOPED_TRACE(button ? "quick close" : "back key");
        logic->gameArea->LeftSteps(0);
        for (int i = 0; i < 60 && !Shown<UIStepLimit>(); ++i) Frame();
        ASSERT_TRUE(Shown<UIStepLimit>());
        RunFor(0.3f);
        UIStepLimit* banner = manager->Get<UIStepLimit>();
        if (button) {
            Click(*banner, "ButtonQuickClose");
        } else {
            banner->TriggerBackKey();
        }
        RunFor(0.2f);
        EXPECT_TRUE(Shown<UIAddStep>()) << "long before the banner's second";
        manager->ClosePop();
        RunFor(0.5f);
        logic->AddStepExtras(AddStepConfig{0, 1, {}}, true, false, false);
        RunFor(0.5f);
    }
}

// Too few diamonds: the shop opens over the offer, which stays; nothing is spent or granted.
TEST_F(UIAddStepTest, TooFewDiamondsOpenTheShopOverTheOffer) {
    ASSERT_NE(logic, nullptr);
    LocalUser::Current().Money = 99;
    UIAddStep* offer = RunOutOfMoves();
    ASSERT_NE(offer, nullptr);
    RunFor(0.5f);
    Click(*offer, "Board/Add5StepBtn");
    RunFor(0.5f);
    EXPECT_TRUE(Shown<UIShop>());
    EXPECT_EQ(manager->CurrentPop(), manager->Get<UIShop>("UIShop"));
    EXPECT_EQ(GlobalVars::PurchaseSource, "AddStep");
    EXPECT_EQ(LocalUser::Current().Money, 99);
    EXPECT_EQ(logic->gameArea->LeftSteps(), 0);
    EXPECT_EQ(logic->m_addStepTimes, 0);
    manager->ClosePop();
    RunFor(0.5f);
    EXPECT_TRUE(Shown<UIAddStep>()) << "the offer comes back when the shop closes";
}

// A tap on the offer's mask fades it out over the board, the masks showing a hole the size of the
// level's cells; a second tap brings it back and the masks are gone after 0.3 s.
TEST_F(UIAddStepTest, APeekAtTheBoardFadesTheOfferOutAndBack) {
    ASSERT_NE(logic, nullptr);
    UIAddStep* offer = RunOutOfMoves();
    ASSERT_NE(offer, nullptr);
    RunFor(0.5f);
    ASSERT_NE(offer->m_canvasGroup, nullptr);
    Click(*offer, "ButtonMask");
    RunFor(0.35f);
    EXPECT_FLOAT_EQ(offer->m_canvasGroup->alpha(), 0.0f);
    ASSERT_NE(offer->m_mask, nullptr);
    EXPECT_TRUE(offer->m_mask->activeSelf());
    EXPECT_FLOAT_EQ(offer->m_returnTipText->alpha(), 1.0f);
    const platform::Transform* maskX = UIWindow::Find("Mask_X", &offer->m_mask->transform());
    ASSERT_NE(maskX, nullptr);
    EXPECT_FLOAT_EQ(maskX->sizeDelta().x, -GameLogic::BLOCKWIDTH * static_cast<float>(GameLogic::BlockAreaWidth));
    EXPECT_TRUE(Shown<UIAddStep>()) << "still open, only faded";

    Click(*offer, "ButtonMask");
    RunFor(0.35f);
    EXPECT_FLOAT_EQ(offer->m_canvasGroup->alpha(), 1.0f);
    EXPECT_FALSE(offer->m_mask->activeSelf());
    EXPECT_FLOAT_EQ(offer->m_returnTipText->alpha(), 0.0f);
}

// Without a tier there is nothing to offer: after the banner the level is lost, with a logged error.
TEST_F(UIAddStepTest, NoTierConfiguredLosesTheLevelAfterTheBanner) {
    ASSERT_NE(logic, nullptr);
    MatchConfig config = MatchConfig::Instance();
    config.addStepConfig.clear();
    MatchConfig::SetInstance(config);
    EXPECT_EQ(RunOutOfMoves(), nullptr);
    EXPECT_FALSE(Shown<UIStepLimit>());
    EXPECT_EQ(DB::GetInt("SameStageFailCount", 0), 1);
    EXPECT_EQ(UIStage::PopStageInfoCount, 1);
    EXPECT_TRUE(platform::Log::contains(platform::LogLevel::Error, "addStepConfig has no tier"));
}

// The one-move ad: from level 81 while its placement is ready and never for an early payer; twice
// a level, and again after the board is cleared for the next attempt.
TEST_F(UIAddStepTest, TheAdMoveShowsFromLevel81TwiceALevel) {
    ASSERT_NE(logic, nullptr);
    struct Case {
        const char* name;
        int stage;
        bool ready;
        bool earlyPayer;
        bool shown;
    };
    const Case cases[] = {
        {"level 80", 80, true, false, false},
        {"level 81", 81, true, false, true},
        {"level 81, no ad ready", 81, false, false, false},
        {"level 81, paid at stage 79 or below", 81, true, true, false},
    };
    UIAddStep* offer = manager->Get<UIAddStep>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GlobalVars::CurStageNum = c.stage;
        ReadyAds(c.ready ? std::vector<std::string>{"AddStepB"} : std::vector<std::string>{});
        LocalUser::Current().SetBefore100HappenedPurchase(c.earlyPayer);
        EXPECT_EQ(offer->AdsButtonShown(), c.shown);
    }
    LocalUser::Current().SetBefore100HappenedPurchase(false);
    GlobalVars::CurStageNum = 81;
    ReadyAds({"AddStepB"});
    for (int watched = 0; watched < 2; ++watched) {
        SCOPED_TRACE(watched);
        offer = RunOutOfMoves();
        ASSERT_NE(offer, nullptr);
        ASSERT_TRUE(offer->m_addStepAdsBtn->gameObject().activeSelf());
        RunFor(0.5f);
        Click(*offer, "Board/ButtonRow/AddStepAdsBtn");
        EXPECT_EQ(logic->gameArea->LeftSteps(), 1);
        EXPECT_EQ(logic->GetGameFlow(), F::EGameState_Playing);
        RunFor(0.5f);
        EXPECT_FALSE(Shown<UIAddStep>());
    }
    EXPECT_EQ(logic->m_addStepTimes, 0) << "ad moves do not move the tier on";
    EXPECT_TRUE(GameLogic::HasWatchedAddStepAds);
    offer = RunOutOfMoves();
    ASSERT_NE(offer, nullptr);
    EXPECT_FALSE(offer->m_addStepAdsBtn->gameObject().activeSelf()) << "two ad moves a level";
    EXPECT_EQ(ShownTier(*offer), 1);
    manager->ClosePop();
    RunFor(0.5f);
    logic->ClearGame();
    EXPECT_TRUE(offer->AdsButtonShown()) << "the next attempt may watch again";
}

// Moves bought from the offer and moves won by an advert reach the second edition's service as
// "add_step" (diamonds spent, item used) with the stored count of continues as "add_step_times";
// in the first edition the service is never started and records none of it.
TEST_F(UIAddStepTest, ExtraMovesReachTheSecondEditionsServiceOnly) {
    ASSERT_NE(logic, nullptr);
    for (const bool secondEdition : {true, false}) {
        SCOPED_TRACE(secondEdition ? "second edition" : "first edition");
        VedidEdadedovService::Reset();
        if (secondEdition) VedidEdadedovService::Start({"app", "https://collect.test", "NORMAL", 0});
        const int moneyBefore = LocalUser::Current().Money;
        UIAddStep* offer = RunOutOfMoves();
        ASSERT_NE(offer, nullptr);
        RunFor(0.5f);
        Click(*offer, "Board/Add5StepBtn");
        const int paid = moneyBefore - LocalUser::Current().Money;
        ASSERT_GT(paid, 0);
        RunFor(0.5f);
        const int timesAfterPaid = DB::GetInt("TotalAddStepCount", 0);
        // An advert's reward: the moves come without diamonds.
        logic->AddStepExtras(AddStepConfig{0, 1, {}}, true, false, false);
        RunFor(0.5f);

        std::vector<VedidEdadedovService::Properties> added;
        for (const auto& record : VedidEdadedovService::Records()) {
            if (record.kind == "track" && record.name == "add_step") added.push_back(record.properties);
        }
        if (!secondEdition) {
            EXPECT_TRUE(added.empty());
            EXPECT_TRUE(VedidEdadedovService::Profile().empty());
            continue;
        }
        EXPECT_EQ(added, (std::vector<VedidEdadedovService::Properties>{
                             {{"use_diamond_num", std::to_string(paid)}, {"if_use_item", "False"}},
                             {{"use_diamond_num", "0"}, {"if_use_item", "False"}}}));
        ASSERT_EQ(VedidEdadedovService::Profile().count("add_step_times"), 1u);
        EXPECT_EQ(VedidEdadedovService::Profile().at("add_step_times"), std::to_string(DB::GetInt("TotalAddStepCount", 0)));
        EXPECT_NE(timesAfterPaid, DB::GetInt("TotalAddStepCount", 0)) << "the count moved with the won moves too";
    }
    VedidEdadedovService::Reset();
}

}  // namespace
}  // namespace tovanest
