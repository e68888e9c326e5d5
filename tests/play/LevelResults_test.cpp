// What a level books when it is won or lost, beyond the rewards themselves: the progression and
// resource events, the live features' share, the milestones of particular stages and the value
// milestone, the booster marks a win clears, and the win window waiting its turn in the queue of
// the level's end while the top bar goes.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ads_analytics/AttributionService.h"
#include "ads_analytics/FireBaseDimension.h"
#include "ads_analytics/GA.h"
#include "ads_analytics/QuilloraPlugin.h"
#include "ads_analytics/RevenueAttributionService.h"
#include "ads_analytics/VedidEdadedovAnalytics.h"
#include "play/GameLogic.h"
#include "cloud/SocialNetworkKit.h"
#include "events/BattlePassManager.h"
#include "events/ChampionLeagueManager.h"
#include "events/ChampionLeagueManagerCalls.h"
#include "events/CollectElementManager.h"
#include "tests/events/CollectElementKinds.h"
#include "events/SettingSailManager.h"
#include "framework/app/App.h"
#include "framework/app/AppLoader.h"
#include "framework/app/AppSkin.h"
#include "framework/data/DB.h"
#include "home/DebugSwitch.h"
#include "home/GamePopManager.h"
#include "home/HudManager.h"
#include "play/UIGameTop.h"
#include "play/UIGameWin.h"
#include "play/UIGiveUp.h"
#include "play/UIStage.h"
#include "player/GlobalVars.h"
#include "player/LocalUser.h"
#include "shop/PiggyBankManager.h"
#include "shop/PurchaseManager.h"
#include "social/AchievementPointManager.h"
#include "social/AchievementPointManagerCalls.h"
#include "tests/play/LevelFlowWorld.h"

namespace tovanest {
namespace {

using F = TGameFlow;
using Params = std::vector<std::pair<std::string, std::string>>;

// The first sample level with the live features that take a share of its result, all running,
// and an edition record (the first edition's, with tokens of its own for the milestones tested).
class LevelResultsTest : public testing::LevelFlowWorld {
protected:
    LevelResultsTest() {
        AttributionService::Reset();
        RevenueAttributionService::Reset();
        SocialNetworkKit::Reset();
        platform::SceneObject& app = host.runtime().scene().createObject("App");
        AppLoader& loader = app.addComponent<AppLoader>();
        loader.setEnabled(false);  // only its edition record is read
        loader.Skin = AppSkin::Solvane();
        loader.Skin.AdjustKey_Finish9 = "fin009";
        loader.Skin.AdjustKey_Level21 = "lev021";
        loader.Skin.AdjustKey_Level301 = "lev301";
        loader.Skin.AdjustKey_Level1201 = "lev1k2";
        loader.Skin.AdjustKey_Lv40And20Cent = "value4";
        App::m_loader = platform::Ref<AppLoader>(loader);
        streak.m_isActive = true;
        streak.TmpProgress = 2;
        pass.m_isActive = true;
        pass.ExpConfigs.expConfigs = {{0, {{30, 1000}}}};
        piggy.m_isActive = true;
        collect.m_isActive = true;
        collect.CurrentData = CollectElementManager::CollectElementData(CollectElementManager::EType::CollectPurple, platform::DateTime::now());
        user().PiggyPassStage = 4;
    }
    ~LevelResultsTest() override {
        GameLogic::SetGameMode(GameMode::Normal);
        App::m_loader = nullptr;
        App::m_userType = static_cast<int>(App::UserType::Normal);
        App::ABUser = 0;
        PurchaseManager::TotalPurchase = 0;
        AttributionService::Reset();
        RevenueAttributionService::Reset();
        SocialNetworkKit::Reset();
        HudManager::Reset();
    }
    static LocalUser& user() { return LocalUser::Current(); }

