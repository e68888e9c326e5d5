// Fly bombs on the running board: the launch (the cross hit, one plane or three, one sound), the
// target tiers and their weighted draws on the board's seeded source, the targets of planes that
// carry a special, the flight and the strike, re-targeting on arrival, hovering without a target,
// and the end of every plane at once.
#include "board/FlyBombManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "board/BoardGeometry.h"
#include "board/FlyBomb.h"
#include "board/FlyBombSnapshot.h"
#include "board/GameArea.h"
#include "board/GameBlock.h"
#include "play/GameLogic.h"
#include "board/GameRandom.h"
#include "board/MatchConfig.h"
#include "board/hits/GridEatingCommand.h"
#include "framework/app/App.h"
#include "framework/services/GameAudioManager.h"
#include "framework/app/State.h"
#include "framework/util/Timer.h"
#include "board/stage/StageData.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "tests/board/BoardPicture.h"
#include "tests/board/HitPicture.h"
#include "tests/board/RunningLogicTest.h"
#include "tests/board/BoardTestSupport.h"
#include "tests/framework/RecordingAudio.h"
#include "tests/ui/EffectTestSupport.h"
#include "ui/animation/AgileManager.h"
#include "ui/effects/EffectManager.h"

namespace tovanest {

// Plane states by name in failure messages.
void PrintTo(FlyBombState state, std::ostream* os) { *os << ToString(state); }

namespace {

using E = GameElements;
using C = TBlockColor;
using S = FlyBombState;
using testing::Rows;

constexpr float kDt = 0.01f;
// The timed stand-ins' play times of the presets (no animation data in these tests).
constexpr float kTakeOff = 0.3f;
constexpr float kFlight = 0.5f;
constexpr float kHover = 0.4f;

// Five rows of plain pieces, no three alike in a line, and no red among them.
const std::vector<std::string_view> kGreenBoard = {
    /*    0 1 2 3 4 5 6 7 8 */
    /*0*/ "G B Y P O G B Y P",
    /*1*/ "B Y P O G B Y P O",
    /*2*/ "Y P O G B Y P O G",
    /*3*/ "P O G B Y P O G B",
    /*4*/ "O G B Y P O G B Y",
};

// A running level's logic on a board painted per test, its clocks at 1 s, and a recorded audio
// back end. Frames advance the clocks by kDt and run the delayed actions, the animation schedule
// and the logic's frame, in the order of the game's loop. The level has an open goal (so it is not
// finished) and no fly-bomb scores until a test gives them.
class FlyBombTest : public testing::RunningLogicTest {
protected:
    void SetUp() override {
        RunningLogicTest::SetUp();
        flyBombs = logic->FlyBombManager.get();
        snapshot = &flyBombs->SnapShot;
        Timer::AdvanceClocks(1.0f);
        area->CurTime = Timer::s_currentGameTime;
    }
    void TearDown() override {
        flyBombs->ClearFlyBombData();
        RunningLogicTest::TearDown();
    }

    // Paints the board; `collect` is a colour still to collect (None: the open goal is boxes).
    void Board(const std::vector<std::string_view>& rows, C collect = C::None) {
        testing::Paint(*area, rows);
        area->CollectTargets = {};
        area->CollectTargets[0] = collect != C::None ? testing::Goal(E::Block, collect, 99) : testing::Goal(E::Box, C::None, 99);
        area->RefreshCollectBlockColors();
        area->ElementFlyBombScore.assign(GameArea::ElementCount, 0);
        snapshot->TakeAllGridSnapshot();
    }
    void Score(E element, int score) { area->ElementFlyBombScore[static_cast<std::size_t>(element)] = score; }
    // A piece of that kind instead of the painted one.
    GameBlock* Put(Position cell, E element, int hp = 1, C color = C::None) {
        area->MakeBlockFree(cell.x, cell.y);
        return testing::PlacePiece(*area, cell, element, hp, color);
    }
    void Empty(Position cell) { area->MakeBlockFree(cell.x, cell.y); }
    // Ice of `hp` under the cell's piece (the snapshot follows the layer write).
    void Ice(Position cell, int hp) { area->SetLayer(cell.x, cell.y, E::Ice, hp, C::None); }

    void Frame() {
        Timer::AdvanceClocks(kDt);
        Timer::Update();
        AgileManager::Update();
        logic->Update();
    }
    // Frames until the condition holds, at most `seconds` of game time; false if it never did.
    template <class F>
    bool RunUntil(F&& done, float seconds = 5.0f) {
        const float end = Timer::s_currentGameTime + seconds;
        while (!done()) {
            if (Timer::s_currentGameTime > end) return false;
            Frame();
        }
        return true;
    }
    FlyBomb& Plane(std::size_t i) { return *flyBombs->m_flyBombs.at(i); }
    int Count(const std::string& sound) const { return static_cast<int>(std::count(sounds.begin(), sounds.end(), sound)); }
    int Aims(Position cell) const { return snapshot->AimingCount(cell); }
    // A twin of the board's source as it stands now: it predicts the next draws.
    GameRandom Twin() const {
        GameRandom twin;
        twin.SetSeed(area->m_gameRandom.GetSeed());
        return twin;
    }

