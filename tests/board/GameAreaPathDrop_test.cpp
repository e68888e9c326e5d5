// Designer drop paths: generators fill their path's free run furthest piece first, pieces flow
// along corners and upward legs and land with the clip of their last leg, merging paths take
// turns, diagonal shortcuts and portal transfers into path starts, the path effect data, a level
// that fills along a path from its file, and paths that loop never hang the board.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "board/BlockState.h"
#include "board/BoardGeometry.h"
#include "board/GameArea.h"
#include "board/GameBlock.h"
#include "board/GameElements.h"
#include "play/GameLogic.h"
#include "board/GridFlag.h"
#include "board/MatchConfig.h"
#include "board/Position.h"
#include "board/TBlockColor.h"
#include "framework/util/Timer.h"
#include "level/LevelFileCheck.h"
#include "board/stage/StageData.h"
#include "platform/device/Log.h"
#include "player/GlobalVars.h"
#include "tests/board/BoardPicture.h"
#include "tests/board/BoardTestSupport.h"
#include "tests/level/LevelFileTest.h"
#include "ui/animation/AgileManager.h"

namespace tovanest {
namespace {

using testing::Picture;
using testing::Rows;
using E = GameElements;
using C = TBlockColor;
using S = BlockState;
using platform::Log;
using platform::LogLevel;

constexpr std::string_view kLoopError = "步还没有走完,请检查路径是否成环！";

// Drop paths as a picture over a painted board, two characters per cell like the board itself:
//   v > ^ <  the path leads to the cell below, right, above, left
//   o        the path ends here
//   . #      no path
// A cell's feeders are the cells leading to it, in cell-index order (x + 9 * y). The board then
// fills along its paths.
void DrawPaths(GameArea& area, const std::vector<std::string_view>& rows) {
    std::vector<std::pair<int, int>> links;  // cell index, next cell index
    int y = 0;
    for (std::string_view row : rows) {
        for (int x = 0; x < GameArea::Width && static_cast<std::size_t>(2 * x) < row.size(); ++x) {
            const char c = row[static_cast<std::size_t>(2 * x)];
            if (c == '.' || c == '#') continue;
            ASSERT_NE(area.GridDatas[x][y], nullptr) << "a path on a hole at " << x << "," << y;
            auto path = std::make_shared<StageData::PathData>();
            const std::string_view arrows = "v>^<";
            const int dx[] = {0, 1, 0, -1};
            const int dy[] = {1, 0, -1, 0};
            if (const auto dir = arrows.find(c); dir != std::string_view::npos) {
                path->toGrid = Position::ToInt(x + dx[dir], y + dy[dir]);
                links.emplace_back(Position::ToInt(x, y), path->toGrid);
            }
            area.GridDatas[x][y]->Path = path;
        }
        ++y;
    }
    std::sort(links.begin(), links.end());
    for (const auto& [from, to] : links) {
        const Position next = Position::FromInt(to);
        ASSERT_NE(area.GridDatas[next.x][next.y], nullptr) << "a path into a hole at " << next.ToString();
        ASSERT_NE(area.GridDatas[next.x][next.y]->Path, nullptr) << "a path into a cell without one at " << next.ToString();
        auto& feeders = area.GridDatas[next.x][next.y]->Path->fromGrids;
        *std::find(feeders.begin(), feeders.end(), -1) = from;
    }
    area.UsePathDrop = true;
    area.RefreshDropPath();
}

class GameAreaPathDropTest : public ::testing::Test {
protected:
    void SetUp() override {
        MatchConfig::ResetInstance();
        area.ColorCount = 3;
        area.ColorWeight = {1};  // every new piece is R
        area.CollectTargets[0] = testing::Goal(E::Block, C::Color1, 99);  // goals still open
        SetClock(1.0f);
    }
    void TearDown() override {
        area.Init();
        for (int x = 0; x < GameArea::Width; ++x)
            for (int y = 0; y < GameArea::Height; ++y) area.MakeBlockFree(x, y);
        Timer::s_currentGameTime = 0.0f;
    }

