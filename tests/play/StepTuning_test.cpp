// The tuned move counts: the step table's base and floor, the dynamic offset voted by the attempts
// of the last ten won stages, the bonus after repeated losses, the vanguard cut and the league's
// counts, as tables of cases; and the play-time buckets of the results.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string_view>
#include <string>
#include <vector>

#include "play/GameLogic.h"
#include "events/ChampionLeagueManager.h"
#include "framework/app/App.h"
#include "framework/services/CloudFlag.h"
#include "framework/data/DB.h"
#include "platform/testing/TestHost.h"
#include "play/DynamicStage.h"
#include "play/FixStageStepManager.h"
#include "tests/support/ScriptedFlags.h"

namespace tovanest {
namespace {

// Pins move counts as tables of literal cases, so a changed rule shows up as one named row. The
// fixture loads a small step table, and the tests then steer the calculation through stored
// integers, flags and static fields before asking for a count. Much of that state is static and
// outlives a test body, so each test or the fixture puts back what it replaced. The league and
// play-time tests need no fixture.
constexpr int kDimension = 3;

class StepTuningTest : public ::testing::Test {
protected:
    StepTuningTest() {
        FixStageStepManager::ResetConfig();
        FixStageStepManager::LoadTable(kDimension, R"({"StageSteps":[
            {"stage":10,"step":20,"lowerDifficulty":1.5,"upperDifficulty":3.0,"lowestStep":18},
            {"stage":11,"step":20,"lowerDifficulty":1.5,"upperDifficulty":3.0,"lowestStep":18},
            {"stage":12,"step":25,"lowerDifficulty":1.5,"upperDifficulty":3.0,"lowestStep":0}]})");
    }
    // The forced switch is static like the table; left set, it would decide the dynamic offset for
    // whatever test runs next.
    ~StepTuningTest() override {
        FixStageStepManager::ResetConfig();
        FixStageStepManager::ForceDynamicSteps.reset();
    }
    // The counts are stored before Init so that Init finds them; the opposite order would leave
    // the previous window in use.
    static void Window(std::vector<int> counts) {
        DB::SetIntArray("BeforeTenStageOpenCount", counts);
        FixStageStepManager::Init();
    }

    platform::TestHost host;
};

