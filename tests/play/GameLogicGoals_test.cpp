// Goal credit on the running board: who takes a unit first (curtain, rocket, the level's goals),
// the stagger of a burst of credits, the flights and their arrival in the top bar, the waiting
// rules of goals held open by others, timed levels, and the finish check of the frame.
#include "play/GameLogic.h"

#include <gtest/gtest.h>

#include <functional>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "board/GameArea.h"
#include "board/MatchConfig.h"
#include "board/hits/GridEatingCommand.h"
#include "framework/app/App.h"
#include "framework/services/GameAudioManager.h"
#include "framework/util/Timer.h"
#include "board/stage/ObstacleHitServices.h"
#include "platform/device/Log.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/testing/TestHost.h"
#include "play/UIGameTop.h"
#include "tests/board/BoardTestSupport.h"
#include "tests/framework/RecordingAudio.h"
#include "tests/support/ClockReset.h"
#include "ui/animation/AgileManager.h"
#include "ui/windows/UIWindowAnimation.h"
#include "ui/windows/UIWindowManager.h"

namespace tovanest {
namespace {

using E = GameElements;
using C = TBlockColor;
using stage::CollectItem;

constexpr float kFlight = 0.5f;  // every flying preset's play time in these tests
// One frame in seconds. An event can be seen up to about a frame late, so the tests look a few
// hundredths before and after the expected moment.
constexpr float kDt = 0.01f;

using testing::Goal;

// A logic on a 9x11 board with default layers, a recorded audio back end, and the clocks at 0.
// Frames advance both game clocks by kDt and run the delayed actions, the animation schedule and
// the logic's frame, in the order of the game's loop.
class GameLogicGoalsTest : public ::testing::Test {
protected:
    // The clocks and the config are static and are reset before the logic is built. The flow is
    // then set to playing, because the finish check does not run in another state.
    GameLogicGoalsTest() {
        testsupport::ResetClocks();
        MatchConfig::ResetInstance();
        for (const char* preset : {"CollectElement", "RocketCollectElement", "UIEffect_DiamondFly", "HatBird_Fly"}) {
            AgileManager::SetPresetDuration(preset, kFlight);
        }
        App::m_useSFX = true;
        // The recorder writes into sounds, which is a member of the fixture, so the destructor
        // takes the back end out again before that vector is destroyed.
        GameAudioManager::Init(std::make_unique<testing::RecordingAudio>(sounds));
        logic = std::make_unique<GameLogic>();
        logic->m_gameFlow = TGameFlow::EGameState_Playing;
        area = logic->gameArea.get();
        testing::InitFullBoard(*area);
    }
    ~GameLogicGoalsTest() override {
        // The logic goes first, while the clocks and the audio it uses are still set up. From here
        // on area points to nothing valid.
        logic.reset();
        testsupport::ResetClocks();
        GameAudioManager::Init(nullptr);
        App::m_useSFX = false;
    }

    // The clocks move first, so whatever falls due in this frame fires in it. The logic comes last
    // and sees units that landed in the same frame, which lets the finish check run without a
    // frame of lag.
    void Frame() {
        Timer::AdvanceClocks(kDt);
        Timer::Update();
        AgileManager::Update();
        logic->Update();
    }
    // Frames until the game clock has reached `time` (within rounding).
    void RunUntil(float time) {
        while (Timer::s_currentGameTime < time - 1e-4f) Frame();
    }
    // The slot must have been filled by SetGoals; an empty one may not be dereferenced.
    CollectItem& Slot(int i) { return *area->CollectTargets[static_cast<std::size_t>(i)]; }
    // Fills the slots from the first on and empties the rest, so no goal of an earlier call stays
    // behind. Goals beyond the number of slots are ignored.
    void SetGoals(std::vector<CollectItem> goals) {
        for (std::size_t i = 0; i < area->CollectTargets.size(); ++i) {
            if (i < goals.size()) area->CollectTargets[i] = goals[i];
            else area->CollectTargets[i].reset();
        }
    }
    // The returned reference points into the board's own list and is valid only while the curtain
    // stays in it.
    stage::Curtain& AddCurtain(Position from, Position to, CollectItem goal) {
        stage::Curtain curtain;
        curtain.pointStart = from;
        curtain.pointEnd = to;
        curtain.collectItem = goal;
        area->Curtains.curtains.push_back(curtain);
        return area->Curtains.curtains.back();
    }
    // As with the curtain, the reference points to the record inside the board's list, not to the
    // local copy.
    stage::Rocket& AddRocket(Position at, C color, int count) {
        stage::Rocket rocket;
        rocket.point = at;
        rocket.color = color;
        rocket.count = count;
        area->Rockets.Rockets.push_back(rocket);
        return area->Rockets.Rockets.back();
    }
    // The default delay of -1 leaves the stagger to the logic; a delay of zero or more is passed
    // on as the caller's own. The result does not say whether the unit was counted: a box credit
    // returns false and still raises its goal.
    bool Credit(E element, C color, float delay = -1.0f, std::function<void()> onStart = nullptr) {
        return logic->AddCollect(4, 4, element, color, delay, std::move(onStart));
    }
    // Compares whole names, so sound_collect does not include sound_collect_finished.
    int Count(const std::string& sound) const { return static_cast<int>(std::count(sounds.begin(), sounds.end(), sound)); }