    void Paint(const std::vector<std::string_view>& rows) { testing::Paint(area, rows); }
    void Paths(const std::vector<std::string_view>& rows) { DrawPaths(area, rows); }
    void SetClock(float t) {
        Timer::s_currentGameTime = t;
        area.CurTime = t;
    }
    void Tick(float t) {
        SetClock(t);
        area.Update();
    }
    // A tick with everything at rest, then one refill pass.
    bool Refill() {
        area.Droping = false;
        area.Update();
        return area.DropDown();
    }
    // Ticks of 0.02 s until no piece moves.
    void Settle() {
        for (int i = 0; i < 300; ++i) {
            Tick(area.CurTime + 0.02f);
            bool busy = false;
            for (const auto& column : area.m_blocks)
                for (const GameBlock* piece : column) busy = busy || (piece != nullptr && piece->curState() != S::Normal);
            if (!busy) return;
        }
        FAIL() << "the board never came to rest";
    }
    void Generator(int x, int y) { area.DropData[x + GameArea::Width * y].specialDropConfigs = {StageData::DropConfig(0, E::Block, 1)}; }
    GameBlock* At(int x, int y) const { return area.m_blocks[x][y]; }
    StageData::PathData& PathOf(int x, int y) const { return *area.GridDatas[x][y]->Path; }

