// Touches on the running board: the cell under a touch, drags and their refusals, the two-tap
// selection, tapped specials, the swap animation and its way back, what stops input, the gesture
// binding and where the swap runs in the frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "board/BoardGeometry.h"
#include "board/GameArea.h"
#include "board/GameBlock.h"
#include "board/GameLayer.h"
#include "play/GameLogic.h"
#include "board/MatchConfig.h"
#include "framework/app/App.h"
#include "framework/services/GameAudioManager.h"
#include "framework/util/Timer.h"
#include "platform/input/InputState.h"
#include "platform/testing/TestHost.h"
#include "platform/ui/Gestures.h"
#include "tests/board/BoardPicture.h"
#include "tests/board/BoardTestSupport.h"
#include "tests/board/HitPicture.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "play/UIGameTop.h"
#include "tests/board/RunningLogicTest.h"
#include "tests/framework/RecordingAudio.h"
#include "ui/animation/AgileManager.h"
#include "ui/tutorial/FtueManager.h"
#include "ui/windows/UIWindowAnimation.h"
#include "ui/windows/UIWindowManager.h"

namespace tovanest {
namespace {

using testing::Paint;
using testing::Picture;
using testing::Rows;

constexpr Position kNoCell{-1, -1};

// Eleven rows of plain pieces without three alike in a line.
const std::vector<std::string_view> kFullBoard = {
    /*    0 1 2 3 4 5 6 7 8 */
    /*0*/ "R G B Y P R G B Y",
    /*1*/ "G B Y P R G B Y P",
    /*2*/ "B Y P R G B Y P R",
    /*3*/ "Y P R G B Y P R G",
    /*4*/ "P R G B Y P R G B",
    /*5*/ "R G B Y P R G B Y",
    /*6*/ "G B Y P R G B Y P",
    /*7*/ "B Y P R G B Y P R",
    /*8*/ "Y P R G B Y P R G",
    /*9*/ "P R G B Y P R G B",
    /*10*/ "R G B Y P R G B Y",
};

// Four rows with one legal swap: G on (3, 3) up makes G G G in row 2.
const std::vector<std::string_view> kOneMatch = {
    /*    0 1 2 3 4 5 6 7 8 */
    /*0*/ "R G B Y P R G B Y",
    /*1*/ "G B Y P R G B Y P",
    /*2*/ "B Y G R G B Y P R",
    /*3*/ "Y P R G B Y P R G",
};

// A running logic on a painted board, with recorded sounds and effects; the game clock is stepped
// by the tests. Gestures are built as the recogniser raises them, at a cell's centre on screen
// (the board has no camera, so a screen point is a world point).
class GameLogicTouchTest : public testing::RunningLogicTest {
protected:
    static constexpr float kFrame = 0.02f;

    void SetUp() override {
        RunningLogicTest::SetUp();
        logic->OnBoardEffect = [this](const GameLogic::BoardEffect& e) { effects.push_back(e); };
        Board(kFullBoard);
    }

    void Board(const std::vector<std::string_view>& rows, int moves = 20) {
        Paint(*area, rows);
        area->ColorCount = 6;
        area->TotalStep = 20;
        area->LeftSteps(moves);
        // A goal far from met: the level is not finished.
        area->CollectTargets[0] = testing::Goal(GameElements::Block, TBlockColor::Color1, 100);
        logic->CalcRuntimeGameArea();
    }

    static platform::Vector2 Screen(Position cell) {
        return {GameLogic::GameAreaOffetset.x + GameLogic::GetXPos(cell),
                GameLogic::GameAreaOffetset.y - GameLogic::GetYPos(cell)};
    }
    static platform::GestureEvent AtScreen(platform::Vector2 screen) {
        platform::GestureEvent g;
        g.screenPosition = screen;
        return g;
    }
    static platform::GestureEvent At(Position cell) { return AtScreen(Screen(cell)); }
    // A swipe through the cells, as one drag.
    void Drag(Position from, std::vector<Position> through) {
        logic->OnTouchBegin(At(from));
        for (Position cell : through) logic->OnTouchMove(At(cell));
        logic->OnTouchEnd(At(through.empty() ? from : through.back()));
    }
    // A short touch: start, end, tap.
    void Tap(Position cell) {
        logic->OnTouchBegin(At(cell));
        logic->OnTouchEnd(At(cell));
        logic->OnTap(At(cell));
    }
    void Frame() {
        Timer::AdvanceClocks(kFrame);
        logic->Update();
    }
    void RunFor(float seconds) {
        const float end = Timer::s_currentGameTime + seconds;
        while (Timer::s_currentGameTime < end - 1e-4f) Frame();
    }
    bool Swapping() const { return logic->timerMoveBlock.GetState() == Timer::TimerEnum::ERunning; }
    GameBlock* Piece(int x, int y) const { return area->m_blocks[x][y]; }
    int Count(const std::string& sound) const { return static_cast<int>(std::count(sounds.begin(), sounds.end(), sound)); }
    // Forgets the animated swap, so that the next gesture may start one.
    void Idle() {
        logic->timerMoveBlock.Stop();
        logic->ClearSelected();
        effects.clear();
    }