    // Wins the level on its first still frame (the developer auto-pass) and skips the end bonus.
    void Win() {
        DebugSwitch::AutoPass = true;
        logic->PlayStartEffect();
        DebugSwitch::AutoPass = false;
        for (int i = 0; i < 600 && logic->GetGameFlow() != F::EGameState_EndStepRewarding; ++i) Frame();
        ASSERT_EQ(logic->GetGameFlow(), F::EGameState_EndStepRewarding);
        logic->QuickEnd();
        Frame();
        ASSERT_EQ(logic->GetGameFlow(), F::EGameState_WaittingUserAction);
    }
    // Gives the level up.
    void Lose() {
        logic->PlayStartEffect();
        Frame();
        logic->SetFailReason(TGameFailReason::QuitBySelf);
        logic->GameReallyFail();
        Frame();
        ASSERT_EQ(logic->GetGameFlow(), F::EGameState_WaittingUserAction);
    }
    // The same level again, on stage `stage`.
    void Replay(int stage) {
        if (manager->CurrentPop() != nullptr) manager->ClosePop();
        Step(4, 0.5f);
        logic->ClearGame();
        GlobalVars::CurStageNum = stage;
        user().AvailabeStage = stage;
        ASSERT_TRUE(logic->Init(-1));
    }

    static std::vector<std::string> FirebaseNames() {
        std::vector<std::string> names;
        for (const auto& e : QuilloraPlugin::Firebase()->Events()) names.push_back(e.name);
        return names;
    }
    static std::optional<Params> FirebaseEvent(const std::string& name) {
        for (const auto& e : QuilloraPlugin::Firebase()->Events())
            if (e.name == name) return e.parameters;
        return std::nullopt;
    }
    static std::vector<std::string> GaNames() {
        std::vector<std::string> names;
        for (const auto& e : QuilloraPlugin::GA()->Events()) names.push_back(e.name);
        return names;
    }
    static std::vector<std::string> AttributionNames() {
        std::vector<std::string> names;
        for (const auto& e : AttributionService::TrackedEvents()) names.push_back(e.name);
        return names;
    }
    static std::string Property(const std::string& event, const std::string& property) {
        for (const auto& e : VedidEdadedovAnalytics::Events) {
            if (e.name != event) continue;
            for (const auto& [name, value] : e.properties)
                if (name == property) return value;
        }
        return "(none)";
    }
    static bool Contains(const std::vector<std::string>& names, const std::string& name) {
        return std::find(names.begin(), names.end(), name) != names.end();
    }

    // The pass took the last win: it booked the win's experience.
    int PassWins() const { return pass.lastAddExp > 0 ? 1 : 0; }