    testing::EditorLogCapture capture;
    GameLogic logic;
    GameArea& area = *logic.gameArea;
};

TEST_F(GameAreaPathDropTest, AGeneratorAtAPathStartFillsItsFreeRunFurthestPieceFirst) {
    Paint({/*    0 1 2 3 4 5 6 7 8 */
           /*0*/ "# # # # # # # # #",
           /*1*/ "# # . . . . # # #"});
    Paths({/*    0 1 2 3 4 5 6 7 8 */
           /*0*/ "# # # # # # # # #",
           /*1*/ "# # > > > o # # #"});
    Generator(2, 1);
    ASSERT_TRUE(Refill());
    // Four new pieces in one pass, all coming in from (1, 1), behind the generator: the one at the
    // path's end at once, each one nearer the generator DropSpace (0.1 s) later.
    for (int x = 2; x <= 5; ++x) {
        SCOPED_TRACE(x);
        const GameBlock* piece = At(x, 1);
        ASSERT_NE(piece, nullptr);
        EXPECT_EQ(piece->curState(), S::Moving);
        EXPECT_EQ(piece->droppingFrom, Position(1, 1));
        EXPECT_FLOAT_EQ(piece->dropingStartTime, 1.0f + 0.1f * static_cast<float>(5 - x));
        EXPECT_EQ(piece->y_move, -100000);
        EXPECT_EQ(PathOf(x, 1).DropStartPos(), Position(2, 1));
        EXPECT_EQ(PathOf(x, 1).DropType(), StageData::PathDropType::Path);
    }

    // x_move = 110 * (cell reached - x) + distance into the next cell, toward zero; the distance
    // is 110 * (10 t^2 + 9 t) from (1, 1).
    struct Step {
        float time;
        int waiting;              // columns from 2 on still out of sight (y_move -100000)
        std::vector<int> xMoves;  // columns 2..5
        std::vector<S> states;
    };
    const Step steps[] = {
        {1.05f, 3, {0, 0, 0, -387}, {S::Moving, S::Moving, S::Moving, S::Moving}},
        {1.15f, 2, {0, 0, -277, -266}, {S::Moving, S::Moving, S::Moving, S::Moving}},
        // The one at the end has covered its four cells ((sqrt 241 - 9) / 20 = 0.326 s) ...
        {1.33f, 0, {-79, -72, -44, 0}, {S::Moving, S::Moving, S::Moving, S::MovingEnd}},
        // ... and lands at the next tick: its path goes no further.
        {1.34f, 0, {-68, -59, -29, 0}, {S::Moving, S::Moving, S::Moving, S::Normal}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.time);
        Tick(step.time);
        for (int x = 2; x <= 5; ++x) {
            const auto i = static_cast<std::size_t>(x - 2);
            EXPECT_EQ(At(x, 1)->x_move, step.xMoves[i]) << "column " << x;
            EXPECT_EQ(At(x, 1)->y_move, x - 2 < step.waiting ? -100000 : 0) << "column " << x;
            EXPECT_EQ(At(x, 1)->curState(), step.states[i]) << "column " << x;
        }
    }
    EXPECT_EQ(At(5, 1)->LastAnimation(), "DropRight");
    EXPECT_EQ(PathOf(5, 1).DropType(), StageData::PathDropType::None) << "the record is free once its piece arrived";

    for (int i = 0; i < 100 && At(2, 1)->curState() != S::Normal; ++i) Tick(area.CurTime + 0.02f);
    EXPECT_EQ(Picture(area, 2), Rows({"# # # # # # # # #", "# # R R R R # # #"}));
    for (int x = 2; x <= 5; ++x) EXPECT_EQ(At(x, 1)->LastAnimation(), "DropRight") << "column " << x;
}

TEST_F(GameAreaPathDropTest, APieceFollowsBothCornersAndTheUpwardLegAndLandsWithDropUp) {
    Paint({/*    0 1 2 3 4 5 6 7 8 */
           /*0*/ "# # R # . # # # #",
           /*1*/ "# # . # . # # # #",
           /*2*/ "# # . . . # # # #"});
    Paths({/*    0 1 2 3 4 5 6 7 8 */
           /*0*/ "# # v # o # # # #",
           /*1*/ "# # v # ^ # # # #",
           /*2*/ "# # > > ^ # # # #"});
    GameBlock* red = At(2, 0);
    ASSERT_TRUE(Refill());
    EXPECT_EQ(Picture(area, 3), Rows({"# # . # R # # # #", "# # . # . # # # #", "# # . . . # # # #"}));
    EXPECT_EQ(At(4, 0), red);
    EXPECT_EQ(red->droppingFrom, Position(2, 0));

    // Offsets from (4, 0): the piece is always on a cell of the path or between two of them, never
    // across a corner. Distance 110 * (10 t^2 + 9 t).
    struct Step {
        float time;
        int xMove, yMove;
        Position reached;  // the record's cell the piece has passed
    };
    const Step steps[] = {
        {1.15f, -220, 173, {2, 1}},   // 173.25: going down column 2
        {1.25f, -123, 220, {2, 2}},   // 316.25: along row 2
        {1.35f, 0, 178, {4, 2}},      // 481.25: up column 4
        {1.42f, 0, 50, {4, 1}},       // 609.84
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.time);
        Tick(step.time);
        EXPECT_EQ(red->curState(), S::Moving);
        EXPECT_EQ(red->x_move, step.xMove);
        EXPECT_EQ(red->y_move, step.yMove);
        EXPECT_EQ(PathOf(4, 0).DropCurPos(), step.reached);
    }
    Tick(1.45f);  // 668.25: all six cells covered
    EXPECT_EQ(red->curState(), S::MovingEnd);
    Tick(1.46f);
    EXPECT_EQ(red->curState(), S::Normal);
    EXPECT_EQ(red->LastAnimation(), "DropUp");
    EXPECT_EQ(red->droppingFrom, Position::UnAvailablePos);
}

TEST_F(GameAreaPathDropTest, LandingClipsFollowTheLastLegAndAStartLeadsTheWayItGoes) {
    // Each path of one or two cells: the clip at its end (from its feeder) and at its start (the
    // way it leads).
    Paint({/*    0 1 2 3 4 5 6 7 8 */
           /*0*/ ". . . . . . . . .",
           /*1*/ ". . . . . . . . ."});
    Paths({/*    0 1 2 3 4 5 6 7 8 */
           /*0*/ "v > o o < o # # #",
           /*1*/ "o # # # # ^ # # #"});
    const struct {
        Position cell;
        const char* clip;
    } cases[] = {
        {{0, 1}, "DropDown"}, {{0, 0}, "DropDown"}, {{2, 0}, "DropRight"}, {{1, 0}, "DropRight"},
        {{3, 0}, "DropLeft"}, {{4, 0}, "DropLeft"}, {{5, 0}, "DropUp"},    {{5, 1}, "DropUp"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cell.ToString());
        GameBlock* piece = testing::PlacePiece(area, c.cell);
        piece->curState(S::MovingEnd);
        area.ProcessBlockMoveEnd(c.cell.x, c.cell.y);
        EXPECT_EQ(piece->LastAnimation(), c.clip);
        area.MakeBlockFree(c.cell.x, c.cell.y);
    }
}

TEST_F(GameAreaPathDropTest, MergingPathsTakeTurnsAtTheCellTheyMeetIn) {
    Paint({/*    0 1 2 3 4 5 6 7 8 */
           /*0*/ "# P # Y # # # # #",
           /*1*/ "# R . G # # # # #",
           /*2*/ "# # B # # # # # #"});
    Paths({/*    0 1 2 3 4 5 6 7 8 */
           /*0*/ "# v # v # # # # #",
           /*1*/ "# > v < # # # # #",
           /*2*/ "# # o # # # # # #"});
    ASSERT_EQ(PathOf(2, 1).fromGrids, (std::vector<int>{1 + 9, 3 + 9, -1, -1}));
    // Each time (2, 1) is emptied the other feeder's piece moves in, and its own path moves up.
    const std::vector<std::string> rounds = {
        Rows({"# . # Y # # # # #", "# P R G # # # # #", "# # B # # # # # #"}),
        Rows({"# . # . # # # # #", "# P G Y # # # # #", "# # B # # # # # #"}),
        Rows({"# . # . # # # # #", "# . P Y # # # # #", "# # B # # # # # #"}),
    };
    const int turns[] = {1, 0, 1};
    for (std::size_t round = 0; round < rounds.size(); ++round) {
        SCOPED_TRACE(round);
        if (round > 0) area.MakeBlockFree(2, 1);
        ASSERT_TRUE(Refill());
        EXPECT_EQ(Picture(area, 3), rounds[round]);
        EXPECT_EQ(PathOf(2, 1).CurFromIndex(), turns[round]);
        Settle();
    }
    EXPECT_EQ(At(2, 1)->LastAnimation(), "DropRight") << "its first feeder is on the left";
}

// A path turning left at (5, 2) into (4, 2); (5, 2) is caged, so its pieces cannot pass.
const std::vector<std::string_view> kShortcutBoard = {/*    0 1 2 3 4 5 6 7 8 */
                                                      /*0*/ "# # # B # G # . #",
                                                      /*1*/ "# # # Y # R # . #",
                                                      /*2*/ "# # # G . P # . #",
                                                      /*3*/ "O # # # B # # # #"};
const std::vector<std::string_view> kShortcutPaths = {/*    0 1 2 3 4 5 6 7 8 */
                                                      /*0*/ "# # # o # v # v #",
                                                      /*1*/ "# # # ^ # v # v #",
                                                      /*2*/ "# # # ^ v < # o #",
                                                      /*3*/ "# # # # o # # # #"};

TEST_F(GameAreaPathDropTest, ADiagonalShortcutIsTakenOnlyByAPieceWhosePathLeadsBetween) {
    Paint(kShortcutBoard);
    Paths(kShortcutPaths);
    area.SetLayer(5, 2, E::Cage, 2, C::None);
    // Y at the upper left would go on up to (3, 0); R at the upper right would go to (5, 2),
    // between it and (4, 2): R takes the shortcut, and G follows it down.
    ASSERT_TRUE(Refill());
    EXPECT_EQ(Picture(area, 4), Rows({"# # # B # . # . #", "# # # Y # G # . #", "# # # G R P # . #", "O # # # B # # # #"}));
    GameBlock* red = At(4, 2);
    EXPECT_EQ(red->droppingFrom, Position(5, 1));
    EXPECT_EQ(PathOf(4, 2).DropType(), StageData::PathDropType::Slant);
    EXPECT_EQ(PathOf(4, 2).CurSlantIndex(), 1);

    // One diagonal cell, at the fall law: from the upper right.
    Tick(1.05f);
    EXPECT_EQ(red->x_move, 57);
    EXPECT_EQ(red->y_move, -57);
    Tick(1.12f);
    EXPECT_EQ(red->curState(), S::MovingEnd);
    Tick(1.13f);
    EXPECT_EQ(red->curState(), S::Normal);
    EXPECT_EQ(red->LastAnimation(), "DropLeft") << "the way in from its feeder (5, 2)";

    // Without R, no piece's path leads between: G moving down in its place cannot go yet, and Y
    // is not taken.
    Paint(kShortcutBoard);
    Paths(kShortcutPaths);
    area.MakeBlockFree(5, 1);
    area.SetLayer(5, 2, E::Cage, 2, C::None);
    ASSERT_TRUE(Refill()) << "G moves down to (5, 1)";
    EXPECT_EQ(Picture(area, 4), Rows({"# # # B # . # . #", "# # # Y # G # . #", "# # # G . P # . #", "O # # # B # # # #"}));
}

TEST_F(GameAreaPathDropTest, ShortcutCandidatesForOneCellAreServedInTurn) {
    // Both feeders of (4, 2) are caged; the pieces above them both lead between.
    Paint({/*    0 1 2 3 4 5 6 7 8 */
           /*0*/ "# # # Y # G # # #",
           /*1*/ "# # # R # B # # #",
           /*2*/ "# # # P . P # # #",
           /*3*/ "# # # # O # # # #"});
    Paths({/*    0 1 2 3 4 5 6 7 8 */
           /*0*/ "# # # v # v # # #",
           /*1*/ "# # # v # v # # #",
           /*2*/ "# # # > v < # # #",
           /*3*/ "# # # # o # # # #"});
    area.SetLayer(3, 2, E::Cage, 2, C::None);
    area.SetLayer(5, 2, E::Cage, 2, C::None);
    const std::vector<std::string> rounds = {
        // The upper left first; Y follows R down.
        Rows({"# # # . # G # # #", "# # # Y # B # # #", "# # # P R P # # #", "# # # # O # # # #"}),
        // Then the upper right, although Y at the upper left could go again.
        Rows({"# # # . # . # # #", "# # # Y # G # # #", "# # # P B P # # #", "# # # # O # # # #"}),
    };
    for (std::size_t round = 0; round < rounds.size(); ++round) {
        SCOPED_TRACE(round);
        if (round > 0) area.MakeBlockFree(4, 2);
        ASSERT_TRUE(Refill());
        EXPECT_EQ(Picture(area, 4), rounds[round]);
        EXPECT_EQ(PathOf(4, 2).CurSlantIndex(), static_cast<int>(round) + 1);
        Settle();
    }
}

TEST_F(GameAreaPathDropTest, APassWithAPortalTransferMakesNoShortcut) {
    Paint(kShortcutBoard);
    Paths(kShortcutPaths);
    area.SetLayer(5, 2, E::Cage, 2, C::None);
    // O at (0, 3) passes through a portal into the start (7, 0).
    area.GridSettings.assign(GameArea::Width * GameArea::Height, std::nullopt);
    std::vector<int> flags(static_cast<std::size_t>(GridFlag::Max), 0);
    flags[static_cast<std::size_t>(GridFlag::Portal)] = 1;
    area.GridSettings[7] = flags;
    StageData::Portal portal;
    portal.from = Position(0, 3);
    area.PortalMap = {{7, portal}};

    ASSERT_TRUE(Refill());
    EXPECT_EQ(Picture(area, 4), Rows({"# # # B # G # O #", "# # # Y # R # . #", "# # # G . P # . #", ". # # # B # # # #"}));
    GameBlock* orange = At(7, 0);
    // Three sides of (7, 0) are open: it comes in from behind, above, against its path.
    EXPECT_EQ(orange->droppingFrom, Position(7, -1));
    EXPECT_EQ(orange->MirrorCount(), 1);
    EXPECT_EQ(PathOf(7, 0).DropType(), StageData::PathDropType::Portal);

    // The next pass makes the shortcut.
    EXPECT_TRUE(area.DropDown());
    EXPECT_EQ(Picture(area, 4), Rows({"# # # B # . # O #", "# # # Y # G # . #", "# # # G R P # . #", ". # # # B # # # #"}));

    // One straight cell down into the start, at the fall law.
    Tick(1.05f);
    EXPECT_EQ(orange->x_move, 0);
    EXPECT_EQ(orange->y_move, -57);
}

TEST_F(GameAreaPathDropTest, APortalPieceEntersFromTheOnlyOpenSideOfTheStart) {
    Paint({/*    0 1 2 3 4 5 6 7 8 */
           /*0*/ "G . . . # # # # #",
           /*1*/ "# . . . # # # # #"});
    Paths({/*    0 1 2 3 4 5 6 7 8 */
           /*0*/ "# # > o # # # # #",
           /*1*/ "# # # # # # # # #"});
    area.GridSettings.assign(GameArea::Width * GameArea::Height, std::nullopt);
    std::vector<int> flags(static_cast<std::size_t>(GridFlag::Max), 0);
    flags[static_cast<std::size_t>(GridFlag::Portal)] = 1;
    area.GridSettings[2] = flags;
    StageData::Portal portal;
    portal.from = Position(0, 0);
    area.PortalMap = {{2, portal}};
    ASSERT_TRUE(Refill());
    // Only the side above (2, 0) is open: the piece comes down from there, not from (1, 0) behind
    // the start, and flows on once it has arrived.
    EXPECT_EQ(Picture(area, 2), Rows({". . G . # # # # #", "# . . . # # # # #"}));
    GameBlock* green = At(2, 0);
    EXPECT_EQ(green->droppingFrom, Position(2, -1));
    Tick(1.05f);
    EXPECT_EQ(green->x_move, 0);
    EXPECT_EQ(green->y_move, -57);
    Settle();
    EXPECT_EQ(Picture(area, 2), Rows({". . . G # # # # #", "# . . . # # # # #"}));
}

TEST_F(GameAreaPathDropTest, ALevelWithoutPathsFallsByGravityWhateverItsCellsSay) {
    // Paths drawn on the cells, but the level does not fill along them.
    Paint({/*    0 1 2 3 4 5 6 7 8 */
           /*0*/ "# # # # R . # # #",
           /*1*/ "# # # # . . # # #"});
    Paths({/*    0 1 2 3 4 5 6 7 8 */
           /*0*/ "# # # # > o # # #",
           /*1*/ "# # # # # # # # #"});
    area.UsePathDrop = false;
    ASSERT_TRUE(Refill());
    EXPECT_EQ(Picture(area, 2), Rows({"# # # # . . # # #", "# # # # R . # # #"}));
    EXPECT_EQ(At(4, 1)->droppingFrom, Position(4, 0));
    EXPECT_EQ(PathOf(5, 0).DropType(), StageData::PathDropType::None);
    Settle();
    EXPECT_EQ(At(4, 1)->LastAnimation(), "DropDown");

    // A board without path records has no starts, ends or effect data.
    Paint({/*    0 1 2 3 4 5 6 7 8 */
           /*0*/ "# # # # R . # # #",
           /*1*/ "# # # # . . # # #"});
    area.RefreshDropPath();
    area.InitPathDropEffectData();
    EXPECT_TRUE(area.m_dropPathStarts.empty());
    EXPECT_TRUE(area.m_dropPathEnds.empty());
    EXPECT_TRUE(area.m_pathEffectData.empty());
    EXPECT_EQ(area.maxPathLength, 0);
}

TEST_F(GameAreaPathDropTest, TheEffectDataHoldsEveryPathsCellCentresFromStartToEnd) {
    Paint({/*    0 1 2 3 4 5 6 7 8 */
           /*0*/ ". . . . . # # # #",
           /*1*/ ". . . . . # # # #"});
    Paths({/*    0 1 2 3 4 5 6 7 8 */
           /*0*/ "v # > v o # # # #",
           /*1*/ "o # # > ^ # # # #"});
    EXPECT_EQ(area.m_dropPathStarts, (std::vector<Position>{{0, 0}, {2, 0}}));
    EXPECT_EQ(area.m_dropPathEnds, (std::vector<Position>{{0, 1}, {4, 0}}));
    GameLogic::gameAreaX = -275.0f;
    GameLogic::gameAreaY = -110.0f;
    area.InitPathDropEffectData();
    GameLogic::gameAreaX = 0.0f;
    GameLogic::gameAreaY = 0.0f;
    // Cell centres: x = -275 + 110 x + 55, drawn y = -(-110 + 110 y + 55).
    const auto at = [](float x, float y) { return platform::Vector3{x, y, 0.0f}; };
    ASSERT_EQ(area.m_pathEffectData.size(), 2u);
    const auto& first = area.m_pathEffectData.at(0);
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0], at(-220.0f, 55.0f));
    EXPECT_EQ(first[1], at(-220.0f, -55.0f));
    const auto& second = area.m_pathEffectData.at(2);
    const std::vector<platform::Vector3> expected = {at(0.0f, 55.0f), at(110.0f, 55.0f), at(110.0f, -55.0f),
                                                     at(220.0f, -55.0f), at(220.0f, 55.0f)};
    EXPECT_EQ(second, expected);
    EXPECT_EQ(area.maxPathLength, 5);
}