TEST_F(StepTuningTest, TheTunedCountFollowsTheTableTheVoteTheFloorAndTheLosses) {
    struct Case {
        const char* name;
        bool dynamic;
        int stage;
        std::vector<int> window;
        int lastOffset;
        int losses;
        int expected;
        int offsetAfter;
    };
    const std::vector<int> easy(10, 1), hard(10, 4), atLower(10, 0);
    std::vector<int> lowerBound = {1, 2, 1, 2, 1, 2, 1, 2, 1, 2};  // mean 1.5: on the bound
    // With row 11 (step 20, bounds 1.5 and 3.0, floor 18), an easy window averages 1, below 1.5,
    // so offset 2 becomes 1 and the count is 21. At offset -4 the sum would be 16, which the floor
    // lifts to 18. Four losses with offset 1 give 20 + 0 + 1 = 21.
    const Case cases[] = {
        {"switch off: the row's step", false, 11, easy, 0, 0, 20, 0},
        {"stage 10 keeps the offset", true, 10, easy, 2, 0, 22, 0},
        {"stage 11 votes -1 on an easy window", true, 11, easy, 2, 0, 21, 1},
        {"a hard window votes +1", true, 11, hard, 2, 0, 23, 3},
        {"the offset stays within 4", true, 11, hard, 4, 0, 24, 4},
        {"the floor holds at -4", true, 11, easy, -4, 0, 18, -4},
        {"a mean on the bound votes 0", true, 11, lowerBound, 1, 0, 21, 1},
        {"nine entries vote 0", true, 11, std::vector<int>(9, 1), 1, 0, 21, 1},
        {"four losses give one more", true, 11, easy, 1, 4, 21, 0},
        {"eight losses give two more", true, 11, easy, 1, 8, 22, 0},
        {"a stage without a row works from 0", true, 99, easy, 1, 0, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FixStageStepManager::ForceDynamicSteps = c.dynamic;
        Window(c.window);
        // Written after Init, so the expected counts hold only if the offset is read during the
        // call. Setting both keys also stops the previous case's result from leaking in.
        DB::SetInt("LastDynStepCount", c.lastOffset);
        DB::SetInt("DynStepCount", c.lastOffset);
        DB::SetInt("SameStageFailCount", c.losses);
        EXPECT_EQ(FixStageStepManager::GetDynFixStageStep(c.stage, kDimension), c.expected);
        // Without the switch or before stage 11 no vote is taken, so offsetAfter is only a filler
        // in those rows.
        if (c.dynamic && c.stage >= 11) {
            EXPECT_EQ(FixStageStepManager::DynStepCount(), c.offsetAfter);
        }
    }
    EXPECT_EQ(FixStageStepManager::GetDynFixStageStep(11, 7), 0) << "a variant without a table";
}

// Two opens followed by a win drop the oldest entry, 1, and append 2, so the window stays at ten
// entries.
TEST_F(StepTuningTest, AWinMovesTheAttemptWindowOnAndKeepsTheOffset) {
    Window({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    DB::SetInt("DynStepCount", 3);
    FixStageStepManager::AddStageOpenCount();
    FixStageStepManager::AddStageOpenCount();
    FixStageStepManager::RefreshStageOpenCount();
    EXPECT_EQ(FixStageStepManager::Window(), (std::vector<int>{2, 3, 4, 5, 6, 7, 8, 9, 10, 2}));
    EXPECT_EQ(DB::GetIntArray("BeforeTenStageOpenCount"), FixStageStepManager::Window());
    EXPECT_EQ(FixStageStepManager::LastDynStepCount(), 3);
    EXPECT_EQ(FixStageStepManager::CurStageOpenCount(), 0);
}

TEST(LeagueSteps, TheLeagueCutsByDifficultyAndPosition) {
    ChampionLeagueManager league;
    ChampionLeagueManager::instance = &league;
    struct Case {
        StageData::StageDifficuty difficulty;
        int counter;
        int moves;
        int expected;
    };
    // The raised count is cut and then rounded: 22 less 15 % is 18.7, giving 19, and 23 less 10 %
    // is 20.7, giving 21.
    const Case cases[] = {
        {StageData::StageDifficuty::Hard, 12, 20, 19},       // 22 less 15 % of 22
        {StageData::StageDifficuty::Hard, 27, 20, 19},       // the same position
        {StageData::StageDifficuty::Normal, 1, 20, 20},      // no cut at position 1
        {StageData::StageDifficuty::SuperHard, 5, 20, 21},   // 23 less 10 % of 23
        {StageData::StageDifficuty::Normal, 13, 30, 27},
    };
    for (const Case& c : cases) {
        league.m_currentStage = c.counter;
        EXPECT_EQ(DynamicStage::GetLeagueStep(c.difficulty, c.moves), c.expected) << c.counter << " " << c.moves;
    }
    // The static pointer refers to a local object, so it must be cleared before that object goes
    // out of scope.
    ChampionLeagueManager::instance = nullptr;
}

TEST_F(StepTuningTest, TheVanguardCutByRatingNeverGoesBelowTwenty) {
    auto flags = std::make_unique<testsupport::ScriptedFlags>();
    flags->ints["DynamicStageAB"] = 1;
    CloudFlag::SetInstance(std::move(flags));
    const int lt = App::LT;
    App::LT = 3;
    DynamicStage::Instance().SetStageLevelData({{{30, 4.5f}, {31, 1.0f}, {32, 3.0f}, {33, 2.0f}}});
    struct Case {
        int stage;
        int moves;
        int expected;
    };
    // Stage 32 shows that twenty is a true minimum, since 18 is raised to 20. Stage 34 has no
    // rating and keeps its 30 moves.
    const Case cases[] = {{30, 22, 21}, {31, 24, 20}, {32, 18, 20}, {33, 30, 27}, {34, 30, 30}};
    for (const Case& c : cases) EXPECT_EQ(DynamicStage::GetVanguardUserStep(c.stage, c.moves), c.expected) << c.stage;
    App::LT = 1;
    EXPECT_EQ(DynamicStage::GetVanguardUserStep(31, 24), 24) << "the first day of play keeps the count";
    App::LT = lt;
    DynamicStage::Reset();
    CloudFlag::SetInstance(nullptr);
}

TEST(LevelPlayTime, TheSecondsAreBucketedForTheAnalytics) {
    // Up to 280 a value moves to the next higher ten, even from an exact ten (20 gives 30). From
    // 290 to 300 the seconds stand as they are, 301 is capped at 300, and a negative time gives 0.
    const std::pair<int, int> cases[] = {{-3, 0}, {0, 10}, {9, 10}, {20, 30}, {279, 280}, {280, 290}, {290, 290}, {295, 295}, {300, 300}, {301, 300}};
    for (auto [seconds, bucket] : cases) EXPECT_EQ(GameLogic::PlayTimeBucket(seconds), bucket) << seconds;
}

}  // namespace
}  // namespace tovanest