    SettingSailManager streak;
    BattlePassManager pass;
    PiggyBankManager piggy;
    testing::CollectElementKinds collectKinds;
    CollectElementManager collect;
    AchievementPointManager points;
};

// A win and a loss of stage 1: the progression events of the first analytics service, the level
// as a resource, and the share each live feature is handed (or not).
TEST_F(LevelResultsTest, AWinAndALossBookTheirProgressionAndHandTheLiveFeaturesTheirShare) {
    ASSERT_NE(logic, nullptr);
    struct Case {
        const char* name;
        bool win;
        GA::StageStatus end;
        size_t resources;
        std::vector<bool> streakEnds;
        int passWins;
        int piggyStage;
        int banked;
        int pointCalls;
        std::string streakOnWin;  // "pre_reward_level" of "stage_win"
        std::string streakOnEnd;  // "pre_reward_level" of "stage_end"
    };
    const Case cases[] = {
        {"won", true, GA::StageStatus::Complete, 2, {true}, 1, 5, 6, 1, "2", "2"},
        {"lost", false, GA::StageStatus::Fail, 0, {false}, 0, 4, 0, 0, "(none)", "2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Replay(1);
        collect.m_cacheCount = 6;  // pieces of the event gathered in this level
        c.win ? Win() : Lose();
        const GA* ga = QuilloraPlugin::GA();
        ASSERT_GE(ga->Stages().size(), 2u);
        const auto& start = ga->Stages()[ga->Stages().size() - 2];
        const auto& end = ga->Stages().back();
        EXPECT_EQ(start.status, GA::StageStatus::Start);
        EXPECT_EQ(start.name, "NormalStage0001");
        EXPECT_EQ(end.status, c.end);
        EXPECT_EQ(end.name, "NormalStage0001");
        EXPECT_EQ(end.sub1 + end.sub2, "");
        std::vector<GA::Resource> levels;
        for (const auto& r : ga->Resources())
            if (r.currency == "Level") levels.push_back(r);
        ASSERT_EQ(levels.size(), c.resources);
        if (c.resources == 2) {
            EXPECT_EQ(levels[0].flow, GA::ResourceFlow::Source);
            EXPECT_EQ(levels[1].flow, GA::ResourceFlow::Sink);
            for (const auto& r : levels) {
                EXPECT_EQ(r.itemType + "/" + r.itemId, "Level/Level");
                EXPECT_FLOAT_EQ(r.amount, 1.0f);
            }
        }
        EXPECT_EQ(streak.gameEnds, c.streakEnds);
        EXPECT_EQ(PassWins(), c.passWins);
        EXPECT_EQ(DB::GetInt("PiggyPassStage", 4), c.piggyStage);
        EXPECT_EQ(user().PiggyPassStage, c.piggyStage);
        EXPECT_EQ(piggy.needPlayAddAnimWhenHudShow, c.win);
        EXPECT_EQ(collect.GetCurrentExp(), c.banked) << "a win turns the gathered pieces into experience";
        EXPECT_EQ(collect.m_cacheCount, c.win ? 0 : 6) << "a loss banks nothing";
        EXPECT_EQ(AchievementPointManagerCalls::Of(&points).StageFinishes, c.pointCalls);
        EXPECT_EQ(Property("stage_win", "pre_reward_level"), c.streakOnWin);
        EXPECT_EQ(Property("stage_end", "pre_reward_level"), c.streakOnEnd);
        // Fresh records for the other case.
        streak.gameEnds.clear();
        pass.lastAddExp = 0;
        piggy.needPlayAddAnimWhenHudShow = false;
        collect.CurrentData->currentExp = 0;
        AchievementPointManagerCalls::Of(&points).StageFinishes = 0;
        user().PiggyPassStage = 4;
        DB::SetInt("PiggyPassStage", 4);
        VedidEdadedovAnalytics::Events.clear();
        QuilloraPlugin::Reset();
        QuilloraPlugin::RuntimeInit();
    }
}

// A finished pass takes no more wins, and a bank that is now full asks for its full effect.
TEST_F(LevelResultsTest, AFinishedPassTakesNoWinAndAFullBankPlaysItsFullEffect) {
    ASSERT_NE(logic, nullptr);
    pass.CurrentData.level = BattlePassManager::kMaxLevel;
    user().PiggyPassStage = 24;  // the next win fills level 0's piggy (25 wins)
    DB::SetInt("PiggyPassStage", 24);
    Win();
    EXPECT_EQ(PassWins(), 0);
    EXPECT_TRUE(piggy.needPlayFullEffectWhenHudShow);
    EXPECT_FALSE(piggy.needPlayAddAnimWhenHudShow);
}

// A league level won after the campaign: the league moves on and the battle pass takes the win;
// the win streak, the stage number and the coin stay out of it, and the home screen is told of no
// coin.
TEST_F(LevelResultsTest, ALeagueWinMovesTheLeagueOnAndPaysNoCoin) {
    ASSERT_NE(logic, nullptr);
    ChampionLeagueManager league;
    league.m_isActive = true;
    user().FinishAllStage = true;
    Replay(1);
    ASSERT_EQ(GameLogic::GetGameMode(), GameMode::League);
    Win();
    EXPECT_EQ(ChampionLeagueManagerCalls::Of(&league).StageFinishes, 1);
    EXPECT_EQ(league.m_currentStage, 2);
    EXPECT_EQ(PassWins(), 1);
    EXPECT_TRUE(streak.gameEnds.empty());
    EXPECT_EQ(AchievementPointManagerCalls::Of(&points).StageFinishes, 0);
    EXPECT_EQ(user().Coins, 0);
    EXPECT_EQ(GlobalVars::CurStageNum, 1);
    EXPECT_EQ(HudManager::gameWinCoin, 0);
    EXPECT_GT(HudManager::gameWinDiamond, 0);
    EXPECT_TRUE(Contains(FirebaseNames(), "EndChampion"));
    EXPECT_TRUE(Contains(GaNames(), "EndChampion"));
    EXPECT_TRUE(QuilloraPlugin::GA()->Stages().empty()) << "no campaign progression in the league";
}

// The events particular stages send when they are won, by stage; every other stage of the table's
// services stays silent.
TEST_F(LevelResultsTest, ParticularStagesSendTheirMilestonesWhenWon) {
    ASSERT_NE(logic, nullptr);
    struct Case {
        const char* name;
        int stage;
        int fixRoomAB;
        int abUser;
        std::vector<std::string> socialEvents;
        std::vector<std::string> attribution;
        std::vector<std::string> tokens;
        std::vector<std::string> firebase;  // the milestone events among the second facade's
        int passStagePoints;
    };
    const Case cases[] = {
        {"stage 7", 7, 0, 0, {}, {}, {}, {}, 0},
        {"stage 8", 8, 0, 0, {"fb_mobile_tutorial_completion"}, {}, {}, {}, 0},
        {"stage 9", 9, 0, 0, {}, {"af_tutorial_completion"}, {"fin009"}, {}, 0},
        {"stage 15, group A", 15, 0, 0, {}, {"level_15_A"}, {}, {"Complete15"}, 0},
        {"stage 15, group B", 15, 0, 1, {}, {"level_15_B"}, {}, {"Complete15"}, 0},
        {"stage 15 of an old install", 15, 1, 1, {}, {}, {}, {}, 0},
        {"stage 20", 20, 0, 0, {"fb_mobile_level_achieved"}, {}, {}, {"Complete20"}, 1},
        {"stage 21", 21, 0, 0, {}, {"level_21", "af_level_achieved"}, {"lev021"}, {}, 0},
        {"stage 60", 60, 0, 0, {}, {}, {}, {"Complete60"}, 1},
        {"stage 301", 301, 0, 0, {}, {"level_301"}, {"lev301"}, {}, 0},
        {"stage 1201", 1201, 0, 0, {}, {}, {"lev1k2"}, {}, 0},
    };
    GlobalVars::CurrentStageToRoomConfig = {2500, 6};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DB::SetInt("FixRoomAB", c.fixRoomAB);
        App::ABUser = c.abUser;
        Replay(c.stage);
        AttributionService::Reset();
        RevenueAttributionService::Reset();
        SocialNetworkKit::Reset();
        points.PassStagePoints = 0;
        QuilloraPlugin::Reset();
        QuilloraPlugin::RuntimeInit();
        Win();
        std::vector<std::string> social;
        for (const auto& e : SocialNetworkKit::AppEvents) social.push_back(e.name);
        EXPECT_EQ(social, c.socialEvents);
        if (c.stage == 20) {
            ASSERT_EQ(SocialNetworkKit::AppEvents.size(), 1u);
            EXPECT_EQ(SocialNetworkKit::AppEvents[0].values, (std::map<std::string, std::string>{{"fb_level", "20"}}));
        }
        EXPECT_EQ(AttributionNames(), c.attribution);
        EXPECT_EQ(RevenueAttributionService::TrackedTokens(), c.tokens);
        std::vector<std::string> milestones;
        for (const std::string& name : FirebaseNames())
            if (name.rfind("Complete", 0) == 0) milestones.push_back(name);
        EXPECT_EQ(milestones, c.firebase);
        EXPECT_EQ(Contains(GaNames(), "Complete15"), c.firebase == std::vector<std::string>{"Complete15"});
        EXPECT_EQ(points.PassStagePoints, c.passStagePoints);
        EXPECT_EQ(GlobalVars::CurStageNum, c.stage + 1);
    }
}

// Once the ad revenue and the purchases exceed 0.2 at stage 40 or later, the value milestone is
// reported to every service and stored; it is never reported again.
TEST_F(LevelResultsTest, TheValueMilestoneIsReportedOnceFromStageFortyOn) {
    ASSERT_NE(logic, nullptr);
    struct Case {
        const char* name;
        int stage;
        float adRevenue;
        double purchases;
        bool reported;
    };
    const Case cases[] = {
        {"stage 39", 39, 0.15f, 0.1, false},
        {"stage 40, 0.2 in all", 40, 0.0f, 0.2, false},
        {"stage 40, ads and purchases above 0.2", 40, 0.15f, 0.1, true},
        {"stage 42, reported already", 42, 1.0f, 5.0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DB::SetFloat("ApplovinRevenueTotal", c.adRevenue);
        PurchaseManager::TotalPurchase = c.purchases;
        Replay(c.stage);
        AttributionService::Reset();
        RevenueAttributionService::Reset();
        QuilloraPlugin::Reset();
        QuilloraPlugin::RuntimeInit();
        const int stored = DB::GetInt("Lv40And20Cent", 0);
        Win();
        EXPECT_EQ(Contains(FirebaseNames(), "Lv40And20Cent"), c.reported);
        EXPECT_EQ(Contains(AttributionNames(), "Lv40And20Cent"), c.reported);
        EXPECT_EQ(RevenueAttributionService::TrackedTokens(),
                  c.reported ? std::vector<std::string>{"value4"} : std::vector<std::string>{});
        EXPECT_EQ(DB::GetInt("Lv40And20Cent", 0), c.reported ? 1 : stored);
    }
    EXPECT_EQ(DB::GetInt("Lv40And20Cent", 0), 1);
}

// A paying player's win reports what the player has and paid; other players' wins do not.
TEST_F(LevelResultsTest, APayingPlayersWinReportsThePurchases) {
    ASSERT_NE(logic, nullptr);
    Win();
    EXPECT_FALSE(FirebaseEvent("purchase_user").has_value()) << "not a paying player";

    App::m_userType = static_cast<int>(App::UserType::Normal) | static_cast<int>(App::UserType::AdvertiseHighValueRoas);
    App::Campaign = "Spring";
    App::OpenAppCount = 12;
    PurchaseManager::TotalPurchase = 4.99;
    Replay(2);
    user().Money = 0;
    user().Coins = 0;
    Win();
    const std::optional<Params> report = FirebaseEvent("purchase_user");
    ASSERT_TRUE(report.has_value());
    // What the player had before the stage's diamonds and coin.
    EXPECT_EQ(*report, (Params{{"Campaign", "Spring"},
                               {"Money", "0"},
                               {"Coin", "0"},
                               {"TotalPurchase", "4.99"},
                               {"LastPurchaseTime", ""},
                               {"AppOpenCount", "12"},
                               {"LastPurchaseItem", ""}}));
    App::Campaign.clear();
    App::OpenAppCount = 0;
}

// A win clears the three booster recommendations of the pre-level screen, so that the boosters the
// player owns are not chosen for the next level without the player.
TEST_F(LevelResultsTest, AWinClearsTheRecommendedBoosterMarks) {
    ASSERT_NE(logic, nullptr);
    for (int slot = 0; slot < 3; ++slot) UIStage::SetRecommedBooster(slot, true);
    Lose();
    for (int slot = 0; slot < 3; ++slot) EXPECT_TRUE(UIStage::UsingRecommedBooster(slot)) << "a loss keeps them, slot " << slot;
    Replay(1);
    Win();
    for (int slot = 0; slot < 3; ++slot) EXPECT_FALSE(UIStage::UsingRecommedBooster(slot)) << "slot " << slot;
}

// The win window takes slot 5 of the level's end queue: a window queued before it at a lower slot
// opens first, and the win window follows when the queue moves on; the top bar hides.
TEST_F(LevelResultsTest, TheWinWindowWaitsBehindAWindowQueuedBeforeItAndTheTopBarHides) {
    ASSERT_NE(logic, nullptr);
    UIGameTop* top = manager->Get<UIGameTop>();
    manager->Show(top);
    Step(4, 0.5f);
    ASSERT_TRUE(Active(top));
    UIGiveUp* earlier = manager->Get<UIGiveUp>();  // any window waiting for the level's end
    ASSERT_TRUE(GamePopManager::SetPopWindowOnGameEnd(earlier, 0));

    Win();
    UIGameWin* win = manager->Get<UIGameWin>();
    EXPECT_EQ(manager->CurrentPop(), earlier);
    EXPECT_FALSE(Active(win));
    EXPECT_TRUE(GamePopManager::HasWindow(win)) << "the win window waits its turn";
    Step(4, 0.5f);
    EXPECT_FALSE(Active(top)) << "the top bar hid";

    manager->ClosePop();
    Step(4, 0.5f);
    ASSERT_TRUE(GamePopManager::NeedPopWindowOnGameEnd());
    GamePopManager::PopWindowOnGameEnd();
    EXPECT_EQ(manager->CurrentPop(), win);
    EXPECT_TRUE(Active(win));
    EXPECT_FALSE(GamePopManager::NeedPopWindowOnGameEnd());
}

}  // namespace
}  // namespace tovanest