TEST_F(GameAreaPathDropTest, WalksOverPathsThatLoopStopAfter99Steps) {
    Paint({/*    0 1 2 3 4 5 6 7 8 */
           /*0*/ "# # # R . # R # #",
           /*1*/ "# # # # . # G # #",
           /*2*/ "# # # # # # B # #"});
    Paths({/*    0 1 2 3 4 5 6 7 8 */
           /*0*/ "# # # > v # v # #",
           /*1*/ "# # # # ^ # v # #",
           /*2*/ "# # # # # # o # #"});
    // (4, 0) and (4, 1) lead to each other; (6, 0) and (6, 1) feed each other, four times over.
    ASSERT_EQ(PathOf(4, 0).fromGrids, (std::vector<int>{3, 4 + 9, -1, -1}));
    PathOf(6, 0).fromGrids = {6 + 9, 6 + 9, 6 + 9, 6 + 9};
    area.RefreshDropPath();
    ASSERT_EQ(area.m_dropPathStarts, (std::vector<Position>{{3, 0}}));
    ASSERT_EQ(area.m_dropPathEnds, (std::vector<Position>{{6, 2}}));

    // The path from (3, 0): the start and 99 steps round the loop.
    area.InitPathDropEffectData();
    EXPECT_EQ(area.m_pathEffectData.at(3).size(), 100u);
    EXPECT_EQ(area.maxPathLength, 100);
    EXPECT_TRUE(Log::contains(LogLevel::Error, std::string(kLoopError)));

    // The refill climbs from (6, 2) into the feeders' loop and walks the loop from (3, 0) for
    // shortcuts: both stop. R's next cell (4, 0) lies between it and (4, 1): it takes that
    // shortcut.
    Log::clear();
    area.RefreshDropPath();
    EXPECT_TRUE(Refill());
    EXPECT_EQ(Picture(area, 3), Rows({"# # # . . # R # #", "# # # # R # G # #", "# # # # # # B # #"}));
    EXPECT_FALSE(area.DropDown());
    EXPECT_TRUE(Log::contains(LogLevel::Error, std::string(kLoopError)));

    // A piece whose course never reaches its cell ends its flow where it is.
    GameBlock* red = At(4, 1);
    PathOf(4, 1).DropStartPos(Position(6, 0));
    PathOf(4, 1).DropType(StageData::PathDropType::Path);
    red->curState(S::Moving);
    Tick(1.02f);
    EXPECT_EQ(red->curState(), S::MovingEnd);
    EXPECT_EQ(red->x_move, 0);
    EXPECT_EQ(red->y_move, 0);
}

