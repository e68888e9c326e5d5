// What the level's windows read of the live events: the manager of the moment, and the neutral
// answer while an event has none (before its first manager and after the last one has gone).

#include "play/LevelEvents.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "events/BattlePassManager.h"
#include "events/ChampionLeagueManager.h"
#include "events/CollectElementManager.h"
#include "events/SettingSailManager.h"
#include "shop/SubscribeManager.h"

namespace tovanest {
namespace {

void ExpectNeutral() {
    EXPECT_EQ(LevelEvents::Sail(), nullptr);
    EXPECT_FALSE(LevelEvents::SailAtStake());
    EXPECT_EQ(LevelEvents::SailStreak(), 0);
    EXPECT_FALSE(LevelEvents::CollectAtStake());
    EXPECT_EQ(LevelEvents::CollectGathered(), 0);
    EXPECT_EQ(LevelEvents::CollectElement(), std::nullopt);
    EXPECT_EQ(LevelEvents::CollectElementSprite(), std::nullopt);
    EXPECT_FALSE(LevelEvents::PassLevelsUpOnWin());
    EXPECT_EQ(LevelEvents::PassReward(), CommonRewards{});
    EXPECT_EQ(LevelEvents::PassNextLevelExp(), 0);
    EXPECT_EQ(LevelEvents::LeagueStage(), std::nullopt);
    EXPECT_FALSE(LevelEvents::Subscribed());
}

// One manager of each kind made, changed, dropped and made again: the answers follow the manager
// alive at the time of the question, never one that has gone.
TEST(LevelEvents, AnswersFollowTheManagerOfTheMomentAndAreNeutralWithoutOne) {
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        auto sail = std::make_unique<SettingSailManager>();
        auto collect = std::make_unique<CollectElementManager>();
        auto pass = std::make_unique<BattlePassManager>();
        auto league = std::make_unique<ChampionLeagueManager>();
        auto subscription = std::make_unique<SubscribeManager>();

        EXPECT_EQ(LevelEvents::Sail(), sail.get());
        EXPECT_FALSE(LevelEvents::SailAtStake()) << "inactive";
        sail->m_isActive = true;
        sail->TmpProgress = 2 + round;
        EXPECT_TRUE(LevelEvents::SailAtStake());
        EXPECT_EQ(LevelEvents::SailStreak(), 2 + round);

        collect->m_isActive = true;
        collect->m_cacheCount = 5;
        EXPECT_TRUE(LevelEvents::CollectAtStake());
        EXPECT_EQ(LevelEvents::CollectGathered(), 5);
        EXPECT_EQ(LevelEvents::CollectElement(), collect->GetElement());
        EXPECT_EQ(LevelEvents::CollectElementSprite(), collect->GetElementStr());

        pass->m_isActive = true;
        pass->ExpConfigs.expConfigs = {{0, {{30, 40}}}};
        pass->CurrentData.level = 1;
        pass->CurrentData.exp = 39;
        CommonRewards box;
        box.iconId = 3;
        pass->Config.emplace();
        pass->Config->freeRewards = {box, CommonRewards{}};
        EXPECT_TRUE(LevelEvents::PassLevelsUpOnWin());
        EXPECT_EQ(LevelEvents::PassReward(), box) << "the current level's reward on the free track: the pass is not paid";
        EXPECT_EQ(LevelEvents::PassNextLevelExp(), 40);

        league->m_currentStage = 7;
        EXPECT_EQ(LevelEvents::LeagueStage(), 7);
        subscription->isSubscribed = true;
        EXPECT_TRUE(LevelEvents::Subscribed());

        sail.reset();
        collect.reset();
        pass.reset();
        league.reset();
        subscription.reset();
        ExpectNeutral();
    }
}

}  // namespace
}  // namespace tovanest