    // Declared before logic, so it is destroyed after it.
    std::vector<std::string> sounds;
    std::unique_ptr<GameLogic> logic;
    GameArea* area = nullptr;
};

// With a window manager: the top bar exists as a window, found by the logic.
class GameLogicTopBarTest : public GameLogicGoalsTest {
protected:
    // The base fixture has already built the logic when the window is made, so the logic has to
    // find the top bar later, through GameTop().
    GameLogicTopBarTest() {
        windows = std::make_unique<UIWindowManager>();
        platform::SceneObject& root = platform::Scene::createObject("UIGameTop");
        root.addComponent<UIWindowAnimation>();
        top = windows->Create<UIGameTop>(root);
    }
    ~GameLogicTopBarTest() override { windows.reset(); }

    // A view object for the element's layer on the cell, as the board presentation would host it.
    platform::SceneObject& PlaceView(int x, int y, E element) {
        auto& sprites = logic->m_gridImgs[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)];
        // The layer list is sized first, since the index taken from the element may lie beyond its
        // current end.
        sprites.layers.resize(static_cast<std::size_t>(GameLayerCount));
        platform::SceneObject& view = platform::Scene::createObject("layer");
        sprites.layers[static_cast<std::size_t>(area->GetElementLayerIndex(element))].item = &view;
        return view;
    }