    testing::EditorLogCapture m_capture;
    std::vector<GameLogic::BoardEffect> effects;
};

TEST_F(GameLogicTouchTest, TheCellUnderATouchIsTheNearestCellCentre) {
    struct Case {
        const char* name;
        float blockOffset;
        Position cell;       // the cell whose centre the point is measured from
        float dx, dy;        // board units right and down of that centre
        Position expected;
    };
    const std::vector<Case> cases = {
        {"a centre", 0.0f, {3, 4}, 0.0f, 0.0f, {3, 4}},
        {"just right of the border", 0.0f, {3, 4}, 56.0f, 0.0f, {4, 4}},
        {"just above the border", 0.0f, {3, 4}, 0.0f, -56.0f, {3, 3}},
        {"the top-left corner cell", 0.0f, {0, 0}, -50.0f, -50.0f, {0, 0}},
        {"left of the board", 0.0f, {0, 4}, -60.0f, 0.0f, kNoCell},
        {"below the board", 0.0f, {4, 10}, 0.0f, 60.0f, kNoCell},
        // With a gap the rough grid reads row 9 at the centre of row 8; the nearest centre of the
        // row above wins.
        {"a gap between the cells", 10.0f, {2, 8}, 0.0f, 0.0f, {2, 8}},
        {"in the gap, nearer the left cell", 10.0f, {2, 5}, 58.0f, 0.0f, {2, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MatchConfig config;
        config.BLOCKOFFSET = c.blockOffset;
        MatchConfig::SetInstance(config);
        logic->CalcRuntimeGameArea();
        const platform::Vector2 centre = Screen(c.cell);
        EXPECT_EQ(logic->GetBlockByTouch(centre.x + c.dx, centre.y - c.dy), c.expected);
    }
}

TEST_F(GameLogicTouchTest, ADragSwapsWithTheNeighbourInItsMainDirection) {
    struct Case {
        const char* name;
        Position finger;  // where the drag is read, from (4, 4)
        Position target;
        const char* speedLine;
        Position lineCell;  // the lower or right-hand cell of the pair
    };
    const std::vector<Case> cases = {
        {"right", {5, 4}, {5, 4}, "Effect_SpeedlineX", {5, 4}},
        {"left", {3, 4}, {3, 4}, "Effect_SpeedlineX", {4, 4}},
        {"down", {4, 5}, {4, 5}, "Effect_SpeedlineY", {4, 5}},
        {"up", {4, 3}, {4, 3}, "Effect_SpeedlineY", {4, 4}},
        {"mostly right", {6, 5}, {5, 4}, "Effect_SpeedlineX", {5, 4}},
        {"a diagonal reads vertical (down)", {5, 5}, {4, 5}, "Effect_SpeedlineY", {4, 5}},
        {"a diagonal reads vertical (up)", {3, 3}, {4, 3}, "Effect_SpeedlineY", {4, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Drag({4, 4}, {c.finger});
        EXPECT_TRUE(Swapping());
        EXPECT_EQ(logic->m_selectedPos[0], Position(4, 4));
        EXPECT_EQ(logic->m_selectedPos[1], c.target);
        EXPECT_FALSE(logic->m_isValidUserAction) << "the drag is used up";
        ASSERT_EQ(effects.size(), 1u);
        EXPECT_EQ(effects[0].name, c.speedLine);
        EXPECT_FLOAT_EQ(effects[0].position.x, GameLogic::GetXPos(c.lineCell));
        EXPECT_FLOAT_EQ(effects[0].position.y, -GameLogic::GetYPos(c.lineCell));
        Idle();
    }
    EXPECT_EQ(area->LeftSteps(), 20) << "a drag spends nothing before the board decides";
}

TEST_F(GameLogicTouchTest, ADragIntoAHoleBumpsEachTimeAndKeepsTheDrag) {
    Board({/*    0 1 2 3 4 5 6 7 8 */
           /*0*/ "R G B Y P R G B Y",
           /*1*/ "G B Y P # G B Y P",
           /*2*/ "B Y P R G B Y P R"});
    logic->OnTouchBegin(At({4, 2}));
    logic->OnTouchMove(At({4, 1}));  // the hole above: refused
    logic->OnTouchMove(At({4, 1}));  // the same drag, again
    EXPECT_FALSE(Swapping());
    EXPECT_EQ(Count("sound_changefurniture"), 2);
    EXPECT_EQ(Piece(4, 2)->LastAnimation(), "Fankui_Top");
    EXPECT_EQ(logic->m_touchMoveSelectPos, Position(4, 2)) << "the drag stays alive";
    logic->OnTouchMove(At({5, 2}));  // then sideways
    EXPECT_TRUE(Swapping());
    EXPECT_EQ(logic->m_selectedPos[1], Position(5, 2));
}

TEST_F(GameLogicTouchTest, ADragOffTheBoardBumpsOnlyAPieceOnTheUsedRectanglesEdge) {
    struct Case {
        const char* name;
        Position start;
        const char* bump;  // none: no bump
    };
    // The level uses rows 0..4 only: row 4 is the bottom edge.
    const std::vector<Case> cases = {
        {"left edge", {0, 2}, "Fankui_Left"},
        {"top edge", {4, 0}, "Fankui_Top"},
        {"right edge", {8, 2}, "Fankui_Right"},
        {"bottom edge of the used rows", {4, 4}, "Fankui_Down"},
        // Off the board is not read as the corner cell's diagonal neighbour (-1, -1).
        {"the top-left corner: left first", {0, 0}, "Fankui_Left"},
        {"the bottom-right corner: right first", {8, 4}, "Fankui_Right"},
        {"inside", {4, 2}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sounds.clear();
        Board(std::vector<std::string_view>(kFullBoard.begin(), kFullBoard.begin() + 5));
        logic->OnTouchBegin(At(c.start));
        logic->OnTouchMove(AtScreen({0.0f, 0.0f}));  // far off the board
        EXPECT_EQ(logic->m_touchMoveSelectPos, kNoCell);
        EXPECT_EQ(Piece(c.start.x, c.start.y)->LastAnimation(), c.bump != nullptr ? c.bump : "");
        EXPECT_EQ(Count("sound_changefurniture"), c.bump != nullptr ? 1 : 0);
        EXPECT_FALSE(Swapping());
    }
}

TEST_F(GameLogicTouchTest, TwoTapsOnNeighboursSwapThem) {
    Tap({2, 2});
    EXPECT_EQ(logic->m_clickMoveSelectPos, Position(2, 2));
    Tap({2, 2});
    EXPECT_EQ(logic->m_clickMoveSelectPos, Position(2, 2)) << "a selected piece tapped again stays selected";
    Tap({5, 5});
    EXPECT_EQ(logic->m_clickMoveSelectPos, Position(5, 5)) << "a tap away from it moves the selection";
    Tap({4, 4});
    EXPECT_EQ(logic->m_clickMoveSelectPos, Position(4, 4)) << "a diagonal neighbour is no neighbour";
    EXPECT_FALSE(Swapping());
    Tap({4, 5});
    EXPECT_TRUE(Swapping());
    EXPECT_EQ(logic->m_selectedPos[0], Position(4, 4));
    EXPECT_EQ(logic->m_selectedPos[1], Position(4, 5));
    EXPECT_FALSE(GameArea::CheckPosAvailable(logic->m_clickMoveSelectPos)) << "the swap clears the selection";
}

TEST_F(GameLogicTouchTest, ADragClearsTheTwoTapSelection) {
    Tap({2, 2});
    Drag({6, 6}, {{7, 6}});
    EXPECT_TRUE(Swapping());
    EXPECT_FALSE(GameArea::CheckPosAvailable(logic->m_clickMoveSelectPos));
}

TEST_F(GameLogicTouchTest, TheSwapMotionMovesBothPiecesAndSwingsTheirScale) {
    struct Case {
        const char* name;
        float t;
        int fromMove, toMove;  // offsets along the swap, board units
        float fromScale, toScale;
    };
    // A swap of 0.25 s, so that the times below are exact.
    const std::vector<Case> cases = {
        {"a quarter in", 0.0625f, 27, -27, 99.85f, 100.15f},
        {"half way: the first dips, the second swells", 0.125f, 55, -55, 99.7f, 100.3f},
        {"three quarters in", 0.1875f, 82, -82, 99.85f, 100.15f},
        {"at the end", 0.25f, 110, -110, 100.0f, 100.0f},
    };
    logic->m_exchangeMoveTime = 0.25f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Sideways from (3, 4) to (4, 4), and downwards from (6, 2) to (6, 3).
        logic->ProcessMoveBlock(3, 4, 4, 4, c.t);
        EXPECT_EQ(Piece(3, 4)->x_move, c.fromMove);
        EXPECT_EQ(Piece(3, 4)->y_move, 0);
        EXPECT_EQ(Piece(4, 4)->x_move, c.toMove);
        EXPECT_NEAR(Piece(3, 4)->Scale().x, c.fromScale, 1e-4);
        EXPECT_NEAR(Piece(4, 4)->Scale().y, c.toScale, 1e-4);
        logic->ProcessMoveBlock(6, 2, 6, 3, c.t);
        EXPECT_EQ(Piece(6, 2)->y_move, c.fromMove);
        EXPECT_EQ(Piece(6, 3)->y_move, c.toMove);
        EXPECT_EQ(Piece(6, 3)->x_move, 0);
    }
}

TEST_F(GameLogicTouchTest, TwoSpecialsWithoutARainbowAnimateOnlyTheFirstPiece) {
    struct Case {
        const char* name;
        std::string_view row;
        bool secondMoves;
    };
    const std::vector<Case> cases = {
        {"bomb onto a line", "R G B X H R G B Y", false},
        {"rainbow onto a line", "R G B * H R G B Y", true},
        {"bomb onto a plain piece", "R G B X Y R G B Y", true},
    };
    logic->m_exchangeMoveTime = 0.25f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Board({c.row});
        logic->ProcessMoveBlock(3, 0, 4, 0, 0.125f);
        EXPECT_EQ(Piece(3, 0)->x_move, 55);
        EXPECT_EQ(Piece(4, 0)->x_move, c.secondMoves ? -55 : 0);
    }
}

TEST_F(GameLogicTouchTest, ALegalSwapTakesEffectWhenItsAnimationEnds) {
    Board(kOneMatch);
    Drag({3, 3}, {{3, 2}});
    ASSERT_TRUE(Swapping());
    RunFor(0.1f);
    EXPECT_LT(Piece(3, 3)->y_move, 0) << "the first piece moves up";
    EXPECT_GT(Piece(3, 2)->y_move, 0) << "the second moves down";
    EXPECT_EQ(Picture(*area, 4), Rows(kOneMatch)) << "nothing is exchanged before the animation ends";
    GameBlock* moved = Piece(3, 3);
    RunFor(0.12f);
    EXPECT_FALSE(Swapping());
    EXPECT_EQ(Piece(3, 2), moved);
    EXPECT_EQ(moved->x_move, 0);
    EXPECT_EQ(moved->y_move, 0);
    EXPECT_EQ(moved->Scale().x, 100.0f);
    EXPECT_EQ(moved->ViewCell(), Position(3, 2));
    EXPECT_EQ(area->LeftSteps(), 19);
    EXPECT_EQ(logic->m_selectedPos[0], Position(3, 3)) << "the swap's cells are kept";
    EXPECT_EQ(logic->m_selectedPos[1], Position(3, 2));
}

TEST_F(GameLogicTouchTest, ARefusedSwapGoesBackWithItsSoundAndSpendsNothing) {
    const std::string before = Picture(*area, 11);
    Drag({0, 0}, {{1, 0}});  // R and G: no match either way
    GameBlock* first = Piece(0, 0);
    RunFor(0.22f);
    EXPECT_TRUE(Swapping()) << "the way back is animated";
    EXPECT_TRUE(logic->m_changeBack);
    EXPECT_EQ(Count("sound_exchange_faile"), 1);
    EXPECT_EQ(effects.size(), 2u) << "the speed line plays again";
    RunFor(0.05f);
    const int backOffset = first->x_move;
    EXPECT_GT(backOffset, 0);
    RunFor(0.05f);
    EXPECT_LT(first->x_move, backOffset) << "the way back runs the path in reverse";
    RunFor(0.12f);
    EXPECT_FALSE(Swapping());
    EXPECT_FALSE(logic->m_changeBack);
    EXPECT_EQ(first->x_move, 0);
    EXPECT_EQ(first->Scale().x, 100.0f);
    EXPECT_EQ(logic->m_selectedPos[0].x, -1);
    EXPECT_EQ(logic->m_selectedPos[1].x, -1);
    EXPECT_EQ(Picture(*area, 11), before);
    EXPECT_EQ(area->LeftSteps(), 20);
    EXPECT_FALSE(area->m_stepChange);
}

TEST_F(GameLogicTouchTest, NoSwapStartsWhileOneRunsOrThePieceFalls) {
    Drag({0, 0}, {{1, 0}});
    ASSERT_TRUE(Swapping());
    Drag({6, 6}, {{7, 6}});
    EXPECT_EQ(logic->m_selectedPos[0], Position(0, 0)) << "the running swap stays";
    EXPECT_FALSE(logic->IsNothingMoving(false));
    Idle();

    // A falling piece cannot be picked up.
    area->Droping = true;
    Piece(4, 4)->curState(BlockState::Moving);
    logic->OnTouchBegin(At({4, 4}));
    EXPECT_EQ(logic->touchBeginPos, kNoCell);
    EXPECT_FALSE(logic->m_isValidUserAction);
    logic->OnTouchMove(At({5, 4}));
    EXPECT_FALSE(Swapping());
    Piece(4, 4)->curState(BlockState::Normal);
    area->Droping = false;
}

TEST_F(GameLogicTouchTest, WithoutMovesLeftNoSwapStarts) {
    area->LeftSteps(0);
    logic->MoveSelected(0, 0, 1, 0);
    EXPECT_FALSE(Swapping());
    Drag({6, 6}, {{7, 6}});
    EXPECT_FALSE(Swapping());
    // A time-reward level counts no moves, only its time.
    area->StageType = StageData::StageType::TimeReward;
    logic->TimeStageDuration = 30.0f;
    logic->MoveSelected(0, 0, 1, 0);
    EXPECT_TRUE(Swapping());
}

TEST_F(GameLogicTouchTest, ATappedLinePieceFiresOutwardFromItsCellAndSpendsTheMove) {
    Board({/*    0 1 2 3 4 5 6 7 8 */
           /*0*/ "R G B Y P R G B Y",
           /*1*/ "G B Y P R G B Y P",
           /*2*/ "B Y P H G B Y P R",
           /*3*/ "Y P R G B Y P R G",
           /*4*/ "P R G B Y P R G B"});
    logic->Standard.TotalMovePoints = 7;
    const GameBlock* line = Piece(3, 2);
    Tap({3, 2});
    EXPECT_EQ(area->LeftSteps(), 19);
    EXPECT_TRUE(area->m_stepChange);
    EXPECT_EQ(logic->Standard.TotalMovePoints, 7) << "a tap starts no fresh record";
    for (int i = 0; i < 100 && Piece(3, 2) == line; ++i) Frame();
    ASSERT_NE(Piece(3, 2), line) << "the line piece never went";
    const float interval = MatchConfig::Instance().EatLineEffectInterval;
    EXPECT_EQ(testing::HitSteps(*area, HitType::LineBomb, 0.0f, interval, 5),
              Rows({/*    0 1 2 3 4 5 6 7 8 */
                    /*0*/ ". . . . . . . . .",
                    /*1*/ ". . . . . . . . .",
                    /*2*/ "3 2 1 . 1 2 3 4 5",
                    /*3*/ ". . . . . . . . .",
                    /*4*/ ". . . . . . . . ."}));
}

TEST_F(GameLogicTouchTest, ATappedRainbowFiresOnTheMostFrequentColour) {
    Board({/*    0 1 2 3 4 5 6 7 8 */
           /*0*/ "R G B Y P R G B Y",
           /*1*/ "G B Y P R G B Y P",
           /*2*/ "B Y G G * B Y P R"});
    Tap({4, 2});
    EXPECT_EQ(testing::HitKinds(*area, 3), Rows({/*    0 1 2 3 4 5 6 7 8 */
                                                 /*0*/ ". R . . . . R . .",
                                                 /*1*/ "R . . . . R . . .",
                                                 /*2*/ ". . R R R . . . ."}));
    EXPECT_EQ(Piece(4, 2)->Element(), GameElements::Block);
    EXPECT_EQ(Piece(4, 2)->color, TBlockColor::Color2);
    EXPECT_FALSE(Piece(4, 2)->Visible());
    EXPECT_EQ(area->LeftSteps(), 19);
}

TEST_F(GameLogicTouchTest, ATappedRainbowWithoutAColourOnTheBoardDoesNothing) {
    Board({/*    0 1 2 3 4 5 6 7 8 */
           /*0*/ "X H . * V . . . ."});
    Tap({3, 0});
    EXPECT_EQ(testing::HitKinds(*area, 1), Rows({". . . . . . . . ."}));
    EXPECT_EQ(Piece(3, 0)->Element(), GameElements::Rainbow);
    EXPECT_EQ(area->LeftSteps(), 20);
    EXPECT_FALSE(area->m_stepChange);
}

// The handlers are bound to the platform's recogniser while the board is up, and a real drag
// through it swaps; once the board has gone, touches reach it no more.
TEST_F(GameLogicTouchTest, TheRecognisersGesturesReachTheBoardUntilItGoes) {
    platform::TestHost host;
    logic->BindTouchGestures();
    platform::InputState& input = host.runtime().input();
    const auto drag = [&](Position from, Position to) {
        input.touchBegin(0, Screen(from));
        host.step(1);
        input.touchMove(0, Screen(to));
        host.step(1);
        input.touchEnd(0, Screen(to));
        host.step(1);
    };
    drag({6, 6}, {7, 6});
    EXPECT_TRUE(Swapping());
    EXPECT_EQ(logic->m_selectedPos[1], Position(7, 6));
    Idle();
    logic->ClearGame();
    Board(kFullBoard);
    logic->m_gameFlow = TGameFlow::EGameState_Playing;
    drag({6, 6}, {7, 6});
    EXPECT_FALSE(Swapping());
}

// One frame: the idle hint, then the swap, then the board tick, then the drawing. The frame in
// which the swap's animation ends shows no hint (the swap still ran when the hint was asked), and
// its board tick already holds the match's hits (the tick came after the swap). The drawing reads
// the frame's own board clock: a shove ends in the frame whose clock passes its end.
TEST_F(GameLogicTouchTest, TheFrameRunsTheHintThenTheSwapThenTheBoardTickThenTheDrawing) {
    MatchConfig config;
    config.ShowHelpTimeInterval = 0.0f;
    config.ShowHelpAnimDuration = 0.0f;
    MatchConfig::SetInstance(config);
    Board(kOneMatch);
    Drag({3, 3}, {{3, 2}});
    ASSERT_TRUE(Swapping());
    // A hint stored meanwhile, due at once whenever the board is idle.
    ExchangeReslut hint;
    hint.result = true;
    hint.p1 = {8, 0};
    hint.p2 = {8, 1};
    hint.helplist = {{8, 0}};
    logic->m_help = hint;
    logic->m_lastHelpTime = 0.001f;
    for (int i = 0; i < 100 && Swapping(); ++i) Frame();
    ASSERT_FALSE(Swapping());
    EXPECT_EQ(Piece(8, 0)->LastAnimation(), "") << "no hint in the frame the swap ended";
    EXPECT_TRUE(area->hasEattingCommand) << "the board tick of that frame saw the match's hits";

    GameBlock* pushed = Piece(8, 3);
    pushed->AddImpact({25.0f, 0.0f}, 0.0f, 1.0f);
    const float end = pushed->ImpactStartTime() + 0.8f;  // 2 x speed / (2.5 x speed) at power 1
    for (int i = 0; i < 100 && pushed->IsImpacting(); ++i) Frame();
    ASSERT_FALSE(pushed->IsImpacting());
    EXPECT_TRUE(pushed->ImpactEnded());
    EXPECT_GT(Timer::s_currentGameTime, end);
    EXPECT_LE(Timer::s_currentGameTime - kFrame, end) << "drawn in the frame whose clock passed the end";
}

// The flow's ends of the same frame: the frame after the start was armed books the start, and after
// a quick end the board tick no longer runs.
TEST_F(GameLogicTouchTest, TheStartFrameOnlyBooksTheStartAndAQuickEndStopsTheBoardTick) {
    Board(kOneMatch);
    Drag({3, 3}, {{3, 2}});
    ASSERT_TRUE(Swapping());
    logic->PlayStartEffect();
    const float startedAt = Timer::s_currentGameTime;
    Frame();
    EXPECT_EQ(logic->m_bReadyToStart, 2);
    EXPECT_GT(logic->m_gameStartTimeReal, startedAt) << "the start is booked in that frame";
    for (int i = 0; i < 100 && Swapping(); ++i) Frame();
    ASSERT_FALSE(Swapping());
    ASSERT_TRUE(area->hasEattingCommand);
    logic->QuickEnd();
    for (int i = 0; i < 60; ++i) Frame();
    EXPECT_TRUE(area->hasEattingCommand) << "the match's hits wait: no board tick runs";
}

// With the top bar up and a booster in use, a tap goes to the bar, which applies the booster; until
// then the horizontal line booster frames the touched cell, the others frame nothing; no drag swaps.
TEST_F(GameLogicTouchTest, WithABoosterInUseATapGoesToTheTopBar) {
    platform::TestHost host;
    UIWindowManager windows;
    platform::SceneObject& root = platform::Scene::createObject("UIGameTop");
    root.addComponent<UIWindowAnimation>();
    UIGameTop* top = windows.Create<UIGameTop>(root);
    ASSERT_NE(top, nullptr);
    platform::SceneObject& frame = platform::Scene::createObject("SelectFrame");
    logic->m_selectFrame = &frame.transform();

    struct Case {
        const char* name;
        GameItem item;
        bool framed;
    };
    // The horizontal line goes first: the bar really applies the first booster to (2, 3), and a
    // cell being hit frames nothing.
    const std::vector<Case> cases = {
        {"horizontal line", GameItem::ItemInGame_EatLineHor, true},
        {"hammer", GameItem::ItemInGame_Hammer, false},
        {"vertical line", GameItem::ItemInGame_EatLineVer, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        logic->UsingItem = c.item;
        logic->OnTouchBegin(At({2, 3}));
        logic->OnTouchEnd(At({2, 3}));
        EXPECT_EQ(frame.activeSelf(), c.framed);
        EXPECT_EQ(GameArea::CheckPosAvailable(logic->m_clickMoveSelectPos), c.framed);
        logic->OnTap(At({2, 3}));
        EXPECT_EQ(top->SelectedTargets().back(), Position(2, 3));
        EXPECT_FALSE(frame.activeSelf()) << "the tap hands the cell over and clears the frame";
        Drag({6, 6}, {{7, 6}});
        EXPECT_FALSE(Swapping());
    }
    EXPECT_EQ(top->SelectedTargets().size(), 3u);
    EXPECT_EQ(area->LeftSteps(), 20);

    // Without a booster the frame follows the two-tap selection, on the cell's centre.
    logic->UsingItem = GameItem::None;
    Tap({5, 1});
    EXPECT_TRUE(frame.activeSelf());
    EXPECT_FLOAT_EQ(frame.transform().localPosition().x, GameLogic::GetXPos(Position(5, 1)));
    EXPECT_FLOAT_EQ(frame.transform().localPosition().y, -GameLogic::GetYPos(Position(5, 1)));
    EXPECT_EQ(top->SelectedTargets().size(), 3u);
}

// A tutorial presentation that answers whether touched objects are the ones it points at.
class PointingTutorial : public FtueManager::IFtueAdapter {
public:
    bool pointsAtThem = true;
    int triggers = 0;

    void SetData(const FtueData::FTUE&) override {}
    void Start() override {}
    void End() override {}
    void OnEventTrigger(const std::vector<platform::SceneObject*>&) override { ++triggers; }
    bool IsFtueObj(const std::vector<platform::SceneObject*>&) override { return pointsAtThem; }
    void ContinuePauseFtue() override {}
    platform::Camera* GetCamera() override { return nullptr; }
    bool IsAction(ContinueType) override { return true; }
};

// While a tutorial works, only the swap it points at starts, and it is told of it; a playing or
// paused step takes no taps and no selection.
TEST_F(GameLogicTouchTest, ATutorialLetsOnlyTheSwapItPointsAt) {
    platform::TestHost host;
    FtueManager ftue;
    auto tutorial = std::make_shared<PointingTutorial>();
    ftue.SetFtue(tutorial);

    struct Case {
        const char* name;
        FtueManager::FtueState state;
        bool pointsAtThem;
        bool swaps;
    };
    const std::vector<Case> cases = {
        {"waiting for this swap", FtueManager::FtueState::WaitingAction, true, true},
        {"waiting for another swap", FtueManager::FtueState::WaitingAction, false, false},
        {"paused", FtueManager::FtueState::Pause, true, false},
        {"preparing", FtueManager::FtueState::Prepare, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ftue.ChangeState(c.state);
        tutorial->pointsAtThem = c.pointsAtThem;
        tutorial->triggers = 0;
        logic->MoveSelected(0, 0, 1, 0);
        EXPECT_EQ(Swapping(), c.swaps);
        EXPECT_EQ(tutorial->triggers, c.swaps ? 1 : 0);
        Idle();
    }

    ftue.ChangeState(FtueManager::FtueState::Playing);
    EXPECT_FALSE(logic->IsMoveAble()) << "a playing step holds the board";
    ftue.ChangeState(FtueManager::FtueState::Pause);
    logic->SetClickMoveSelectedPos(2, 2);
    EXPECT_FALSE(GameArea::CheckPosAvailable(logic->m_clickMoveSelectPos)) << "a paused step keeps the selection";
    ftue.ChangeState(FtueManager::FtueState::None);
}

TEST_F(GameLogicTouchTest, InputIsAllowedOnlyWhileTheLevelRunsAndHasMovesOrTime) {
    struct Case {
        const char* name;
        TGameFlow flow;
        bool booster;
        bool swapping;
        StageData::StageType type;
        int moves;
        float time;
        float speed;
        bool allowed;
    };
    using F = TGameFlow;
    using T = StageData::StageType;
    const std::vector<Case> cases = {
        {"in play", F::EGameState_Playing, false, false, T::Normal, 5, 0.0f, 1.0f, true},
        {"not started", F::EGameState_UnStart, false, false, T::Normal, 5, 0.0f, 1.0f, false},
        {"reward time over", F::EGameState_RewardTimeEnd, false, false, T::Normal, 5, 0.0f, 1.0f, false},
        {"reward time over, booster in use", F::EGameState_RewardTimeEnd, true, false, T::Normal, 5, 0.0f, 1.0f, true},
        {"a swap is animated", F::EGameState_Playing, false, true, T::Normal, 5, 0.0f, 1.0f, false},
        {"no moves left", F::EGameState_Playing, false, false, T::Normal, 0, 0.0f, 1.0f, false},
        {"a timed level with time left", F::EGameState_Playing, false, false, T::TimeReward, 0, 3.0f, 1.0f, true},
        {"a timed level out of time", F::EGameState_Playing, false, false, T::TimeReward, 5, 0.0f, 1.0f, false},
        {"the game stopped", F::EGameState_Playing, false, false, T::Normal, 5, 0.0f, 0.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        logic->m_gameFlow = c.flow;
        logic->UsingItem = c.booster ? GameItem::ItemInGame_Hammer : GameItem::None;
        if (c.swapping) logic->timerMoveBlock.Play();
        else logic->timerMoveBlock.Stop();
        area->StageType = c.type;
        area->LeftSteps(c.moves);
        logic->TimeStageDuration = c.time;
        logic->GameSpeed = c.speed;
        EXPECT_EQ(logic->IsMoveAble(), c.allowed);
    }
}

TEST_F(GameLogicTouchTest, ASwapStillAnimatedWhenTheBoardGoesNeverLandsOnTheNextBoard) {
    Board(kOneMatch);
    Drag({3, 3}, {{3, 2}});
    ASSERT_TRUE(Swapping());
    logic->ClearGame();
    Board(kOneMatch);
    logic->m_gameFlow = TGameFlow::EGameState_Playing;
    EXPECT_FALSE(Swapping());
    RunFor(0.3f);
    EXPECT_EQ(Picture(*area, 4), Rows(kOneMatch));
    EXPECT_EQ(area->LeftSteps(), 20);
}

// A board without generators: the last move's match leaves holes that nothing refills. The board
// goes still, so the spent last move ends the level.
TEST_F(GameLogicTouchTest, TheLastMoveOnABoardThatNothingRefillsEndsTheLevel) {
    Board({/*    0 1 2 3 4 5 6 7 8 */
           /*0*/ "R R B R G Y P O G"},
          1);
    area->CollectTargets[0] = testing::Goal(GameElements::Block, TBlockColor::Color6, 100);  // O: nothing flies
    Drag({3, 0}, {{2, 0}});  // R left: R R R in row 0
    ASSERT_TRUE(Swapping());
    RunFor(2.0f);
    EXPECT_EQ(Picture(*area, 1), Rows({". . . B G Y P O G"})) << "the match is cleared and nothing falls in";
    EXPECT_EQ(area->LeftSteps(), 0);
    EXPECT_FALSE(area->Droping);
    EXPECT_FALSE(area->LockFrame);
    EXPECT_EQ(logic->GetFailReason(), TGameFailReason::StepLimit) << "out of moves with the goal open: the level is lost";
    EXPECT_EQ(logic->GetGameFlow(), TGameFlow::EGameState_WaittingUserAction) << "and the out-of-moves offer waits";
}

}  // namespace
}  // namespace tovanest