    testing::EditorLogCapture capture;
    FlyBombManager* flyBombs = nullptr;
    FlyBombSnapshot* snapshot = nullptr;
};

// ---------------------------------------------------------------------------------------------
// The launch

TEST_F(FlyBombTest, ALaunchPostsItsCrossHitThenItsPlanesAndPlaysOneSound) {
    struct Case {
        const char* name;
        float delay;
        bool cross;
        E special;
        float crossDelay;  // start delay of the cross's centre
        std::vector<E> planes;
        std::vector<float> delays;
    };
    const float crossDelay = MatchConfig::Instance().FlyBombCrossEatDelay;
    const Case cases[] = {
        {"a destroyed fly bomb", 0.2f, true, E::None, crossDelay + 0.2f, {E::None}, {0.2f}},
        {"two fly bombs swapped", 0.0f, true, E::FlyBomb, 0.0f, {E::None, E::None, E::None}, {0.0f, 0.1f, 0.2f}},
        {"a fly bomb and a line piece", 0.0f, true, E::LineVertical, 0.0f, {E::LineVertical}, {0.0f}},
        {"a fly bomb fired by a rainbow", 0.0f, false, E::None, 0.0f, {E::None}, {0.0f}},
    };
    const float ring = MatchConfig::Instance().BombEffectInterval;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Board(kGreenBoard);
        sounds.clear();
        flyBombs->StartFlyBombs({4, 2}, c.delay, c.cross, c.special);

        // The cell and its four neighbours, the centre first and the ring one bomb interval later.
        const std::string cross = Rows({/*    0 1 2 3 4 5 6 7 8 */
                                        /*0*/ ". . . . . . . . .",
                                        /*1*/ ". . . . 1 . . . .",
                                        /*2*/ ". . . 1 0 1 . . .",
                                        /*3*/ ". . . . 1 . . . .",
                                        /*4*/ ". . . . . . . . ."});
        const std::string none = Rows({". . . . . . . . .", ". . . . . . . . .", ". . . . . . . . .", ". . . . . . . . .",
                                       ". . . . . . . . ."});
        EXPECT_EQ(testing::HitSteps(*area, HitType::Bomb, c.crossDelay, ring, 5), c.cross ? cross : none);

        ASSERT_EQ(flyBombs->GetFlyBombCount(), static_cast<int>(c.planes.size()));
        for (std::size_t i = 0; i < c.planes.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(Plane(i).m_special, c.planes[i]);
            EXPECT_FLOAT_EQ(Plane(i).m_delay, c.delays[i]);
            EXPECT_EQ(Plane(i).m_startPos, Position(4, 2));
            EXPECT_EQ(Plane(i).m_targetPos, Position::UnAvailablePos);
            // A plain plane waits for its take-off; one with a special flies at once.
            EXPECT_EQ(Plane(i).m_currentState, c.planes[i] == E::None ? S::PreFly : S::Flying);
        }
        EXPECT_EQ(Count("sound_bomb_fly"), 1);
        flyBombs->ClearFlyBombData();
        area->Init();
    }
}

TEST_F(FlyBombTest, TheThreePlanesOfTwoFlyBombsTakeOffATenthOfASecondApartForThreeDifferentTargets) {
    Board(kGreenBoard);
    Score(E::Egg, 1);
    const std::set<Position> eggs = {{0, 0}, {8, 0}, {0, 4}};
    for (Position egg : eggs) Put(egg, E::Egg);
    const float launch = Timer::s_currentGameTime;
    flyBombs->StartFlyBombs({4, 2}, 0.0f, true, E::FlyBomb);
    std::vector<float> takeOff(3, -1.0f);
    ASSERT_TRUE(RunUntil([&] {
        for (std::size_t i = 0; i < 3; ++i) {
            if (takeOff[i] < 0.0f && Plane(i).m_currentState != S::PreFly) takeOff[i] = Timer::s_currentGameTime;
        }
        return std::none_of(takeOff.begin(), takeOff.end(), [](float t) { return t < 0.0f; });
    }));
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const float due = launch + 0.1f * static_cast<float>(i) + kTakeOff;
        EXPECT_GE(takeOff[i], due - 1e-4f);
        EXPECT_LE(takeOff[i], due + kDt + 1e-4f);
    }
    // Each aim takes its egg's only entry from the next plane's choice.
    std::set<Position> targets;
    for (std::size_t i = 0; i < 3; ++i) targets.insert(Plane(i).m_targetPos);
    EXPECT_EQ(targets, eggs);
    for (Position egg : eggs) EXPECT_EQ(Aims(egg), 1) << egg.ToString();
}

// ---------------------------------------------------------------------------------------------
// Plain planes: the tiers