    // A member of the derived fixture, so it is built after the logic and destroyed before it.
    platform::TestHost host;
    std::unique_ptr<UIWindowManager> windows;
    UIGameTop* top = nullptr;
};

// Claiming and arriving are counted apart. currentNum (collectedCount for the rocket) rises as
// soon as a unit is credited and decides who takes the next one; temp_currentNum
// (temp_collectCount) rises when the unit lands and drives what is shown.
TEST_F(GameLogicTopBarTest, AUnitGoesToTheCurtainThenTheRocketThenTheLevelAndAMetGoalRunsTheFinishCheck) {
    ASSERT_EQ(logic->GameTop(), top);
    // The piece goal needs 2 and gets 1, so it stays open. The box goal is met by its single unit
    // and is the one that asks for the finish check.
    SetGoals({Goal(E::Block, C::Color1, 2), Goal(E::Box, C::None, 1)});
    stage::Curtain& curtain = AddCurtain({6, 0}, {8, 1}, Goal(E::Block, C::Color1, 1));
    // The landing point hangs below the view of the curtain's start cell. Without it the unit
    // would not fly but arrive at once.
    platform::Scene::createObject("CollectTarget", &PlaceView(6, 0, E::Curtain).transform());
    stage::Rocket& rocket = AddRocket({0, 8}, C::Color1, 1);
    rocket.dir = TDirection::EDir_InSitu;  // its firing queues no hit that would hold the finish check
    int accepted = 0;
    logic->OnTargetCollect = [&] { ++accepted; };

    EXPECT_TRUE(Credit(E::Block, C::Color1));
    EXPECT_EQ(curtain.collectItem.currentNum, 1) << "the curtain's own goal first";
    EXPECT_TRUE(Credit(E::Block, C::Color1));
    EXPECT_EQ(rocket.collectedCount, 1) << "the curtain is full: the rocket next";
    EXPECT_TRUE(Credit(E::Block, C::Color1));
    EXPECT_EQ(Slot(0).currentNum, 1) << "then the level's goal";
    EXPECT_FALSE(Credit(E::Box, C::None)) << "boxes sparkle on their goal: nothing flies";
    EXPECT_EQ(rocket.collectedCount, 1) << "rockets take plain pieces only";
    EXPECT_EQ(Slot(1).currentNum, 1);
    EXPECT_EQ(accepted, 2) << "raised for the level's goals only";
    EXPECT_EQ(Slot(0).temp_currentNum, 0) << "nothing has arrived yet";

    // Earlier than the 0.5 s flight, so the curtain's unit is still on its way.
    RunUntil(0.4f);
    EXPECT_EQ(curtain.collectItem.temp_currentNum, 0);
    EXPECT_EQ(logic->StageFinishChecks(), 0);
    // Late enough for a unit held back 0.1 s by the stagger: 0.1 + 0.5 = 0.6.
    RunUntil(0.7f);
    EXPECT_EQ(curtain.collectItem.temp_currentNum, 1);
    EXPECT_TRUE(curtain.needProcessCollect);
    EXPECT_EQ(rocket.temp_collectCount, 1);
    EXPECT_EQ(Slot(0).temp_currentNum, 1);
    EXPECT_EQ(Slot(1).temp_currentNum, 1);
    EXPECT_TRUE(top->SlotView(1).finishShown);
    // The piece goal stands at 1 of 2 and shows its number, while the box goal at 1 of 1 shows the
    // finish mark.
    EXPECT_EQ(top->SlotView(0).number, 1);
    EXPECT_EQ(Count("sound_curtaincollect"), 1);
    EXPECT_EQ(Count("sound_collect"), 2);
    EXPECT_EQ(Count("sound_collect_finished"), 1);
    EXPECT_EQ(logic->StageFinishChecks(), 0) << "the full curtain is opening: its presets hold the check";
    RunUntil(2.0f);
    EXPECT_EQ(logic->StageFinishChecks(), 1) << "the box goal was met";
    EXPECT_FALSE(logic->needCheckStage);
}

TEST_F(GameLogicGoalsTest, ACreditWithoutAStateFliesNothingButArrivesWhenTheFlightWould) {
    // A goal without a colour accepts a piece of any colour, here Color4.
    SetGoals({Goal(E::Block, C::None, 1)});
    EXPECT_TRUE(Credit(E::Block, C::Color4));
    // One entry in the animation schedule keeps the flight's time although there is nothing to
    // show.
    EXPECT_EQ(AgileManager::PlayingCount(), 1);
    // Two frames before the landing; the second look is two frames after it.
    RunUntil(kFlight - 0.02f);
    EXPECT_EQ(logic->StageFinishChecks(), 0);
    EXPECT_FALSE(logic->needCheckStage);
    RunUntil(kFlight + 0.02f);
    EXPECT_EQ(logic->StageFinishChecks(), 1);
    // The check has run and taken its request back, so it does not repeat in later frames.
    EXPECT_FALSE(logic->needCheckStage);
    EXPECT_FLOAT_EQ(area->CurTime, Timer::s_currentGameTime) << "the frame copies the game clock";
}

TEST_F(GameLogicGoalsTest, TheFinishCheckWaitsUntilNothingFlies) {
    // The piece goal gets 1 of 5 and stays open, so the request for the check comes from the ice
    // goal alone.
    SetGoals({Goal(E::Ice, C::None, 1), Goal(E::Block, C::None, 5)});
    EXPECT_FALSE(Credit(E::Ice, C::None)) << "an idle credit completes by itself";
    EXPECT_TRUE(Credit(E::Block, C::Color2));
    // Between the two arrivals: the ice is in at about 0.1 s, the piece lands no earlier than 0.5
    // s. The request has to survive the frames in between.
    RunUntil(0.2f);
    EXPECT_TRUE(logic->needCheckStage) << "the ice goal is met 0.1 s later";
    EXPECT_EQ(logic->StageFinishChecks(), 0) << "but a piece is still flying";
    RunUntil(0.6f);
    EXPECT_EQ(logic->StageFinishChecks(), 1);
    EXPECT_FALSE(logic->needCheckStage);
}

TEST_F(GameLogicGoalsTest, TheFinishCheckWaitsForTheBoardToRestInPlay) {
    // An open goal with moves left: the check decides nothing and the level stays in play.
    SetGoals({Goal(E::Block, C::None, 5)});
    // With no moves left and an open goal the check could end the level, and the following cases
    // would no longer start in play.
    area->LeftSteps(5);
    struct Case {
        const char* what;
        std::function<void(GameLogic&)> hold;
    };
    const Case cases[] = {
        {"the level is not in play", [](GameLogic& l) { l.m_gameFlow = TGameFlow::EGameState_EffectTime; }},
        {"the board is locked", [](GameLogic& l) { l.gameArea->LockFrame = true; }},
        {"pieces are dropping", [](GameLogic& l) { l.gameArea->Droping = true; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The logic is shared by the cases and its counter keeps rising, so a case compares with
        // the value it found.
        const int before = logic->StageFinishChecks();
        logic->needCheckStage = true;
        c.hold(*logic);
        // A held frame must keep the request as well as skip the check; otherwise the frame after
        // the release would have nothing to run.
        Frame();
        EXPECT_EQ(logic->StageFinishChecks(), before);
        EXPECT_TRUE(logic->needCheckStage);
        // Clears all three holds, whichever one the case set, so that the next case is stopped by
        // its own alone.
        logic->m_gameFlow = TGameFlow::EGameState_Playing;
        area->LockFrame = false;
        area->Droping = false;
        Frame();
        EXPECT_EQ(logic->StageFinishChecks(), before + 1);
    }
}

TEST_F(GameLogicGoalsTest, TheFinishCheckWaitsUntilNoHitIsQueued) {
    area->SetLayer(3, 3, E::Ice, 1, C::None);
    // The hit waits 0.3 s in the queue, so at 0.2 s it is still pending and at 2 s it has long
    // been carried out.
    area->CreateEatCommand(3, 3, 3, 3, E::None)->SetHitBy(HitType::Bomb)->StartDelay(0.3f)->Start();
    ASSERT_TRUE(area->HasEatCommand());
    // Raised by hand, as no goal is set here that could raise it.
    logic->needCheckStage = true;
    RunUntil(0.2f);
    EXPECT_EQ(logic->StageFinishChecks(), 0) << "a hit is still queued";
    EXPECT_TRUE(logic->needCheckStage);
    RunUntil(2.0f);
    EXPECT_FALSE(area->HasEatCommand()) << "the board tick ran the hit on the game clock";
    EXPECT_FALSE(area->HasGridElement(3, 3, E::Ice));
    EXPECT_EQ(logic->StageFinishChecks(), 1);
    EXPECT_FALSE(logic->needCheckStage);
}

TEST_F(GameLogicGoalsTest, ABurstOfCreditsIsStaggeredUpToTheEatDuration) {
    struct Case {
        float eatTime;
        float gap;  // game time between the credits
        std::vector<float> delays;
    };
    // Credits in one burst start 0.05 s after one another, capped at the eat time: with 0.07 the
    // third would be due at 0.10 and is held to 0.07. A pause of 0.04 s between credits keeps the
    // burst going, while one of 0.06 s ends it, so the delay starts again from 0.
    const std::vector<Case> cases = {
        {0.3f, 0.0f, {0.0f, 0.05f, 0.10f}},
        {0.07f, 0.0f, {0.0f, 0.05f, 0.07f}},
        {0.3f, 0.04f, {0.0f, 0.05f, 0.10f}},
        {0.3f, 0.06f, {0.0f, 0.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("eat time " + std::to_string(c.eatTime) + ", gap " + std::to_string(c.gap));
        MatchConfig config;
        config.EatTime = c.eatTime;
        MatchConfig::SetInstance(config);
        // Large enough to stay open for the whole burst; a full goal would refuse the credit and
        // leave the delay untested.
        SetGoals({Goal(E::Block, C::None, 100)});
        // A second of quiet ends the burst of the previous case, so the first credit starts from 0
        // again.
        RunUntil(Timer::s_currentGameTime + 1.0f);
        std::vector<float> credited;
        std::vector<float> started;
        for (std::size_t i = 0; i < c.delays.size(); ++i) {
            if (i > 0 && c.gap > 0) RunUntil(Timer::s_currentGameTime + c.gap);
            credited.push_back(Timer::s_currentGameTime);
            Credit(E::Block, C::Color1, -1.0f, [&started] { started.push_back(Timer::s_currentGameTime); });
            EXPECT_NEAR(logic->m_collectDely, c.delays[i], 1e-5f);
        }
        RunUntil(Timer::s_currentGameTime + 1.0f);
        ASSERT_EQ(started.size(), c.delays.size());
        for (std::size_t i = 0; i < started.size(); ++i) {
            // A delayed start is carried out by a frame, so it may come up to one frame after its
            // delay but not before it. The 1e-4 covers rounding of the summed clock.
            EXPECT_GE(started[i] - credited[i], c.delays[i] - 1e-4f);
            EXPECT_LE(started[i] - credited[i], c.delays[i] + kDt + 1e-4f);
        }
    }
}

TEST_F(GameLogicGoalsTest, AGivenStartDelayIsKept) {
    SetGoals({Goal(E::Block, C::None, 10)});
    // Negative means not started yet.
    float started = -1.0f;
    // Opens a burst, so that a staggered second credit would start at 0.05 s and not at the given
    // 0.3 s.
    Credit(E::Block, C::Color1);
    Credit(E::Block, C::Color1, 0.3f, [&] { started = Timer::s_currentGameTime; });
    RunUntil(0.29f);
    EXPECT_LT(started, 0.0f);
    RunUntil(0.35f);
    // Accepts 0.30 to 0.32: the start may fall in the frame that reaches 0.3 or in the one after.
    EXPECT_NEAR(started, 0.3f + kDt, kDt);
}

TEST_F(GameLogicGoalsTest, AFinishedGoalTakesNoMoreAndTheColourDecides) {
    SetGoals({Goal(E::Block, C::Color3, 1)});
    int accepted = 0;
    logic->OnTargetCollect = [&] { ++accepted; };
    // Refused for its colour and not counted, so the single place is still free for the Color3
    // piece.
    EXPECT_FALSE(Credit(E::Block, C::Color2));
    EXPECT_TRUE(Credit(E::Block, C::Color3));
    EXPECT_FALSE(Credit(E::Block, C::Color3)) << "counted as soon as claimed: the goal is full";
    EXPECT_EQ(Slot(0).currentNum, 1);
    EXPECT_EQ(accepted, 1);
}

TEST_F(GameLogicGoalsTest, GoalsHeldOpenByOthersWaitForThem) {
    struct Case {
        const char* name;
        std::vector<CollectItem> goals;
        int index;
        bool finished;
    };
    // Sets the claimed count only. That is enough, because a goal counts as finished by its claims
    // and not by its landings.
    auto done = [](E target, int num) {
        CollectItem goal = Goal(target, C::None, num);
        goal.currentNum = num;
        return goal;
    };
    // Ice waits for an ice-box goal and under-cream for a can goal, but not the other way round.
    // The slot order does not matter: the can goal stands before the under-cream goal that waits
    // for it. A goal with a count of 0, an empty slot and an index past the slots all report
    // unfinished.
    const std::vector<Case> cases = {
        {"ice with an open ice-box goal", {done(E::Ice, 2), Goal(E::IceBox, C::None, 1)}, 0, false},
        {"ice once the ice boxes are done", {done(E::Ice, 2), done(E::IceBox, 1)}, 0, true},
        {"under-cream with an open can goal", {Goal(E::UnderCreamCan, C::None, 3), done(E::UnderCream, 4)}, 1, false},
        {"under-cream once the cans are done", {done(E::UnderCreamCan, 3), done(E::UnderCream, 4)}, 1, true},
        {"an ice-box goal waits for nobody", {done(E::IceBox, 1), Goal(E::Ice, C::None, 2)}, 0, true},
        {"a goal without a count", {Goal(E::Block, C::None, 0)}, 0, false},
        {"an empty slot", {}, 2, false},
        {"outside the slots", {done(E::Block, 1)}, 4, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetGoals(c.goals);
        EXPECT_EQ(logic->CollectItemIsFinished(c.index), c.finished);
    }

    SetGoals({done(E::Ice, 2), Goal(E::IceBox, C::None, 1)});
    Credit(E::Ice, C::None);
    EXPECT_EQ(Slot(0).currentNum, 3) << "held open, the ice goal keeps counting beyond its number";
    // Closes the ice-box goal. The ice goal at 3 of 2 is now finished, and the next ice credit
    // leaves it at 3.
    Slot(1).currentNum = 1;
    Credit(E::Ice, C::None);
    EXPECT_EQ(Slot(0).currentNum, 3);
}

TEST_F(GameLogicTopBarTest, AnIdleCreditSparklesOnTheGoalAfterItsDelay) {
    SetGoals({Goal(E::Ice, C::None, 2)});
    EXPECT_FALSE(Credit(E::Ice, C::None));
    EXPECT_EQ(Slot(0).currentNum, 1);
    // The sparkle's delay is 0.1 s, so these two looks lie just before and just after it.
    RunUntil(0.09f);
    EXPECT_EQ(Slot(0).temp_currentNum, 0);
    RunUntil(0.12f);
    EXPECT_EQ(Slot(0).temp_currentNum, 1);
    EXPECT_EQ(top->SlotView(0).number, 1);
    EXPECT_TRUE(top->SlotView(0).numberShown);
    EXPECT_EQ(Count("sound_collect"), 1);

    RunUntil(1.0f);
    // The second unit fills the goal at 2 of 2, and the finish mark takes the place of the number.
    Credit(E::Ice, C::None);
    RunUntil(1.2f);
    EXPECT_TRUE(top->SlotView(0).finishShown);
    EXPECT_FALSE(top->SlotView(0).numberShown);
    EXPECT_EQ(Count("sound_collect_finished"), 1);
    EXPECT_EQ(logic->StageFinishChecks(), 1);
}

TEST_F(GameLogicGoalsTest, AnObstacleThatCreditsItselfIsLeftToComplete) {
    SetGoals({Goal(E::HardMachine, C::None, 1)});
    EXPECT_TRUE(Credit(E::HardMachine, C::None));
    EXPECT_EQ(Slot(0).currentNum, 1);
    // Well past the flight time, which shows that no arrival was scheduled for this unit.
    RunUntil(1.0f);
    EXPECT_FALSE(logic->needCheckStage);
    EXPECT_EQ(logic->StageFinishChecks(), 0);
    // The obstacle reports its own arrival with the goal's slot index. No frame follows, so the
    // request can still be seen standing.
    logic->OnAddCollectEnd(0);
    EXPECT_TRUE(logic->needCheckStage);
}

TEST_F(GameLogicTopBarTest, ATimedLevelCreditsOnlyRewardsAsCoins) {
    area->StageType = StageData::StageType::TimeReward;
    // The coins for one reward; two rewards give 2 * 5 = 10.
    area->RewardCoin = 5;
    SetGoals({Goal(E::Block, C::None, 10)});
    // Refused although a matching goal is open, because goals take nothing in a timed level.
    EXPECT_FALSE(Credit(E::Block, C::Color1));
    EXPECT_EQ(Slot(0).currentNum, 0);
    EXPECT_TRUE(Credit(E::Reward, C::None));
    EXPECT_TRUE(Credit(E::Reward, C::None));
    // Coins count on landing, not on crediting. The later look allows 0.1 s more for the second
    // reward's stagger.
    RunUntil(kFlight - 0.02f);
    EXPECT_EQ(logic->m_stageRewardCoin, 0);
    RunUntil(kFlight + 0.1f);
    EXPECT_EQ(logic->m_stageRewardCoin, 10);
    EXPECT_EQ(top->ShownRewardCoin(), 10);
}

TEST_F(GameLogicGoalsTest, ACurtainViewWithoutItsLandingPointStillReceivesTheUnit) {
    testing::EditorLogCapture log;
    SetGoals({Goal(E::Block, C::Color1, 5)});
    stage::Curtain& curtain = AddCurtain({2, 2}, {3, 3}, Goal(E::Block, C::Color1, 2));
    curtain.InitBlock(*area);

    // False because nothing flies, yet the curtain has taken the unit, as the counts below show.
    EXPECT_FALSE(Credit(E::Block, C::Color1));
    EXPECT_TRUE(platform::Log::contains(platform::LogLevel::Error, "AddCurtainCollect"));
    EXPECT_EQ(curtain.collectItem.currentNum, 1);
    EXPECT_EQ(curtain.collectItem.temp_currentNum, 1) << "arrived at once";
    EXPECT_TRUE(curtain.needProcessCollect);
    EXPECT_FALSE(curtain.NeedDestory());
    // The second unit makes 2 of 2, all of it landed, which is what lets the curtain open.
    Credit(E::Block, C::Color1);
    EXPECT_TRUE(curtain.NeedDestory()) << "the curtain can open";
    EXPECT_EQ(Count("sound_curtaincollect"), 2);
    Credit(E::Block, C::Color1);
    EXPECT_EQ(Slot(0).currentNum, 1) << "the full curtain passes the rest on";
}

TEST_F(GameLogicTopBarTest, AUnitLandingAfterItsCurtainHasGoneIsDropped) {
    SetGoals({Goal(E::Block, C::Color1, 5)});
    // The returned reference is not kept, because clear() below destroys the record while the unit
    // is in the air.
    AddCurtain({2, 2}, {3, 3}, Goal(E::Block, C::None, 3));
    platform::Scene::createObject("CollectTarget", &PlaceView(2, 2, E::Curtain).transform());
    EXPECT_TRUE(Credit(E::Block, C::Color6));
    area->Curtains.curtains.clear();
    // Past the landing, which has to cope with a curtain that is no longer in the list.
    RunUntil(1.0f);
    EXPECT_EQ(Count("sound_curtaincollect"), 0);
    EXPECT_EQ(Slot(0).currentNum, 0);
}

TEST_F(GameLogicGoalsTest, ARocketTakesPiecesOfItsColourUntilFullAndCountsTheLandings) {
    SetGoals({Goal(E::Block, C::Color2, 5)});
    stage::Rocket& rocket = AddRocket({4, 0}, C::Color2, 2);
    EXPECT_TRUE(Credit(E::Block, C::Color2));
    // Sets the two landings apart: the first comes at about 0.5 s and the second at about 0.7 s,
    // so the looks at 0.6 and 0.8 see one and then two.
    RunUntil(0.2f);
    EXPECT_TRUE(Credit(E::Block, C::Color2));
    // With true the claims are compared with the count, with false the landings: here 2 of 2
    // claimed and none landed. Claims decide whether the rocket takes another piece, landings when
    // it fires.
    EXPECT_TRUE(rocket.CollectFinish(true));
    EXPECT_FALSE(rocket.CollectFinish(false));
    EXPECT_TRUE(Credit(E::Block, C::Color2));
    EXPECT_EQ(Slot(0).currentNum, 1) << "the full rocket passes the third on";
    // Matches neither the rocket nor the level's goal, so nobody takes it.
    EXPECT_TRUE(Credit(E::Block, C::Color1) == false);
    RunUntil(0.6f);
    EXPECT_EQ(rocket.temp_collectCount, 1);
    EXPECT_EQ(Count("sound_rockethit"), 1);
    RunUntil(0.8f);
    EXPECT_EQ(rocket.temp_collectCount, 2);
    EXPECT_TRUE(rocket.CollectFinish(false));
    EXPECT_EQ(Count("sound_rockethit"), 1) << "the last landing fires instead";
}

TEST_F(GameLogicGoalsTest, ObstacleRecordsCreditThroughTheLogic) {
    SetGoals({Goal(E::Box, C::None, 3), Goal(E::HardMachine, C::None, 1)});
    // Static access that reaches the running logic, so obstacle records can credit without holding
    // a GameLogic themselves.
    stage::ObstacleHitServices& services = GameLogic::ObstacleServices();
    // The index is the goal's slot, the same number that is handed back to OnAddCollectEnd below.
    EXPECT_EQ(services.GetCollectTargetIndex(E::HardMachine, C::None), 1);
    EXPECT_TRUE(services.AddCollect(1, 1, E::HardMachine, C::None, -1.0f));
    EXPECT_EQ(Slot(1).currentNum, 1);
    services.OnAddCollectEnd(1);
    EXPECT_TRUE(logic->needCheckStage);
    services.PlaySound("sound_x");
    EXPECT_EQ(Count("sound_x"), 1);
}

TEST_F(GameLogicTopBarTest, CellPositionsComeFromTheCellViews) {
    for (int x = 2; x <= 3; ++x) {
        for (int y = 3; y <= 4; ++y) {
            platform::SceneObject& cell = platform::Scene::createObject("cell");
            // Places a cell at (10x, -10y), so the expected positions can be read off the indices:
            // (3, 4) is at x = 30.
            cell.transform().setPosition({x * 10.0f, -y * 10.0f, 0.0f});
            logic->m_gridImgs[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)].trans = &cell;
        }
    }
    EXPECT_FLOAT_EQ(logic->GetTransPos(3, 4).x, 30.0f);
    EXPECT_FLOAT_EQ(logic->GetTransPos(0, 0).x, 0.0f) << "no view";
    EXPECT_FLOAT_EQ(logic->GetTransPos(-1, 20).y, 0.0f) << "off the board";
    // The mean of the 2 by 2 cells from (2, 3): x = (20 + 30) / 2 = 25 and y = -(30 + 40) / 2 =
    // -35.
    const platform::Vector3 centre = logic->GetBigTransPos(2, 3, 2, 2);
    EXPECT_FLOAT_EQ(centre.x, 25.0f);
    EXPECT_FLOAT_EQ(centre.y, -35.0f);
    EXPECT_FLOAT_EQ(logic->GetLayerViewPos(3, 4, E::Rocket).x, 30.0f) << "no layer view: the cell's centre";
    // Once the layer has a view of its own, that view's position counts and no longer the cell's.
    platform::SceneObject& view = PlaceView(3, 4, E::Rocket);
    view.transform().setPosition({7.0f, 8.0f, 0.0f});
    EXPECT_FLOAT_EQ(logic->GetLayerViewPos(3, 4, E::Rocket).x, 7.0f);
}

TEST_F(GameLogicTopBarTest, HatAndBowTieCreditsFlyToTheirGoal) {
    SetGoals({Goal(E::Hat, C::None, 2), Goal(E::BowTieBox, C::None, 1)});
    area->SetLayer(5, 5, E::Hat, 1, C::None);
    EXPECT_TRUE(logic->AddHatCollect(5, 5));
    EXPECT_TRUE(logic->AddBowTieBoxCollect(6, 6));
    // One of two hats is claimed, so there is still a use for more.
    EXPECT_FALSE(area->hasHatClosed) << "the hat goal is still open";
    RunUntil(kFlight + 0.05f);
    EXPECT_EQ(Slot(0).temp_currentNum, 1);
    EXPECT_EQ(Slot(1).temp_currentNum, 1);

    SetGoals({Goal(E::Box, C::None, 1)});
    // The two calls differ here: the hat credit returns true even without a goal, the bow-tie one
    // returns false.
    EXPECT_TRUE(logic->AddHatCollect(5, 5)) << "no hat goal: nothing flies";
    EXPECT_TRUE(area->hasHatClosed) << "and the hats close";
    EXPECT_FALSE(logic->AddBowTieBoxCollect(6, 6));
    // The flights of the first half ended at about 0.5 s, and the two calls without a goal have
    // added none.
    EXPECT_EQ(AgileManager::PlayingCount(), 0);
}

}  // namespace
}  // namespace tovanest