TEST_F(GameAreaPathDropTest, AFallWithNoPathMoveToFollowEndsWhereItIs) {
    // A piece set moving on a cell whose record no path move filled in (it was reset under it),
    // and one on a cell without a path: both rest at the next tick instead of keeping the board
    // busy for ever.
    Paint({/*    0 1 2 3 4 5 6 7 8 */
           /*0*/ "# # R # G # # # #",
           /*1*/ "# # B # . # # # #"});
    Paths({/*    0 1 2 3 4 5 6 7 8 */
           /*0*/ "# # v # # # # # #",
           /*1*/ "# # o # # # # # #"});
    for (GameBlock* piece : {At(2, 0), At(4, 0)}) {
        piece->curState(S::Moving);
        piece->droppingFrom = Position(2, -1);
        piece->y_move = -30;
    }
    Tick(1.02f);
    for (const GameBlock* piece : {At(2, 0), At(4, 0)}) {
        ASSERT_NE(piece, nullptr);
        EXPECT_EQ(piece->curState(), S::MovingEnd);
        EXPECT_EQ(piece->y_move, 0);
    }
}

// A level from its file: one path from the generator at (2, 2) down, right, up ... to (6, 7).
using PathLevelTest = testing::LevelFileTest;

TEST_F(PathLevelTest, ALevelThatFillsAlongItsPathStartsAndRefillsAlongIt) {
    std::ifstream in(std::string(TOVANEST_FIXTURES_DIR) + "/stages/datas/stage/Stage6_1.txt", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    LoadLevel(text.str());
    std::string error;
    ASSERT_TRUE(LevelFileCheck::CheckLevel(*GlobalVars::CurStageData, &error)) << error;
    Start();
    GameArea& area = *logic->gameArea;

    EXPECT_TRUE(area.UsePathDrop);
    EXPECT_EQ(area.m_dropPathStarts, (std::vector<Position>{{2, 2}}));
    EXPECT_EQ(area.m_dropPathEnds, (std::vector<Position>{{6, 7}}));
    ASSERT_EQ(area.m_pathEffectData.count(2 + 9 * 2), 1u);
    EXPECT_EQ(area.m_pathEffectData.at(2 + 9 * 2).size(), 30u);
    EXPECT_EQ(area.maxPathLength, 30);
    // The used rectangle (columns 2..6, rows 2..7) is centred: x = -495 + 110 * 2 + 55, drawn
    // y = -(-550 + 110 * 2 + 55).
    EXPECT_EQ(area.m_pathEffectData.at(2 + 9 * 2).front(), (platform::Vector3{-220.0f, 275.0f, 0.0f}));

    // A piece taken out of the second leg: the pieces before it move on along the path, the
    // generator makes a new one, and the board comes to rest full again.
    area.MakeBlockFree(3, 4);
    ASSERT_TRUE(area.DropDown());
    EXPECT_EQ(area.m_blocks[3][4]->curState(), S::Moving) << "from (3, 5), below it";
    EXPECT_EQ(area.m_blocks[3][4]->droppingFrom, Position(3, 5));
    EXPECT_EQ(area.m_blocks[2][2]->curState(), S::Moving) << "new at the generator";
    // Cascades may follow; each refill runs along the path.
    float t = area.CurTime;
    for (int i = 0; i < 500; ++i) {
        t += 0.02f;
        Timer::s_currentGameTime = t;
        area.CurTime = t;
        area.Update();
        if (!(area.Droping || area.Eating || area.hasEattingCommand || area.m_needProcessDropDownEnd)) break;
    }
    EXPECT_FALSE(area.Droping || area.Eating || area.hasEattingCommand || area.m_needProcessDropDownEnd);
    for (int x = 2; x <= 6; ++x)
        for (int y = 2; y <= 7; ++y) {
            ASSERT_NE(area.m_blocks[x][y], nullptr) << x << "," << y;
            EXPECT_EQ(area.m_blocks[x][y]->curState(), S::Normal) << x << "," << y;
        }
    EXPECT_EQ(area.m_blocks[3][4]->LastAnimation(), "DropUp");
}

}  // namespace
}  // namespace tovanest
