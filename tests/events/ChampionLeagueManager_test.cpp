// The champion league: open once every campaign stage is won and its stage list has a playable
// level; a league stage's level drawn from the pool when play is pressed and kept (stored) until
// it is won; the 15-stage difficulty cycle; three personal tiers per round, marked at exactly
// their win count; claims paid as one booking; the days of the league window compared as whole
// dates.
#include "events/ChampionLeagueManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <typeindex>
#include <vector>

#include "events/ChampionLeagueHooks.h"
#include "events/ChampionLeagueLevelConfig.h"
#include "framework/data/DB.h"
#include "platform/text/DateTime.h"
#include "platform/text/Random.h"
#include "platform/text/TimeSpan.h"
#include "player/GlobalVars.h"
#include "player/LocalUser.h"
#include "tests/events/ChampionLeagueWorld.h"

namespace tovanest {
namespace {

using platform::DateTime;
using platform::TimeSpan;
using testing::kMonday;
using testing::List;
using Tiers = std::array<int, ChampionLeagueManager::kTiers>;

class ChampionLeague : public testing::ChampionLeagueWorld {};

TEST(ChampionLeagueDifficulty, AFifteenStageCycleOfNormalHardAndVeryHard) {
    struct Case {
        int stage;
        int difficulty;
    };
    const Case cases[] = {{5, 1}, {12, 1}, {20, 1}, {27, 1}, {9, 2}, {24, 2}, {15, 0}, {30, 0}, {1, 0}, {14, 0}};
    for (const Case& c : cases) EXPECT_EQ(ChampionLeagueManager::DifficultyOf(c.stage), c.difficulty) << "league stage " << c.stage;
}

TEST_F(ChampionLeague, ItOpensAfterTheCampaignWithThePoolInListOrder) {
    LocalUser::Current().FinishAllStage = false;
    league->DetectActive();
    EXPECT_FALSE(league->IsActive()) << "campaign stages left";
    LocalUser::Current().FinishAllStage = true;
    flags->ints["CloudSwitchChampionLeague"] = 0;
    league->DetectActive();
    EXPECT_FALSE(league->IsActive()) << "the switch off";
    flags->ints.erase("CloudSwitchChampionLeague");
    EnterHome();
    ASSERT_TRUE(league->IsActive());
    EXPECT_EQ(league->LeagueStages(), (std::vector<int>{11, 12, 13}));
    EXPECT_EQ(league->CurrentStage(), 1);
    EXPECT_EQ(league->GetChampionDifficuty(), 0);
}

// Each won level leaves the pool for the played list (stored); once every level was played the
// pool is the whole list again, in its order, and the played list starts anew.
TEST_F(ChampionLeague, WonLevelsLeaveThePoolUntilItIsFilledAgain) {
    EnterHome();
    platform::Random::setSeed(7);
    std::set<int> won;
    for (int i = 0; i < 3; ++i) won.insert(WinAStage());
    EXPECT_EQ(won, (std::set<int>{11, 12, 13})) << "no level twice in one pass of the list";
    EXPECT_TRUE(league->LeagueStages().empty());
    EXPECT_EQ(DB::GetIntArray(ChampionLeagueManager::KEY_PLAYED_STAGE).size(), 3u);
    EXPECT_EQ(league->CurrentStage(), 4);
    EXPECT_EQ(league->CupCount(), 3);

    ASSERT_TRUE(league->ResetStage());
    EXPECT_EQ(league->PlayedStages(), std::vector<int>{}) << "the played list starts anew";
    EXPECT_FALSE(DB::HasKey(ChampionLeagueManager::KEY_PLAYED_STAGE));
    EXPECT_EQ(league->LeagueStages(), (std::vector<int>{11, 12, 13}));
    EXPECT_EQ(GlobalVars::CurStageNum, 4) << "the level plays as league stage 4";
    EXPECT_EQ(GlobalVars::CurStageData->StageNum, league->CurRealStageNum());
}

TEST_F(ChampionLeague, ARestartBetweenPickingAndWinningPlaysTheSameLevel) {
    EnterHome();
    ASSERT_TRUE(league->ResetStage());
    const int picked = league->CurRealStageNum();
    ASSERT_NE(picked, 0);
    EXPECT_EQ(DB::GetInt(ChampionLeagueManager::KEY_REAL_STAGE, 0), picked);

    // A loss changes nothing: play again, or come back after a restart, and the same level loads.
    for (int seed : {1, 2, 3}) {
        Restart();
        platform::Random::setSeed(seed);
        ASSERT_TRUE(league->ResetStage());
        EXPECT_EQ(league->CurRealStageNum(), picked);
        ASSERT_NE(GlobalVars::CurStageData, nullptr);
        EXPECT_EQ(GlobalVars::CurStageData->StageNum, picked);
    }
    league->OnStageFinish();
    EXPECT_EQ(league->CurRealStageNum(), 0) << "the next play draws again";
    EXPECT_EQ(league->PlayedStages(), std::vector<int>{picked});
}

// A time-reward level drawn leaves the pool and another is drawn; a list with no playable level
// keeps the league closed (logged), and a pool that runs out of playable levels closes it.
TEST_F(ChampionLeague, ATimeRewardLevelIsDroppedAndAListWithoutAPlayableLevelKeepsTheLeagueClosed) {
    timeReward = {11, 13};
    EnterHome();
    ASSERT_TRUE(league->IsActive());
    for (int seed = 0; seed < 4; ++seed) {
        league->SetCurRealStageNum(0);
        GlobalVars::CurStageData.reset();
        platform::Random::setSeed(seed);
        ASSERT_TRUE(league->ResetStage());
        EXPECT_EQ(league->CurRealStageNum(), 12) << "seed " << seed;
        EXPECT_EQ(GlobalVars::CurStageData->StageNum, 12);
    }

    struct Case {
        const char* name;
        std::vector<int> list;
        std::set<int> timeReward;
        std::set<int> missing;
    };
    const Case cases[] = {
        {"an empty list", {}, {}, {}},
        {"only time-reward levels", {11, 13}, {11, 13}, {}},
        {"levels that do not load", {40, 41}, {}, {40, 41}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChampionLeagueLevelConfig::SetLevelConfig(List(c.list));
        timeReward = c.timeReward;
        missing = c.missing;
        DB::DeleteKey(ChampionLeagueManager::KEY_PLAYED_STAGE);
        DB::DeleteKey(ChampionLeagueManager::KEY_REAL_STAGE);
        platform::Log::clear();
        league.reset();
        league = std::make_unique<ChampionLeagueManager>();
        league->DetectActive();
        EXPECT_FALSE(league->IsActive());
        EXPECT_TRUE(Logged("no playable level"));
    }

    // Open with one playable level, which then turns out to be a time-reward level (new content).
    ChampionLeagueLevelConfig::SetLevelConfig(List({11, 12}));
    timeReward = {11};
    missing = {};
    league.reset();
    league = std::make_unique<ChampionLeagueManager>();
    EnterHome();
    ASSERT_TRUE(league->IsActive());
    timeReward = {11, 12};
    GlobalVars::CurStageData.reset();
    hudRefreshes = 0;
    EXPECT_FALSE(league->ResetStage());
    EXPECT_FALSE(league->IsActive()) << "the league closes";
    EXPECT_EQ(hudRefreshes, 1) << "the home screen drops the league's level";
    EXPECT_EQ(GlobalVars::CurStageData, nullptr) << "no level was put in use";
}

TEST_F(ChampionLeague, TiersAreEarnedAtExactlyTheirWinCountAndTheLastTakesThemAll) {
    EnterHome();
    Tiers states{};
    for (int win = 1; win <= 2; ++win) WinAStage();
    EXPECT_EQ(league->HadPersonalRewards(), (Tiers{0, 0, 0}));
    WinAStage();
    EXPECT_EQ(league->HadPersonalRewards(), (Tiers{1, 0, 0})) << "the third win";
    EXPECT_EQ(DB::GetIntArray(ChampionLeagueManager::KEY_HAD_PERSONAL_REWARDS), (std::vector<int>{1, 0, 0}));
    EXPECT_EQ(leaguePops, 0);
    for (int win = 4; win <= 15; ++win) WinAStage();
    EXPECT_EQ(league->HadPersonalRewards(), (Tiers{1, 1, 1}));
    EXPECT_EQ(leaguePops, 1) << "the fifteenth win queues the league window";
    EXPECT_TRUE(league->NeedSendPersonalRewards(states));
    EXPECT_EQ(states, (Tiers{1, 1, 1}));

    const int money = LocalUser::Current().Money;
    league->GetPersonalRewards(2, false);
    EXPECT_EQ(LocalUser::Current().Money - money, 70) << "tiers 0 to 2 together";
    EXPECT_EQ(reveal.opened, 1) << "one reveal";
    EXPECT_EQ(league->masterPoint, 35);
    EXPECT_EQ(league->PersonalRoundStage(), 0) << "a new round";
    EXPECT_EQ(league->HadPersonalRewards(), (Tiers{0, 0, 0}));
    EXPECT_EQ(DB::GetInt(ChampionLeagueManager::KEY_PERSONAL_ROUND_STAGE, -1), 0);
    EXPECT_EQ(league->CupCount(), 15);
    EXPECT_EQ(league->CurrentStage(), 16);
}

// The test is equality: a round count that went past a tier without marking it (a developer's
// round, an older build) never marks it later in the round.
TEST_F(ChampionLeague, AWinPastATiersCountWithoutMarkingItNeverMarksIt) {
    EnterHome();
    league->SetPersonalRoundStage(3);
    WinAStage();
    EXPECT_EQ(league->PersonalRoundStage(), 4);
    EXPECT_EQ(league->HadPersonalRewards(), (Tiers{0, 0, 0}));
    for (int win = 5; win <= 8; ++win) WinAStage();
    EXPECT_EQ(league->HadPersonalRewards(), (Tiers{0, 0, 0}));
    WinAStage();
    EXPECT_EQ(league->HadPersonalRewards(), (Tiers{0, 1, 0})) << "the ninth win still marks tier 1";
}

TEST_F(ChampionLeague, AClaimOfOneTierPaysItAloneAndATakenOrEmptyClaimPaysNothing) {
    EnterHome();
    for (int win = 1; win <= 9; ++win) WinAStage();
    ASSERT_EQ(league->HadPersonalRewards(), (Tiers{1, 1, 0}));
    int money = LocalUser::Current().Money;
    league->GetPersonalRewards(1, false);
    EXPECT_EQ(LocalUser::Current().Money - money, 20);
    EXPECT_EQ(league->HadPersonalRewards(), (Tiers{1, 2, 0}));
    EXPECT_EQ(league->PersonalRoundStage(), 9) << "the round goes on";

    // The player's campaign grew again: every earned tier is taken and the league reset.
    money = LocalUser::Current().Money;
    league->GetPersonalRewards(-1, true);
    EXPECT_EQ(LocalUser::Current().Money - money, 10);
    EXPECT_EQ(league->CurrentStage(), 1);
    EXPECT_EQ(league->CupCount(), 9);

    const int reveals = reveal.opened;
    league->GetPersonalRewards(-1, true);
    EXPECT_EQ(reveal.opened, reveals) << "nothing earned: no reveal";
}

TEST_F(ChampionLeague, ResetDataKeepsTheCupCount) {
    EnterHome();
    for (int win = 1; win <= 4; ++win) WinAStage();
    ASSERT_TRUE(league->ResetStage());
    league->SetPopDay();
    league->SetCupCount(41);
    league->ResetData();
    EXPECT_EQ(league->CupCount(), 41);
    EXPECT_EQ(DB::GetInt(ChampionLeagueManager::KEY_CUP_COUNT, 0), 41);
    EXPECT_EQ(league->CurrentStage(), 1);
    EXPECT_EQ(league->PersonalRoundStage(), 0);
    EXPECT_EQ(league->CurRealStageNum(), 0);
    EXPECT_EQ(league->HadPersonalRewards(), (Tiers{0, 0, 0}));
    for (const char* key : {ChampionLeagueManager::KEY_CURRENT_STAGE, ChampionLeagueManager::KEY_PLAYED_STAGE, ChampionLeagueManager::KEY_REAL_STAGE,
                            ChampionLeagueManager::KEY_HAD_PERSONAL_REWARDS, ChampionLeagueManager::KEY_PERSONAL_ROUND_STAGE,
                            ChampionLeagueManager::KEY_POP_DAY}) {
        EXPECT_FALSE(DB::HasKey(key)) << key;
    }
}

// The league window's day is a whole date: a new year neither makes an old opening recent nor a
// year-old one today's.
TEST_F(ChampionLeague, TheWindowsDayIsAWholeDateAcrossANewYear) {
    EnterHome();
    struct Case {
        const char* name;
        DateTime opened;
        DateTime today;
        bool kept;
        bool tipsDue;
    };
    const Case cases[] = {
        {"the same day", DateTime(2026, 12, 30, 8, 0, 0), DateTime(2026, 12, 30, 23, 0, 0), true, false},
        {"four days later, over the new year", DateTime(2026, 12, 30, 8, 0, 0), DateTime(2027, 1, 3, 8, 0, 0), true, true},
        {"seven days later", DateTime(2026, 12, 30, 8, 0, 0), DateTime(2027, 1, 6, 8, 0, 0), true, true},
        {"eleven days later, over the new year", DateTime(2026, 12, 30, 8, 0, 0), DateTime(2027, 1, 10, 8, 0, 0), false, true},
        {"the same day of the year, a year later", DateTime(2026, 12, 28, 8, 0, 0), DateTime(2027, 12, 28, 8, 0, 0), false, true},
        {"a clock set back", DateTime(2027, 1, 3, 8, 0, 0), DateTime(2026, 12, 30, 8, 0, 0), false, true},
    };
    for (const Case& c : cases) {
        At(c.opened, false);
        league->SetPopDay();
        At(c.today, false);
        EXPECT_EQ(league->IsKeepDay(), c.kept) << c.name;
        EXPECT_EQ(league->NeedPopChampionTips(), c.tipsDue) << c.name;
    }
}

// On the first home of a start the levels' bundle may not be in yet: the list alone decides, and
// the league keeps its state.
TEST_F(ChampionLeague, BeforeTheLevelsAreInTheListAloneOpensTheLeagueAndItsStateIsKept) {
    EnterHome();
    for (int win = 1; win <= 3; ++win) WinAStage();
    ChampionLeagueManager::loadStage = nullptr;  // the test world has no level bundle
    Restart();
    EXPECT_TRUE(league->IsActive());
    EXPECT_EQ(league->CurrentStage(), 4);
    EXPECT_EQ(league->HadPersonalRewards(), (Tiers{1, 0, 0}));

    // A league closed for want of a playable level is not reset either.
    ChampionLeagueLevelConfig::SetLevelConfig(List({}));
    Restart();
    EXPECT_FALSE(league->IsActive());
    EXPECT_EQ(league->CurrentStage(), 4);
    EXPECT_EQ(league->PersonalRoundStage(), 3);
}

// A league that closed (new campaign stages) with an earned tier brings its window once more when
// it was opened within the last seven days; otherwise it is reset, the cups kept.
TEST_F(ChampionLeague, AClosedLeagueOffersItsEarnedTiersOnceMoreOrIsReset) {
    EnterHome();
    for (int win = 1; win <= 3; ++win) WinAStage();
    league->SetPopDay();
    ASSERT_EQ(league->HadPersonalRewards(), (Tiers{1, 0, 0}));

    LocalUser::Current().FinishAllStage = false;
    At(kMonday + TimeSpan::fromDays(6), false);
    leaguePops = 0;
    Restart();
    EXPECT_FALSE(league->IsActive());
    EXPECT_EQ(leaguePops, 1) << "the window comes once more";
    EXPECT_EQ(league->CurrentStage(), 4) << "nothing reset yet";

    At(kMonday + TimeSpan::fromDays(9), false);
    leaguePops = 0;
    Restart();
    EXPECT_EQ(leaguePops, 0);
    EXPECT_EQ(league->CurrentStage(), 1) << "reset";
    EXPECT_EQ(league->HadPersonalRewards(), (Tiers{0, 0, 0}));
    EXPECT_EQ(league->CupCount(), 3);
}

}  // namespace
}  // namespace tovanest
