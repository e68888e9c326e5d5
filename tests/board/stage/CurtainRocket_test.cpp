// Curtains that open once their own goal has arrived, and rockets that fire their line of hits
// once full, on a running logic's board.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "board/GameArea.h"
#include "play/GameLogic.h"
#include "board/hits/GridCommandContainer.h"
#include "board/hits/GridEatingCommand.h"
#include "board/stage/StageData.h"
#include "tests/level/ObstacleHitTest.h"
#include "tests/support/BoardPicture.h"

namespace tovanest {
namespace {

using E = GameElements;
using C = TBlockColor;
using testing::Cells;
using testing::Layer;
using testing::Picture;
using testing::Rows;

// Drives curtains and rockets through the level fixture. PieceHitStart reads the static hit queues
// of GameArea directly, so a test can check when a hit will begin before any frame has run it.
class CurtainRocketTest : public testing::ObstacleHitTest {
protected:
    // The start of the piece hit queued on the cell, in seconds after `from`; -1 when none.
    float PieceHitStart(Position cell, float from) {
        // The -1 for an empty cell can't be mistaken for a hit queued by a firing, which starts
        // later than `from`; the line test below filters with > 0 on that ground.
        GridEatingCommand* command = GameArea::m_gridCommand[cell.x][cell.y].GetValidBlockCommand();
        return command != nullptr ? command->EatStartTime() - from : -1.0f;
    }
    // `count` is how many units the rocket takes before it is full. The colour is Color1 unless
    // the caller changes it before the rocket is copied into the level.
    stage::Rocket MakeRocket(Position anchor, TDirection dir, int count) {
        stage::Rocket rocket;
        rocket.point = anchor;
        rocket.dir = dir;
        rocket.color = C::Color1;
        rocket.count = count;
        return rocket;
    }
};

// --- Curtain ---

TEST_F(CurtainRocketTest, ACurtainOpensWhenItsLastUnitArrivesAndItsCellsJoinThePlay) {
    // The corners of a curtain are inclusive: {1, 1} to {2, 2} covers four cells. It needs two
    // Color1 units, and while it stands those units go to it ahead of the level's goal.
    StageData level;
    stage::Curtain curtain;
    curtain.pointStart = {1, 1};
    curtain.pointEnd = {2, 2};
    curtain.collectItem = testing::Goal(E::Block, C::Color1, 2);
    level.Curtains.curtains.push_back(curtain);
    Board({"G B Y G", "B Y G B", "Y G B Y", "G B Y G"}, level);
    Goal(0, E::Block, 5);
    // The level's goal must want the same colour as the curtain. Otherwise the zero credit checked
    // further down would hold whoever had taken the units.
    area->CollectTargets[0]->color = C::Color1;

    EXPECT_EQ(Picture(*area, Layer::Cover, 4, 4), Cells({". . . .", ". C1 C1 .", ". C1 C1 .", ". . . ."}));
    Hit({1, 1}, {0, 1}, HitType::Bomb);
    // Cell hits and piece hits are queued apart, so both counts are added: a hit that slipped into
    // either queue would show.
    EXPECT_EQ(GameArea::m_gridCommand[1][1].GetGridCommandCount() + GameArea::m_gridCommand[1][1].GetBlockCommandCount(), 0)
        << "nothing under a standing curtain is hit";

    logic->AddCollect(0, 0, E::Block, C::Color1, -1.0f, nullptr);
    Frames(2);
    EXPECT_EQ(area->Curtains.curtains.size(), 1u) << "one unit of two";
    logic->AddCollect(3, 3, E::Block, C::Color1, -1.0f, nullptr);
    Frames(2);
    EXPECT_TRUE(area->Curtains.curtains.empty()) << "opened once its closing preset has played";
    EXPECT_EQ(Picture(*area, Layer::Cover, 4, 4), Cells({". . . .", ". . . .", ". . . .", ". . . ."}));
    EXPECT_EQ(Credited(), 0) << "both units went to the curtain";

    // With the curtain gone the same kind of unit falls to the level's goal, and the credit is
    // booked inside the call: no frame runs before the check.
    logic->AddCollect(3, 0, E::Block, C::Color1, -1.0f, nullptr);
    EXPECT_EQ(Credited(), 1) << "the level's goal takes the next one";
    // The same bomb that was refused above. It clears only (1,1); the B from (1,0) drops into the
    // gap and leaves (1,0) empty, since nothing refills this board.
    Hit({1, 1}, {0, 1}, HitType::Bomb);
    Settle();
    EXPECT_EQ(testing::Picture(*area, 4), Rows({"G . Y G # # # # #", "B B G B # # # # #", "Y G B Y # # # # #", "G B Y G # # # # #"}))
        << "the cells under it can be hit now";
}

// --- Rocket ---

// The flight effect points where the rocket fires and shows the rocket of its colour.
TEST_F(CurtainRocketTest, TheFiringEffectIsTurnedToTheFiringDirection) {
    struct Case {
        TDirection dir;
        Position anchor;
        C color;
        const char* expected;
    };
    // The angle is measured from up: right is -90, left is 90 and down is 180. The icon number
    // follows the rocket's colour, not its direction.
    const Case cases[] = {
        {TDirection::EDir_Up, {4, 1}, C::Color1, "Effect_RocketFly (4,1) 0 Icon=rocket1"},
        {TDirection::EDir_Right, {1, 1}, C::Color2, "Effect_RocketFly (1,1) -90 Icon=rocket2"},
        {TDirection::EDir_Down, {4, 0}, C::Color3, "Effect_RocketFly (4,0) 180 Icon=rocket3"},
        {TDirection::EDir_Left, {6, 2}, C::Color6, "Effect_RocketFly (6,2) 90 Icon=rocket6"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        StageData level;
        stage::Rocket made = MakeRocket(c.anchor, c.dir, 1);
        // Set before push_back copies the rocket into the level; a change to `made` after that
        // would not reach the board.
        made.color = c.color;
        level.Rockets.Rockets.push_back(made);
        Board({"R G B Y R G B Y R", "G B Y R G B Y R G", "B Y R G B Y R G B"}, level);
        // A reference into the area's list. The rocket is taken out of that list once its firing
        // starts, so it must not be used after the frames below have run.
        stage::Rocket& rocket = area->Rockets.Rockets.at(0);
        ASSERT_TRUE(rocket.AddCollect(c.color, 0, 0, -1.0f));
        rocket.OnLanding(*area, services);
        // Exchanging with an empty list resets the record, so the next case sees its own effect
        // alone. Settle and Take below likewise finish the firing and drop its other calls.
        EXPECT_EQ(std::exchange(services.turned, {}), std::vector<std::string>{c.expected});
        Settle();
        services.Take();
    }
}

// The anchor is hit 0.43 s after landing and the next cell a third of a second later, at about
// 0.763 s. The rocket stays on the board until the first of these, not until the whole line is
// done.
TEST_F(CurtainRocketTest, AFullRocketFiresItsLineWithGrowingDelaysAndLeavesAtTheFirstStart) {
    StageData level;
    level.Rockets.Rockets.push_back(MakeRocket({7, 2}, TDirection::EDir_Right, 1));
    Board({"R G B Y R G B Y R", "G B Y R G B Y R G", "B Y R G B Y R G B"}, level);
    Goal(0, E::Block, 50);
    EXPECT_EQ(Picture(*area, Layer::Cell, 3), Cells({". . . . . . . . .", ". . . . . . . . .", ". . . . . . . K1 K1"}));

    stage::Rocket& rocket = area->Rockets.Rockets.at(0);
    ASSERT_TRUE(rocket.AddCollect(C::Color1, 0, 0, -1.0f));
    EXPECT_FALSE(rocket.AddCollect(C::Color1, 1, 0, -1.0f)) << "full";
    // Read before OnLanding, with no frame in between, so both start times are measured from the
    // moment of firing.
    const float fired = area->CurTime;
    rocket.OnLanding(*area, services);
    EXPECT_NEAR(PieceHitStart({7, 2}, fired), 0.43f, 1e-4f);
    EXPECT_NEAR(PieceHitStart({8, 2}, fired), 0.763f, 1e-3f);
    EXPECT_EQ(services.Take(), (std::vector<std::string>{"Effect_RocketFly (7,2) 2x2", "sound_rocketfly", "hide Icon (7,2)"}));

    while (area->CurTime - fired < 0.40f) Frame();
    // The two loops bracket the 0.43 s start: at 0.40 s the rocket still stands, at 0.46 s it is
    // gone, although the hit on (8,2) is not due before 0.763 s.
    EXPECT_EQ(area->Rockets.Rockets.size(), 1u);
    while (area->CurTime - fired < 0.46f) Frame();
    EXPECT_TRUE(area->Rockets.Rockets.empty()) << "gone when the hit on its anchor starts";
    Settle();
    EXPECT_EQ(testing::Picture(*area, 3), Rows({"R G B Y R G B . .", "G B Y R G B Y Y R", "B Y R G B Y R R G"}))
        << "its two cells cleared; the pieces above fall through where it stood";
    EXPECT_EQ(Picture(*area, Layer::Cell, 3), Cells({". . . . . . . . .", ". . . . . . . . .", ". . . . . . . . ."}));
}

// The rocket covers (1,1) and (1,2) and has none of its three units, so it cannot fire. The bombs
// clear the B and the Y beneath it, yet the G at (1,0) stays up, because the rocket blocks the
// fall.
TEST_F(CurtainRocketTest, ABombOnARocketHitsWhatLiesUnderItAndLeavesItStanding) {
    StageData level;
    level.Rockets.Rockets.push_back(MakeRocket({1, 1}, TDirection::EDir_Down, 3));
    Board({"R G B", "G B Y", "B Y R", "Y R G"}, level);
    Goal(0, E::Block, 50);
    Hit({1, 1}, {0, 0}, HitType::Bomb);
    Hit({1, 2}, {0, 0}, HitType::Bomb);
    Settle();
    EXPECT_EQ(testing::Picture(*area, 4), Rows({"R G B # # # # # #", "G . Y # # # # # #", "B . R # # # # # #", "Y R G # # # # # #"}))
        << "the pieces under it are gone, and nothing falls through a standing rocket";
    EXPECT_EQ(Picture(*area, Layer::Cell, 4, 3), Cells({". . .", ". K1 .", ". K1 .", ". . ."}));
    EXPECT_EQ(area->Rockets.Rockets.size(), 1u);
}

TEST_F(CurtainRocketTest, TheFiringLineRunsToTheEdgeAndPassesOverCellsUnderACurtain) {
    // `hit` lists the cells in firing order, from the anchor outward, and includes the anchor
    // itself.
    struct Case {
        Position anchor;
        TDirection dir;
        std::vector<Position> hit;
    };
    const Case cases[] = {
        {{3, 0}, TDirection::EDir_Up, {{3, 0}}},
        {{5, 1}, TDirection::EDir_Left, {{5, 1}, {4, 1}, {3, 1}, {1, 1}, {0, 1}}},  // (2,1) lies under the curtain
        {{1, 2}, TDirection::EDir_Down, {{1, 2}, {1, 3}, {1, 4}}},
    };
    for (const Case& c : cases) {
        StageData level;
        level.Rockets.Rockets.push_back(MakeRocket(c.anchor, c.dir, 1));
        stage::Curtain curtain;
        // Equal corners make a curtain of one cell. Its goal of nine units keeps it closed while
        // the line is fired.
        curtain.pointStart = {2, 1};
        curtain.pointEnd = {2, 1};
        curtain.collectItem = testing::Goal(E::Block, C::Color6, 9);
        level.Curtains.curtains.push_back(curtain);
        Board({"R G B Y R G", "G B Y R G B", "B Y R G B Y", "Y R G B Y R", "R G B Y R G"}, level);
        const float fired = area->CurTime;
        // Fires directly, without collecting the unit first: only the cells of the line matter
        // here.
        area->Rockets.Rockets.at(0).OnCollectFinish(*area, services);
        std::vector<Position> hit;
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 6; ++x)
                if (PieceHitStart({x, y}, fired) > 0.0f) hit.push_back({x, y});
        std::vector<Position> expected = c.hit;
        // The scan above finds cells row by row from the left, while a line to the left is listed
        // from the right. Sorting by y, then x, turns {5,4,3,1,0} in row 1 into {0,1,3,4,5}, so
        // the two lists can be compared.
        std::sort(expected.begin(), expected.end(), [](Position a, Position b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
        EXPECT_EQ(hit, expected) << "rocket at " << c.anchor.ToString();
        Settle();
        services.Take();
    }
}

}  // namespace
}  // namespace tovanest