TEST_F(FlyBombTest, TheFirstTierEntersPieceObstaclesByScoreLessOneEntryPerAim) {
    struct Case {
        const char* name;
        std::vector<std::pair<Position, int>> eggs;  // cell and score
        std::vector<Position> aims;
        int weight;                      // blockFirstPriorityCount
        std::vector<Position> entries;   // the list drawn from, in scan order
    };
    const Position a(2, 1);
    const Position b(6, 3);
    const Case cases[] = {
        {"one egg of score 10", {{a, 10}}, {}, 1, std::vector<Position>(10, a)},
        {"one aim takes one entry", {{a, 10}}, {a}, 0, std::vector<Position>(9, a)},
        {"two eggs of score 1", {{a, 1}, {b, 1}}, {}, 2, {a, b}},
        {"the other egg is left to the second plane", {{a, 1}, {b, 1}}, {a}, 1, {b}},
        {"a score of 0 leaves the egg out", {{a, 0}}, {}, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Board(kGreenBoard);
        for (const auto& [cell, score] : c.eggs) {
            Put(cell, E::Egg);
            Score(E::Egg, score);
        }
        // Plain pieces, specials, invincible pieces and pieces being changed never count.
        Put({0, 0}, E::LineHorizontal);
        Put({8, 4}, E::BowTieBox, 2);
        Put({4, 4}, E::Vase)->curState(BlockState::ChangingElement);
        Score(E::Vase, 5);
        Score(E::BowTieBox, 5);
        for (Position cell : c.aims) snapshot->AddAimingPos(cell.ToInt());

        GameRandom twin = Twin();
        const int found = snapshot->GetBlockFirstPos();
        EXPECT_EQ(snapshot->blockFirstPriorityCount, c.weight);
        if (c.entries.empty()) {
            EXPECT_EQ(found, -1);
            continue;
        }
        const Position drawn = c.entries[static_cast<std::size_t>(twin.Range(0, static_cast<int>(c.entries.size())))];
        EXPECT_EQ(found, drawn.ToInt());
        EXPECT_EQ(area->m_gameRandom.GetSeed(), twin.GetSeed()) << "one draw";
        snapshot->ClearAimingPos();
    }
}

TEST_F(FlyBombTest, APlainPlaneKeepsItsFirstTierPieceByWeightAgainstTheObstacles) {
    // One egg of score 10 (10 entries, weight 10 - 9 = 1) against three cells of ice: the egg
    // stays only when the draw over 0..3 gives 0.
    std::set<Position> seen;
    for (int seed = 1; seed <= 24; ++seed) {
        SCOPED_TRACE(seed);
        Board(kGreenBoard);
        Score(E::Egg, 10);
        Score(E::Ice, 1);
        Put({4, 0}, E::Egg);
        const std::vector<Position> ice = {{1, 2}, {5, 1}, {7, 4}};  // scan order: by column
        for (Position cell : ice) Ice(cell, 1);
        ASSERT_EQ(snapshot->GetGridListAvaliableCount(), 3);
        area->SetSeed(seed * 7919);

        GameRandom twin = Twin();
        twin.Range(0, 10);  // the first tier's draw
        Position expected(4, 0);
        if (twin.Range(0, 3 + 1) >= 1) expected = ice[static_cast<std::size_t>(twin.Range(0, 3))];
        const Position target = snapshot->GetPos();
        EXPECT_EQ(target, expected);
        seen.insert(target);
    }
    EXPECT_TRUE(seen.count({4, 0}) > 0 && seen.size() > 1) << "both outcomes occur over the seeds";
}

TEST_F(FlyBombTest, TheObstacleDrawWeighsCellsByScoreAndSkipsCellsTheirAimsUseUp) {
    Board(kGreenBoard);
    Score(E::Ice, 2);
    Ice({1, 1}, 2);  // two hits left
    Score(E::Egg, 0);
    EXPECT_EQ(snapshot->gridSnapshot[1][1], (FlyBombGridSnapShot{2, 2}));
    EXPECT_EQ(snapshot->GetGridListAvaliableCount(), 1);
    snapshot->AddAimingPos(Position(1, 1).ToInt());
    EXPECT_EQ(snapshot->GetGridListAvaliableCount(), 1) << "one plane leaves one hit";
    snapshot->AddAimingPos(Position(1, 1).ToInt());
    EXPECT_EQ(snapshot->GetGridListAvaliableCount(), 0);
    EXPECT_EQ(snapshot->GetGridListRandomAvaliablePos(), -1);
    snapshot->ClearAimingPos();

    // A second cell: each cell entered as often as its score (2), one draw over the four entries.
    Ice({6, 0}, 1);
    GameRandom twin = Twin();
    const std::vector<Position> entries = {{1, 1}, {1, 1}, {6, 0}, {6, 0}};
    EXPECT_EQ(snapshot->GetGridListRandomAvaliablePos(), entries[static_cast<std::size_t>(twin.Range(0, 4))].ToInt());

    // A hit that ends counts one less; clearing the cell takes it out.
    snapshot->ReduceGridSnapshot(1, 1, E::Ice);
    EXPECT_EQ(snapshot->gridSnapshot[1][1].canHitCount, 1);
    snapshot->ClearGridSnapshot(6, 0);
    EXPECT_EQ(snapshot->GetGridListAvaliableCount(), 1);

    // Obstacles whose score is 0 are never drawn, so they do not compete with the pieces either:
    // the plane takes a piece instead of finding nothing.
    Board(kGreenBoard);
    Ice({3, 3}, 2);
    EXPECT_EQ(snapshot->gridSnapshot[3][3].canHitCount, 2);
    EXPECT_EQ(snapshot->GetGridListAvaliableCount(), 0);
    EXPECT_TRUE(GameArea::CheckPosAvailable(snapshot->GetPos()));
}

TEST_F(FlyBombTest, WithoutPieceObstaclesOrObstacleTargetsThePlaneTakesColoursThenFruitsThenAnyPiece) {
    // Reds to collect: the second tier takes a red that no plane aims at.
    Board({/*    0 1 2 3 4 5 6 7 8 */
           /*0*/ "G B R P O G B Y P",
           /*1*/ "B Y P O G B Y P O",
           /*2*/ "Y P O G B Y P O G",
           /*3*/ "P O G B Y P R G B"},
          C::Color1);
    snapshot->AddAimingPos(Position(2, 0).ToInt());
    EXPECT_EQ(snapshot->GetPos(), Position(6, 3));
    snapshot->AddAimingPos(Position(6, 3).ToInt());
    EXPECT_EQ(snapshot->GetBlockSecondPos(), -1) << "every red is aimed at";
    snapshot->ClearAimingPos();

    // No colour to collect: the pieces below a fruit, down to the special under them.
    Board({/*    0 1 2 3 4 5 6 7 8 */
           /*0*/ "G B Y . O G B Y P",
           /*1*/ "B Y P O G B Y P O",
           /*2*/ "Y P O G B Y P O G",
           /*3*/ "P O G H Y P O G B",
           /*4*/ "O G B Y P O G B Y"});
    Put({3, 0}, E::Fruit);
    EXPECT_EQ(snapshot->GetBlockSecondPos(), -1);
    EXPECT_EQ(snapshot->GetFruitList(), std::vector<int>{Position(3, 0).ToInt()});
    snapshot->AddAimingPos(Position(3, 1).ToInt());
    EXPECT_EQ(snapshot->GetPos(), Position(3, 2)) << "(3, 1) is aimed at, (3, 3) is the line piece";

    // No fruit either: any piece that no plane aims at, invincible pieces left out.
    Board({/*    0 1 2 3 4 5 6 7 8 */
           /*0*/ ". . . . R . . . .",
           /*1*/ ". . . . G . . . ."});
    Put({4, 1}, E::Chess);
    EXPECT_EQ(snapshot->GetPos(), Position(4, 0));
    snapshot->AddAimingPos(Position(4, 0).ToInt());
    EXPECT_EQ(snapshot->GetPos(), Position::UnAvailablePos) << "nothing left";
}

// ---------------------------------------------------------------------------------------------
// Planes that carry a special

TEST_F(FlyBombTest, ALineCarryingPlaneDrawsOneOfTheBestLinesThenACandidateInIt) {
    // Reds to collect: three in column 2, three in column 5, one in column 7.
    const std::vector<std::string_view> rows = {
        /*    0 1 2 3 4 5 6 7 8 */
        /*0*/ "G B Y P O R B Y P",
        /*1*/ "B Y R O G B Y P O",
        /*2*/ "Y P O G B Y P O G",
        /*3*/ "P O R B Y R O R B",
        /*4*/ "O G R Y P R G B Y",
    };
    std::set<int> columns;
    for (int seed = 1; seed <= 16; ++seed) {
        SCOPED_TRACE(seed);
        Board(rows, C::Color1);
        area->SetSeed(seed * 104729);
        GameRandom twin = Twin();
        const int column = twin.Range(0, 2) == 0 ? 2 : 5;
        const std::vector<int> reds = column == 2 ? std::vector<int>{1, 3, 4} : std::vector<int>{0, 3, 4};
        const Position expected(column, reds[static_cast<std::size_t>(twin.Range(0, 3))]);
        EXPECT_EQ(snapshot->GetSpecialPos(E::LineVertical), expected);
        columns.insert(column);
    }
    EXPECT_EQ(columns, (std::set<int>{2, 5}));

    // By rows: row 3 holds three reds, the others fewer.
    Board(rows, C::Color1);
    GameRandom twin = Twin();
    twin.Range(0, 1);
    const int x = std::vector<int>{2, 5, 7}[static_cast<std::size_t>(twin.Range(0, 3))];
    EXPECT_EQ(snapshot->GetSpecialPos(E::LineHorizontal), Position(x, 3));
}

TEST_F(FlyBombTest, ABombCarryingPlaneAimsWhereItsSquareHoldsMostCandidatesElseAtTheMostCoveredFruit) {
    // Piece obstacles: the square around (2, 2) holds five of them, every other square fewer.
    Board({/*    0 1 2 3 4 5 6 7 8 */
           /*0*/ "G B Y P O G B Y P",
           /*1*/ "B Y P O G B Y P O",
           /*2*/ "Y P O G B Y P O G",
           /*3*/ "P O G B Y P O G B",
           /*4*/ "O G B Y P O G B Y"});
    for (Position cell : {Position(0, 2), Position(2, 0), Position(2, 2), Position(4, 2), Position(2, 4), Position(8, 4)})
        Put(cell, E::Egg);
    EXPECT_EQ(snapshot->GetSpecialPos(E::Bomb), Position(2, 2));

    // Nothing worth a bomb: plain pieces of no use and nothing under them. The fruit with two
    // pieces below it wins over the one with one.
    Board({/*    0 1 2 3 4 5 6 7 8 */
           /*0*/ "G B Y P O G B Y P",
           /*1*/ "B Y P O G B Y P O",
           /*2*/ "Y P O G B Y P O G",
           /*3*/ "# # # # # # # # #"});
    Put({1, 1}, E::Fruit);
    Put({6, 0}, E::Fruit);
    EXPECT_EQ(snapshot->GetSpecialPos(E::Bomb), Position(6, 0));
    // A line falls back to the pieces under the fruits instead.
    const Position line = snapshot->GetSpecialPos(E::LineVertical);
    EXPECT_TRUE(line == Position(1, 2) || line == Position(6, 1) || line == Position(6, 2)) << line.ToString();
}

// ---------------------------------------------------------------------------------------------
// Arrival

TEST_F(FlyBombTest, ATargetIsWorthAStrikeWhenSomethingOfUseIsHitThere) {
    struct Case {
        const char* name;
        std::function<void()> setUp;  // on the cell (4, 2) of the green board
        bool worth;
    };
    const Position cell(4, 2);
    const Case cases[] = {
        {"a piece of no use", [] {}, false},
        {"a piece of no use over ice", [&] { Ice(cell, 1); }, true},
        {"a piece to collect", [&] { Put(cell, E::Block, 1, C::Color1); }, true},
        {"a piece under a fruit", [&] { Put({4, 0}, E::Fruit); }, true},
        {"a piece under a chess piece", [&] { Put({4, 1}, E::Chess); }, true},
        {"a piece obstacle", [&] { Put(cell, E::Egg); }, true},
        {"a special", [&] { Put(cell, E::LineHorizontal); }, false},
        {"a special over ice", [&] {
             Put(cell, E::Bomb);
             Ice(cell, 1);
         },
         true},
        {"nothing", [&] { Empty(cell); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Board(kGreenBoard, C::Color1);
        c.setUp();
        FlyBomb plane(*snapshot, {0, 0}, E::None, 0.0f);
        EXPECT_EQ(plane.IsTargetAvaliable(cell.x, cell.y), c.worth);
        // After more than five changes, or once the level is finished, every target is.
        plane.changeCount = 6;
        EXPECT_TRUE(plane.IsTargetAvaliable(cell.x, cell.y));
        plane.changeCount = 0;
        area->CollectTargets[0]->currentNum = 99;
        EXPECT_TRUE(plane.IsTargetAvaliable(cell.x, cell.y));
    }
}

TEST_F(FlyBombTest, AnArrivalAtATargetOfNoUseChangesTargetOnceUntilSixChangesAreUsed) {
    struct Case {
        const char* name;
        int changes;
        bool better;  // an egg elsewhere
        bool retargets;
    };
    const Case cases[] = {
        {"a better target", 0, true, true},
        {"the fifth change", 4, true, true},
        {"the sixth change", 5, true, true},
        {"after six changes", 6, true, false},
        {"nothing better, even after a fresh snapshot", 0, false, false},
    };
    const Position target(4, 2);
    const Position egg(7, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Board(kGreenBoard);
        Score(E::Egg, 1);
        if (c.better) Put(egg, E::Egg);
        FlyBomb plane(*snapshot, {0, 0}, E::None, 0.0f);
        plane.changeCount = c.changes;
        plane.m_targetPos = target;
        snapshot->AddAimingPos(target.ToInt());
        plane.ChangeState(S::HitTarget);
        plane.ProcessState();
        if (c.retargets) {
            EXPECT_EQ(plane.m_targetPos, egg);
            EXPECT_EQ(plane.changeCount, c.changes + 1);
            EXPECT_EQ(plane.m_currentState, S::Flying);
            EXPECT_EQ(Aims(egg), 1);
            EXPECT_EQ(Aims(target), 0);
            EXPECT_EQ(testing::HitOn(target, HitType::FlyBomb), nullptr);
        } else {
            EXPECT_EQ(plane.m_currentState, S::End);
            EXPECT_EQ(plane.changeCount, c.changes);
            EXPECT_NE(testing::HitOn(target, HitType::FlyBomb), nullptr) << "struck anyway";
            EXPECT_EQ(Aims(target), 0);
        }
        area->Init();
        snapshot->ClearAimingPos();
    }
}

// ---------------------------------------------------------------------------------------------
// Flights and strikes, frame by frame

TEST_F(FlyBombTest, APlainPlaneTakesOffFliesAndStrikesItsTargetWithAnActionOfItsOwn) {
    Board(kGreenBoard);
    Score(E::Egg, 1);
    const Position egg(6, 3);
    GameBlock* target = Put(egg, E::Egg);
    const float launch = Timer::s_currentGameTime;
    flyBombs->StartFlyBombs({1, 1}, 0.0f, false, E::None);
    FlyBomb* plane = &Plane(0);

    ASSERT_TRUE(RunUntil([&] { return plane->m_currentState != S::PreFly; }));
    EXPECT_EQ(plane->m_currentState, S::Waitting) << "took off, chose and flies";
    EXPECT_EQ(plane->m_targetPos, egg);
    EXPECT_EQ(Aims(egg), 1);
    EXPECT_NEAR(Timer::s_currentGameTime, launch + kTakeOff, kDt + 1e-4f);

    ASSERT_TRUE(RunUntil([&] { return plane->IsFinish(); }));
    EXPECT_NEAR(Timer::s_currentGameTime, launch + kTakeOff + kFlight, 2 * kDt + 1e-4f);
    const GridEatingCommand* hit = testing::HitOn(egg, HitType::FlyBomb);
    ASSERT_NE(hit, nullptr);
    EXPECT_FALSE(GameArea::CheckPosAvailable(hit->GetActionPos())) << "an action cell off the board";
    EXPECT_NE(hit->GetActionPos(), Position(1, 1));
    EXPECT_EQ(target->hitBy, HitType::FlyBomb);
    EXPECT_EQ(Aims(egg), 0);
    EXPECT_EQ(plane->m_agile, nullptr) << "its motion is released";
    EXPECT_EQ(flyBombs->GetFlyBombCount(), 1) << "removed at its next step";
    Frame();
    EXPECT_EQ(flyBombs->GetFlyBombCount(), 0);

    // The strike takes the egg like any hit.
    ASSERT_TRUE(RunUntil([&] { return !area->HasEatCommand(); }));
    const GameBlock* after = area->m_blocks[egg.x][egg.y];
    EXPECT_TRUE(after == nullptr || after->Element() != E::Egg);
}

TEST_F(FlyBombTest, APlaneCarryingASpecialFliesAtOnceAndFiresItWhereItStrikes) {
    struct Case {
        const char* name;
        E special;
        HitType hits;               // the type of the special's own hits
        std::vector<Position> cells;  // some of the cells it reaches
    };
    const Case cases[] = {
        {"a line", E::LineHorizontal, HitType::LineBomb, {{0, 2}, {3, 2}, {8, 2}}},
        {"a column", E::LineVertical, HitType::LineBomb, {{2, 0}, {2, 3}, {2, 4}}},
        {"a bomb", E::Bomb, HitType::Bomb, {{0, 0}, {4, 4}, {3, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The only candidate: an egg at (2, 2).
        Board(kGreenBoard);
        Put({2, 2}, E::Egg);
        const float launch = Timer::s_currentGameTime;
        flyBombs->StartFlyBombs({6, 4}, 0.0f, false, c.special);
        FlyBomb* plane = &Plane(0);
        Frame();
        EXPECT_EQ(plane->m_currentState, S::Waitting) << "no take-off";
        EXPECT_EQ(plane->m_targetPos, Position(2, 2));
        ASSERT_TRUE(RunUntil([&] { return plane->IsFinish(); }));
        EXPECT_NEAR(Timer::s_currentGameTime, launch + 0.3f, 2 * kDt + 1e-4f) << "the special's flight";

        const GridEatingCommand* strike = testing::HitOn({2, 2}, HitType::FlyBomb);
        ASSERT_NE(strike, nullptr);
        for (Position cell : c.cells) {
            SCOPED_TRACE(cell.ToString());
            const GridEatingCommand* fired = testing::HitOn(cell, c.hits);
            ASSERT_NE(fired, nullptr);
            EXPECT_EQ(fired->GetActionPos(), strike->GetActionPos()) << "the same action";
        }
        flyBombs->ClearFlyBombData();
        area->Init();
    }
}

TEST_F(FlyBombTest, APlaneWithoutATargetHoversUntilOneAppearsAndEachHoverShortensTheNextFlight) {
    // Defined cells, no pieces, no obstacles.
    Board({/*    0 1 2 3 4 5 6 7 8 */
           /*0*/ ". . . . . . . . .",
           /*1*/ ". . . . . . . . ."});
    flyBombs->StartFlyBombs({1, 1}, 0.0f, false, E::None);
    FlyBomb* plane = &Plane(0);
    ASSERT_TRUE(RunUntil([&] { return plane->m_currentState == S::Hover; }));
    EXPECT_EQ(plane->changeCount, 1);
    const float firstHover = Timer::s_currentGameTime;
    ASSERT_TRUE(RunUntil([&] { return plane->changeCount == 2; }));
    EXPECT_NEAR(Timer::s_currentGameTime, firstHover + kHover, 2 * kDt + 1e-4f) << "one hover, then the search again";
    EXPECT_EQ(plane->m_currentState, S::Hover);

    // A piece appears: after this hover the plane flies to it, 0.85^2 of the flight's time.
    Put({7, 0}, E::Block, 1, C::Color2);
    ASSERT_TRUE(RunUntil([&] { return plane->m_currentState == S::Waitting; }));
    EXPECT_EQ(plane->m_targetPos, Position(7, 0));
    const float departure = Timer::s_currentGameTime;
    ASSERT_TRUE(RunUntil([&] { return plane->IsFinish(); }));
    EXPECT_NEAR(Timer::s_currentGameTime, departure + kFlight * std::pow(0.85f, 2.0f), 2 * kDt + 1e-4f);
    EXPECT_NE(testing::HitOn({7, 0}, HitType::FlyBomb), nullptr) << "nothing better to take: struck anyway";
}

TEST_F(FlyBombTest, ClearingEndsEveryPlaneAtOnceAndForgetsAimsAndObstacleTargets) {
    Board(kGreenBoard);
    Score(E::Ice, 1);
    Score(E::Egg, 1);
    Ice({0, 4}, 2);
    Put({5, 0}, E::Egg);
    flyBombs->StartFlyBombs({4, 2}, 0.0f, true, E::FlyBomb);  // three planes taking off
    flyBombs->StartFlyBombs({8, 4}, 0.0f, false, E::Bomb);    // one flying at once
    ASSERT_TRUE(RunUntil([&] { return Plane(0).m_currentState == S::Waitting; }));
    ASSERT_EQ(flyBombs->GetFlyBombCount(), 4);
    int aims = 0;
    for (int x = 0; x < GameArea::Width; ++x)
        for (int y = 0; y < GameArea::Height; ++y) aims += snapshot->aimingPosCount[x][y];
    ASSERT_GT(aims, 0);

    flyBombs->ClearFlyBombData();
    EXPECT_EQ(flyBombs->GetFlyBombCount(), 0);
    for (int x = 0; x < GameArea::Width; ++x) {
        for (int y = 0; y < GameArea::Height; ++y) {
            EXPECT_EQ(snapshot->aimingPosCount[x][y], 0) << x << "," << y;
            EXPECT_EQ(snapshot->gridSnapshot[x][y].canHitCount, 0) << x << "," << y;
        }
    }
    // Nothing of the planes is left to arrive.
    EXPECT_EQ(AgileManager::PlayingCount(), 0);
    area->Init();
    for (int i = 0; i < 150; ++i) Frame();
    EXPECT_EQ(flyBombs->GetFlyBombCount(), 0);
    EXPECT_EQ(testing::HitOn({5, 0}, HitType::FlyBomb), nullptr);
}

// ---------------------------------------------------------------------------------------------
// Big obstacles

TEST_F(FlyBombTest, ABigObstacleIsAimedAtAndStruckAtTheCentreOfItsFootprint) {
    struct Case {
        E element;
        int softSweetsMaxHp;
        bool shown;
        FlyBomb::Footprint footprint;
    };
    const Case cases[] = {
        {E::HardMachine, 0, false, {2, 2, 0.0f}}, {E::JuiceBox, 0, false, {2, 2, 0.0f}},
        {E::MoleBox, 0, false, {2, 2, 0.0f}},     {E::NeonBox, 0, false, {3, 3, 0.0f}},
        {E::SoftSweets, 2, false, {2, 1, 1.0f}},  {E::SoftSweets, 2, true, {1, 2, 1.0f}},
        {E::SoftSweets, 1, false, {1, 1, 1.0f}},  {E::SoftSweets, 4, false, {2, 2, 0.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ToString(c.element) + " " + std::to_string(c.softSweetsMaxHp));
        const FlyBomb::Footprint f = FlyBomb::BigFootprint(c.element, c.softSweetsMaxHp, c.shown);
        EXPECT_EQ(f.width, c.footprint.width);
        EXPECT_EQ(f.height, c.footprint.height);
        EXPECT_EQ(f.depth, c.footprint.depth);
    }

    // A 3 x 3 neon box anchored at (2, 1): the effect one cell right and one down, at scale 300.
    FlyBomb::BigTarget neon{E::NeonBox, {2, 1}, FlyBomb::BigFootprint(E::NeonBox, 0, false)};
    FlyBomb::BigTarget corner{E::NeonBox, {3, 2}, {1, 1, 1.0f}};
    const platform::Vector3 centre = FlyBomb::BigEffectPosition(neon);
    const platform::Vector3 middleCell = FlyBomb::BigEffectPosition(corner);
    EXPECT_FLOAT_EQ(centre.x, middleCell.x);
    EXPECT_FLOAT_EQ(centre.y, middleCell.y);
    EXPECT_FLOAT_EQ(FlyBomb::BigEffectScale(neon).x, 300.0f);
    EXPECT_FLOAT_EQ(FlyBomb::BigEffectScale(neon).y, 300.0f);
    EXPECT_FLOAT_EQ(FlyBomb::BigEffectScale(neon).z, 0.0f);

    // A hard machine on the board: any of its cells is the machine, anchored at its corner, and
    // it offers its hits once, at the anchor.
    Board(kGreenBoard);
    StageData::HardMachine machine;
    machine.point = Position(5, 2);
    machine.hp = 3;
    area->HardMachines.hardMachines.push_back(machine);
    area->HardMachines.InitData(*area);
    snapshot->TakeAllGridSnapshot();
    FlyBomb plane(*snapshot, {0, 0}, E::None, 0.0f);
    const FlyBomb::BigTarget big = plane.GetBigTarget({6, 3});
    EXPECT_EQ(big.element, E::HardMachine);
    EXPECT_EQ(big.anchor, Position(5, 2));
    EXPECT_EQ(big.footprint.width, 2);
    EXPECT_EQ(snapshot->gridSnapshot[5][2].canHitCount, 3);
    EXPECT_EQ(snapshot->gridSnapshot[6][3].canHitCount, 0);
    EXPECT_EQ(plane.GetBigTarget({4, 2}).element, E::None);
}

// ---------------------------------------------------------------------------------------------
// Views and effects

// With a current state whose pool holds the templates of tests/fixtures/effects (the plain plane,
// the plane carrying a bomb and the strike effect; the planes carrying lines are missing) and the
// effect manager; the sounds of the effects go to the effect host's recorder.
class FlyBombViewTest : public FlyBombTest {
protected:
    void SetUp() override {
        FlyBombTest::SetUp();
        // The effects' sounds go to the effect host's recorder.
        GameAudioManager::Init(std::make_unique<testing::RecordingAudio>(effects.sounds));
        platform::SceneObject& particles = effects.CreateNode("Particle");
        logic->m_particleNode = &particles.transform();
    }
    // The strike effects played so far.
    std::vector<platform::SceneObject*> Strikes() const {
        std::vector<platform::SceneObject*> found;
        for (const auto& [id, effect] : effects.manager->CurrentEffects()) {
            platform::SceneObject* obj = effect->EffectObj();
            if (obj != nullptr && obj->name().find("EatEffect_FlyBomb_Item") != std::string::npos) found.push_back(obj);
        }
        return found;
    }
    int EffectSounds(const std::string& sound) const {
        return static_cast<int>(std::count(effects.sounds.begin(), effects.sounds.end(), sound));
    }

    testing::EffectHost effects;
};

TEST_F(FlyBombViewTest, APlaneFliesItsPooledViewAndItsStrikePlaysTheEffectAndSoundOnTheTarget) {
    ASSERT_TRUE(effects.bundleLoaded);
    Board(kGreenBoard);
    Score(E::Egg, 1);
    Put({6, 3}, E::Egg);
    flyBombs->StartFlyBombs({1, 1}, 0.0f, false, E::None);
    FlyBomb* plane = &Plane(0);
    platform::SceneObject* view = plane->m_flyObject.get();
    ASSERT_NE(view, nullptr);
    EXPECT_NE(view->name().find("Effect_Bombflyattack"), std::string::npos);
    EXPECT_EQ(view->transform().localScale(), (platform::Vector3{1.0f, 1.0f, 1.0f}));
    EXPECT_TRUE(effects.CurrentState().Pool.IsCacheObject(*view));
    EXPECT_FALSE(view->activeSelf()) << "out of sight until it takes off";
    Frame();
    EXPECT_TRUE(view->activeSelf()) << "taking off";

    ASSERT_TRUE(RunUntil([&] { return plane->IsFinish(); }));
    EXPECT_FALSE(view->activeSelf()) << "back in the pool";
    EXPECT_EQ(plane->m_flyObject.get(), nullptr);
    const std::vector<platform::SceneObject*> strikes = Strikes();
    ASSERT_EQ(strikes.size(), 1u);
    EXPECT_EQ(strikes[0]->transform().parent(), logic->m_particleNode.get());
    EXPECT_EQ(strikes[0]->transform().localScale(), (platform::Vector3{100.0f, 100.0f, 1.0f}));
    EXPECT_EQ(EffectSounds("sound_planeattack"), 1);
}

TEST_F(FlyBombViewTest, AStrikeOnABigObstacleShowsAtTheCentreOfItsFootprint) {
    ASSERT_TRUE(effects.bundleLoaded);
    Board(kGreenBoard);
    Score(E::HardMachine, 1);
    StageData::HardMachine machine;
    machine.point = Position(5, 2);
    machine.hp = 3;
    area->HardMachines.hardMachines.push_back(machine);
    area->HardMachines.InitData(*area);
    snapshot->TakeAllGridSnapshot();
    flyBombs->StartFlyBombs({1, 1}, 0.0f, false, E::None);
    ASSERT_TRUE(RunUntil([&] { return Plane(0).IsFinish(); }));
    EXPECT_EQ(Plane(0).m_targetPos, Position(5, 2)) << "the machine's anchor is its target";
    EXPECT_NE(testing::HitOn({5, 2}, HitType::FlyBomb), nullptr);

    const std::vector<platform::SceneObject*> strikes = Strikes();
    ASSERT_EQ(strikes.size(), 1u);
    const FlyBomb::BigTarget big{E::HardMachine, {5, 2}, {2, 2, 0.0f}};
    EXPECT_EQ(strikes[0]->transform().localPosition(), FlyBomb::BigEffectPosition(big));
    EXPECT_EQ(strikes[0]->transform().localScale(), (platform::Vector3{200.0f, 200.0f, 0.0f}));
}

TEST_F(FlyBombViewTest, AViewThatIsMissingIsLoggedAndThePlaneFliesWithoutOneAndAStoppedPlaneGivesItsViewBack) {
    ASSERT_TRUE(effects.bundleLoaded);
    Board(kGreenBoard);
    Put({2, 2}, E::Egg);
    platform::Log::clear();
    flyBombs->StartFlyBombs({6, 4}, 0.0f, false, E::LineHorizontal);
    EXPECT_EQ(Plane(0).m_flyObject.get(), nullptr);
    EXPECT_TRUE(platform::Log::contains(platform::LogLevel::Error, "Effect_attack_BombflyAndBombLineH"));
    ASSERT_TRUE(RunUntil([&] { return Plane(0).IsFinish(); }));
    EXPECT_NE(testing::HitOn({3, 2}, HitType::LineBomb), nullptr);

    // A plane carrying a bomb has its view from its start; stopped before its first flight, the
    // view still goes back to the pool.
    flyBombs->StartFlyBombs({6, 4}, 0.0f, false, E::Bomb);
    platform::SceneObject* view = flyBombs->m_flyBombs.back()->m_flyObject.get();
    ASSERT_NE(view, nullptr);
    EXPECT_NE(view->name().find("Effect_attack_BombflyAndBomb"), std::string::npos);
    flyBombs->ClearFlyBombData();
    EXPECT_FALSE(view->activeSelf());
    EXPECT_EQ(effects.CurrentState().Pool.CreatePrefab("Effect_attack_BombflyAndBomb"), view) << "the pool hands it out again";
}

}  // namespace
}  // namespace tovanest
