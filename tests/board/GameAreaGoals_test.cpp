// The goals as the board sees them: goal matching by element and colour, what is still to come of
// a kind, the colours still wanted, closing the hats, the per-move flags, and the curtain and rocket
// records that take units before the level's goals.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "board/GameArea.h"
#include "board/GameBlock.h"
#include "board/stage/Curtain.h"
#include "board/stage/Rocket.h"
#include "platform/device/Log.h"
#include "tests/board/BoardTestSupport.h"
#include "tests/support/BoardPicture.h"

namespace tovanest {
namespace {

using E = GameElements;
using C = TBlockColor;
using stage::CollectItem;

using testing::Goal;

// Every cell of the board defined, nothing on it.
const std::vector<std::string_view> kFullBoard(GameArea::Height, ". . . . . . . . .");

// GoogleTest builds a new fixture object for each TEST_F, so goals, obstacle lists and flags set
// in one test never reach the next. The tests write the area's fields directly and then call the
// one method they are about; values the board caches stay as they are until that call.
class GameAreaGoalsTest : public ::testing::Test {
protected:
    GameAreaGoalsTest() {
        testing::InitFullBoard(area);
    }
    // The destructor body runs while area is still alive, so pieces left on the board can go back
    // through MakeBlockFree. Null slots are skipped, which lets a test leave cells empty.
    ~GameAreaGoalsTest() override {
        for (int x = 0; x < GameArea::Width; ++x)
            for (int y = 0; y < GameArea::Height; ++y)
                if (area.m_blocks[x][y] != nullptr) area.MakeBlockFree(x, y);
    }

    // Writes every slot of CollectTargets: goals go in from slot 0 and the remaining slots are
    // reset, so a second call in the same test leaves nothing of the first. The slot order is the
    // order in which goals are matched. Goals beyond the number of slots are not stored.
    void SetGoals(std::vector<CollectItem> goals) {
        for (std::size_t i = 0; i < area.CollectTargets.size(); ++i) {
            if (i < goals.size()) area.CollectTargets[i] = goals[i];
            else area.CollectTargets[i].reset();
        }
    }
    // The slot is overwritten without freeing what it held, so call this only for an empty cell.
    // The returned reference is the piece on the board itself, which lets a test set further state
    // on it, such as curState or subElement.
    GameBlock& Piece(int x, int y, E element, C color) {
        GameBlock* piece = area.GetFreeCapBlock();
        piece->SetElement(element, false);
        piece->color = color;
        area.m_blocks[x][y] = piece;
        return *piece;
    }

    GameArea area;
};

// The expected value is a slot number, or -1 when no goal fits. The colour rule depends on the
// kind: pieces and caged pieces need the goal's colour unless the goal has none, boxes are split
// only into coloured and plain, and the other kinds tried here ignore colour.
TEST_F(GameAreaGoalsTest, AUnitGoesToTheFirstGoalWhoseElementAndColourFit) {
    struct Case {
        const char* name;
        std::vector<CollectItem> goals;
        E element;
        C color;
        int index;
    };
    // With goals for Color1 and Color2, a Color2 piece fails slot 0 and gets index 1. With an
    // any-colour goal at 1 of 1 ahead of an open Color1 goal, a Color1 piece still gets 0:
    // progress plays no part in the match, so a caller that needs an open goal has to test that
    // itself.
    const std::vector<Case> cases = {
        {"any-colour piece goal", {Goal(E::Block, C::None, 5)}, E::Block, C::Color4, 0},
        {"coloured piece goal, its colour", {Goal(E::Block, C::Color3, 5)}, E::Block, C::Color3, 0},
        {"coloured piece goal, another colour", {Goal(E::Block, C::Color3, 5)}, E::Block, C::Color2, -1},
        {"two piece goals", {Goal(E::Block, C::Color1, 5), Goal(E::Block, C::Color2, 5)}, E::Block, C::Color2, 1},
        {"any-colour goal first", {Goal(E::Block, C::None, 5), Goal(E::Block, C::Color1, 5)}, E::Block, C::Color1, 0},
        {"a finished goal is still the match", {Goal(E::Block, C::None, 1, 1), Goal(E::Block, C::Color1, 5)}, E::Block, C::Color1, 0},
        {"caged pieces match by colour", {Goal(E::IceCage, C::Color5, 5)}, E::IceCage, C::Color1, -1},
        {"coloured box goal, a box of another colour", {Goal(E::Box, C::Color2, 5)}, E::Box, C::Color5, 0},
        {"coloured box goal, a plain box", {Goal(E::Box, C::Color2, 5)}, E::Box, C::None, -1},
        {"plain box goal, a coloured box", {Goal(E::Box, C::None, 5)}, E::Box, C::Color1, -1},
        {"plain box goal, a plain box", {Goal(E::Ice, C::None, 5), Goal(E::Box, C::None, 5)}, E::Box, C::None, 1},
        {"other kinds ignore the colour", {Goal(E::Ice, C::Color2, 5)}, E::Ice, C::Color6, 0},
        {"no goal for the kind", {Goal(E::Ice, C::None, 5)}, E::Egg, C::None, -1},
        {"nothing matches an empty slot", {}, E::None, C::None, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetGoals(c.goals);
        EXPECT_EQ(area.GetCollectTargetIndex(c.element, c.color), c.index);
    }
}

// GetElementCount adds up several sources: board layers, pieces, obstacle lists and what
// generators will still drop. The amounts below differ from kind to kind so that a wrong source
// shows up as a wrong number.
TEST_F(GameAreaGoalsTest, ElementCountsCoverBoardObstaclesAndDrops) {
    // The boxes stand at (0,0), (0,1) and (0,2): one plain, one blue, one red. Asking for plain
    // boxes gives 1 and asking for any colour gives 2, even though blue and red cannot both be
    // Color5. Hit points do not count for boxes; otherwise the coloured result would be 3.
    testing::Paint(area, testing::Layers{.cover = {/*    0 1  */
                                                   /*0*/ ".  F1"},
                                         .cell = {/*0*/ "B1  .",
                                                  /*1*/ "B2b .",  // a blue box of 2 hp
                                                  /*2*/ "B1r ."},
                                         .piece = kFullBoard});
    // Two machines are worth four foam each, so with the foam painted at (1,0) the foam count is 4
    // * 2 + 1 = 9.
    area.Machines.machines.resize(2);
    area.JuiceBoxs.juiceBoxs.resize(2);
    // Juice boxes are counted by hit points, not by number: 3 + 4 = 7 from two boxes.
    area.JuiceBoxs.juiceBoxs[0].hp = 3;
    area.JuiceBoxs.juiceBoxs[1].hp = 4;
    area.HardMachines.hardMachines.resize(3);
    // A single entry here is worth 6 units of BowlingBox, whereas hard machines count one per
    // entry.
    area.Bowlings.Bowlings.resize(1);
    area.CupsGroups.cupsGroups.resize(2);
    // Cups are counted one by one over the groups: 3 + 2 = 5, not the two groups.
    area.CupsGroups.cupsGroups[0].cupsList.resize(3);
    area.CupsGroups.cupsGroups[1].cupsList.resize(2);
    Piece(2, 2, E::Egg, C::None);
    // A caged piece counts twice under different kinds: once as IceCage, and once as a Block of
    // its inner colour. Its outer Color2 has no part in the Block count, which looks at
    // subElementColor.
    GameBlock& caged = Piece(3, 3, E::IceCage, C::Color2);
    caged.subElement = E::Block;
    caged.subElementColor = C::Color4;
    Piece(4, 4, E::Block, C::Color4);
    Piece(5, 5, E::Block, C::Color1);
    StageData::DropData generator;
    stage::DropConfig eggs;
    eggs.element = E::Egg;
    eggs.count = 4;
    // The same entry is listed twice so that the entries must be summed: 4 + 4 = 8 eggs to drop,
    // and the egg piece at (2,2) makes 9.
    generator.specialDropConfigs = {eggs, eggs};
    area.DropData[0] = generator;

    struct Case {
        E element;
        C color;
        int count;
    };
    // For Block with no colour the three pieces are the caged one, (4,4) and (5,5); with the one
    // drop that makes 4. For Color4 the piece at (5,5) falls out, leaving 3.
    const std::vector<Case> cases = {
        {E::None, C::None, 0},
        {E::Box, C::None, 1},
        {E::Box, C::Color5, 2},
        {E::JuiceBox, C::None, 7},
        {E::HardMachine, C::None, 3},
        {E::Foam, C::None, 4 * 2 + 1},
        {E::BowlingBox, C::None, 6},
        {E::CupsGroup, C::None, 5},
        {E::Egg, C::None, 8 + 1},
        {E::IceCage, C::None, 1},
        {E::Block, C::Color4, 1 + 2},  // one drop, the piece and the caged piece
        {E::Block, C::None, 1 + 3},
        {E::Ice, C::None, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ToString(c.element) + " " + ToString(c.color));
        EXPECT_EQ(area.GetElementCount(c.element, c.color), c.count);
    }

    // The generator still holds its 8 eggs, so a result of 6 can only come from DropCountData. A
    // kind without a budget entry gives 0, except Block, which gives 1 although nothing lists it.
    area.UseIntervalDrop = true;
    StageData::TotalDropCount budget;
    budget.element = E::Egg;
    budget.totalCount = 6;
    area.DropCountData[1] = budget;
    EXPECT_EQ(area.GetElementDropCount(E::Egg), 6) << "interval mode reads the level-wide budget";
    EXPECT_EQ(area.GetElementDropCount(E::Vase), 0);
    EXPECT_EQ(area.GetElementDropCount(E::Block), 1);
}

TEST_F(GameAreaGoalsTest, AGlassBoxCellWithoutItsGlassBoxIsCountedAndLogged) {
    // The capture has to exist before the call whose error is looked up afterwards.
    testing::EditorLogCapture log;
    testing::Paint(area, testing::Layers{.cell = {/*    0 1  */
                                                  /*0*/ ". .",
                                                  /*1*/ ". G1"},
                                         .piece = kFullBoard});
    // Cells are packed as x + 9 * y, so the entries are 10 for (1,1) and 20 for (2,2). Only (1,1)
    // has a glass box painted. The count follows the list and gives 2, while the missing one at
    // (2,2) causes the error entry.
    area.GlassBoxes = {1 + 9 * 1, 2 + 9 * 2};
    EXPECT_EQ(area.GetElementCount(E::GlassBox, C::None), 2);
    EXPECT_TRUE(platform::Log::contains(platform::LogLevel::Error, "Null GridElement !!!  pos"));
}

TEST_F(GameAreaGoalsTest, PiecesOnTheBoardAndWhatAGoalStillNeeds) {
    Piece(0, 0, E::Block, C::Color1);
    // The state is changed after the piece is on the board. Such a piece keeps its slot but is
    // left out of the count, so two of the three pieces remain for the any-colour question.
    Piece(0, 1, E::Block, C::Color1).curState(BlockState::Eating);
    Piece(0, 2, E::Block, C::Color2);
    EXPECT_EQ(area.GetElementCountInArea(E::Block, C::Color1), 1) << "a piece being eaten is not counted";
    EXPECT_EQ(area.GetElementCountInArea(E::Block, C::None), 2);

    // The goal is 10 with 3 collected, and one countable Color1 piece lies on the board, so 6 more
    // have to come from elsewhere.
    SetGoals({Goal(E::Block, C::Color1, 10, 3)});
    EXPECT_EQ(area.GetCollMinusCountInArea(E::Block, C::Color1), 10 - 3 - 1);
    // Without a goal of that kind the result is 0, the same as for a goal whose needs are covered;
    // only the error entry tells the two apart.
    testing::EditorLogCapture log;
    EXPECT_EQ(area.GetCollMinusCountInArea(E::Egg, C::None), 0);
    EXPECT_TRUE(platform::Log::contains(platform::LogLevel::Error, "本关没有该收集物: "));
}

TEST_F(GameAreaGoalsTest, TheWantedColoursComeFromOpenPieceGoalsCurtainsAndRockets) {
    EXPECT_FALSE(area.IsCollectBlockColor(C::Color1)) << "an empty set wants nothing";
    // Only the first goal adds a colour: the second is at 5 of 5, and the third has a colour but
    // asks for boxes, not pieces.
    SetGoals({Goal(E::Block, C::Color1, 5), Goal(E::Block, C::Color2, 5, 5), Goal(E::Box, C::Color3, 5)});
    stage::Curtain curtain;
    curtain.collectItem = Goal(E::Block, C::Color4, 3);
    area.Curtains.curtains.push_back(curtain);
    stage::Rocket rocket;
    rocket.color = C::Color5;
    area.Rockets.Rockets.push_back(rocket);
    // The set is built by this call, so it has to follow the changes to goals, curtains and
    // rockets. The curtain adds Color4 and the rocket adds Color5, though neither is in
    // CollectTargets.
    area.RefreshCollectBlockColors();
    EXPECT_EQ(area.needCollectBlockColor, (std::set<C>{C::Color1, C::Color4, C::Color5}));
    EXPECT_TRUE(area.IsCollectBlockColor(C::Color4));
    EXPECT_FALSE(area.IsCollectBlockColor(C::Color2)) << "a finished goal wants no more";
}

TEST_F(GameAreaGoalsTest, HatsCloseOnceWhenNoHatGoalIsOpen) {
    testing::Paint(area, testing::Layers{.cell = {/*    0 1 2  3 4 5 6  */
                                                  /*0*/ ". . .  . . . .",
                                                  /*1*/ ". . .  . . . .",
                                                  /*2*/ ". . .  . . . .",
                                                  /*3*/ ". . H1 . . . .",
                                                  /*4*/ ". . .  . . . .",
                                                  /*5*/ ". . .  . . . .",
                                                  /*6*/ ". . .  . . . .",
                                                  /*7*/ ". . .  . . . H1"},
                                         .piece = kFullBoard});
    std::vector<std::string> refreshed;
    // Stands in for the board's callback and records the cells it is called with, in call order,
    // as "x,y".
    area.m_refreshFlyBombSnapshot = [&](int x, int y) { refreshed.push_back(std::to_string(x) + "," + std::to_string(y)); };

    SetGoals({Goal(E::Hat, C::None, 2)});
    area.CheckHatClose();
    EXPECT_FALSE(area.hasHatClosed);
    EXPECT_TRUE(refreshed.empty());

    // The same goal moves from 0 of 2 to 2 of 2. With no hat goal open the hats close, and the
    // callback runs for the two hat cells, (2,3) and then (6,7).
    SetGoals({Goal(E::Hat, C::None, 2, 2)});
    area.CheckHatClose();
    EXPECT_TRUE(area.hasHatClosed);
    EXPECT_EQ(refreshed, (std::vector<std::string>{"2,3", "6,7"}));
    // hasHatClosed is already set, so this call reports nothing and the list stays at two entries.
    area.CheckHatClose();
    EXPECT_EQ(refreshed.size(), 2u) << "only once";
}

TEST_F(GameAreaGoalsTest, AMoveArmsThePostMoveChecksOfTheObstaclesInPlay) {
    // The two obstacles come from different places: the mole box from its own list, the lantern
    // from a piece on the board.
    area.moleBox.moleBox.resize(1);
    GameBlock& lantern = Piece(1, 1, E::Lantern, C::None);
    lantern.hasinStep = true;

    area.OnExchangeSuccess();
    EXPECT_FALSE(area.hasMoleBox) << "the flags are recomputed only after a spent move";
    EXPECT_EQ(area.checkMoleBox, 0);

    // With m_stepChange set, the call first works out which obstacles are in play and then arms
    // their counters: 3 for the mole box, 2 for the lantern. Chess is absent, so its counter stays
    // 0.
    area.m_stepChange = true;
    area.OnExchangeSuccess();
    EXPECT_TRUE(area.hasMoleBox);
    EXPECT_TRUE(area.hasLantern);
    EXPECT_FALSE(area.hasChess);
    EXPECT_FALSE(area.hasBowTie);
    EXPECT_EQ(area.checkMoleBox, 3);
    EXPECT_EQ(area.checkLantern, 2);
    EXPECT_EQ(area.checkChessStep, 0);
    EXPECT_FALSE(lantern.hasinStep);

    area.m_stepChange = false;
    // Cleared by hand so that the 2 checked below must come from the new call and not from the
    // earlier one. hasLantern is still true from before, which is enough to arm the counter and
    // clear hasinStep again.
    area.checkLantern = 0;
    lantern.hasinStep = true;
    area.OnExchangeSuccess();
    EXPECT_EQ(area.checkLantern, 2) << "later calls use the flags as last computed";
    EXPECT_FALSE(lantern.hasinStep);
}

TEST_F(GameAreaGoalsTest, SpecialGoalsAndColourTests) {
    area.Machines.machines.resize(1);
    // The foam target of 1 is replaced by 4, the worth of one machine on a board without foam.
    // Foam and ice lose their colour; the box keeps Color3, because for boxes having a colour
    // separates coloured from plain ones.
    SetGoals({Goal(E::Foam, C::Color2, 1), Goal(E::Box, C::Color3, 1), Goal(E::Ice, C::Color1, 1)});
    area.RefreshSpecialCollect();
    EXPECT_EQ(area.CollectTargets[0]->targetNum, 4);
    EXPECT_EQ(area.CollectTargets[0]->color, C::None);
    EXPECT_EQ(area.CollectTargets[1]->color, C::Color3);
    EXPECT_EQ(area.CollectTargets[2]->color, C::None);

    // No second colour accepts any piece, two different colours fail for pieces, and the same two
    // colours pass for ice.
    EXPECT_TRUE(area.CorrectColorCollect(C::Color1, C::None, E::Block));
    EXPECT_FALSE(area.CorrectColorCollect(C::Color1, C::Color2, E::Block));
    EXPECT_TRUE(area.CorrectColorCollect(C::Color1, C::Color2, E::Ice));
}

// ---- curtain and rocket records ----

stage::Curtain MakeCurtain(Position from, Position to, CollectItem goal) {
    // Both corners belong to the curtain, so {2, 3} to {4, 4} covers 3 * 2 = 6 cells.
    stage::Curtain curtain;
    curtain.pointStart = from;
    curtain.pointEnd = to;
    curtain.collectItem = goal;
    return curtain;
}

// A curtain follows the colour rules of the level goals but also requires room: at 5 of 5 it
// refuses a unit that a level goal would still match. An open goal for E::None refuses too,
// although the elements are equal.
TEST(CurtainRecord, TakesUnitsThatFitItsOpenGoal) {
    struct Case {
        const char* name;
        CollectItem goal;
        E element;
        C color;
        bool takes;
    };
    const std::vector<Case> cases = {
        {"red goal, red piece", Goal(E::Block, C::Color1, 5), E::Block, C::Color1, true},
        {"red goal, blue piece", Goal(E::Block, C::Color1, 5), E::Block, C::Color2, false},
        {"any-colour goal", Goal(E::Block, C::None, 5), E::Block, C::Color6, true},
        {"finished goal", Goal(E::Block, C::None, 5, 5), E::Block, C::Color1, false},
        {"no target", Goal(E::None, C::None, 5), E::None, C::None, false},
        {"coloured box goal, coloured box", Goal(E::Box, C::Color2, 5), E::Box, C::Color4, true},
        {"coloured box goal, plain box", Goal(E::Box, C::Color2, 5), E::Box, C::None, false},
        {"plain box goal, plain box", Goal(E::Box, C::None, 5), E::Box, C::None, true},
        {"plain box goal, coloured box", Goal(E::Box, C::None, 5), E::Box, C::Color4, false},
        {"other kinds ignore the colour", Goal(E::Egg, C::Color3, 5), E::Egg, C::None, true},
        {"another kind", Goal(E::Egg, C::None, 5), E::Vase, C::None, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MakeCurtain({1, 1}, {2, 2}, c.goal).IsTarget(c.element, c.color), c.takes);
    }
}

TEST(CurtainRecord, TheFirstCurtainWithRoomReceivesTheUnit) {
    stage::ListCurtain list;
    list.curtains = {MakeCurtain({0, 0}, {1, 1}, Goal(E::Block, C::Color1, 2, 2)),
                     MakeCurtain({3, 0}, {4, 1}, Goal(E::Block, C::Color2, 2)),
                     MakeCurtain({6, 0}, {7, 1}, Goal(E::Block, C::None, 2)),
                     MakeCurtain({0, 5}, {1, 6}, Goal(E::Box, C::Color3, 2))};
    // Curtain 0 wants Color1 but is at 2 of 2, curtain 1 wants Color2, so the any-colour curtain 2
    // gets the unit. The result points into the vector, so it must not be kept across a change
    // that reallocates it.
    EXPECT_EQ(list.GetBlock(E::Block, C::Color1), &list.curtains[2]) << "full and other-colour curtains are passed";
    EXPECT_EQ(list.GetBlock(E::Block, C::Color2), &list.curtains[1]);
    // GetBlock tests colour for pieces only, while IsTarget also keeps plain boxes from a coloured
    // box goal. The same plain box therefore gets curtain 3 here and false from IsTarget below.
    EXPECT_EQ(list.GetBlock(E::Box, C::None), &list.curtains[3]) << "no colour test for other kinds";
    EXPECT_EQ(list.GetBlock(E::Egg, C::None), nullptr);
    EXPECT_TRUE(list.IsTarget(E::Block, C::Color1));
    EXPECT_FALSE(list.IsTarget(E::Box, C::None));
    // (4,1) is the end corner of curtain 1 and still inside; (5,1) lies in the gap before curtain
    // 2, which starts at x = 6.
    EXPECT_EQ(list.GetBlock(4, 1), &list.curtains[1]);
    EXPECT_EQ(list.GetBlock(5, 1), nullptr);
    EXPECT_TRUE(list.InRange(7, 0));
}

TEST_F(GameAreaGoalsTest, CurtainFootprintAndCopies) {
    area.Curtains.curtains = {MakeCurtain({2, 3}, {4, 4}, Goal(E::Block, C::None, 2))};
    // Marks the covered cells on the board's own layer, which is what HasGridElement reads;
    // filling the list alone does not do that.
    area.Curtains.InitData(area);
    int covered = 0;
    for (int x = 0; x < GameArea::Width; ++x)
        for (int y = 0; y < GameArea::Height; ++y)
            if (area.HasGridElement(x, y, E::Curtain)) ++covered;
    EXPECT_EQ(covered, 6);
    EXPECT_TRUE(area.HasGridElement(4, 4, E::Curtain));

    stage::Curtain& curtain = area.Curtains.curtains[0];
    curtain.inited = true;
    curtain.needProcessCollect = true;
    curtain.collectItem.currentNum = 1;
    // A copy starts with its run flags cleared but keeps the goal's progress and the corners. Code
    // that copies a running curtain must expect to have it set up again.
    const stage::Curtain copy(curtain);
    EXPECT_FALSE(copy.inited);
    EXPECT_FALSE(copy.needProcessCollect);
    EXPECT_EQ(copy.collectItem.currentNum, 1);
    EXPECT_EQ(copy.pointEnd.x, 4);
}

TEST_F(GameAreaGoalsTest, RocketFootprintColourDemandAndOffers) {
    stage::Rocket up;
    up.point = {1, 1};
    up.dir = TDirection::EDir_Up;
    up.color = C::Color6;
    up.count = 4;
    // The copy takes over Color6, so both rockets compete for the same pieces; position, direction
    // and count are then changed.
    stage::Rocket right = up;
    right.point = {5, 5};
    right.dir = TDirection::EDir_Right;
    right.count = 3;
    area.Rockets.Rockets = {up, right};
    area.Rockets.InitData(area);
    EXPECT_TRUE(area.HasGridElement(1, 2, E::Rocket)) << "vertical: the cell below";
    EXPECT_TRUE(area.HasGridElement(6, 5, E::Rocket)) << "horizontal: the cell to the right";
    EXPECT_FALSE(area.HasGridElement(5, 6, E::Rocket));
    // InitData also sums the demand per colour: 4 + 3 = 7 for Color6.
    EXPECT_EQ(area.Rockets.totalColor6Count, 7);
    EXPECT_EQ(area.Rockets.GetBlock(6, 5), &area.Rockets.Rockets[1]);

    EXPECT_FALSE(area.Rockets.AddCollect(0, 0, C::Color6, E::IceCage, -1.0f)) << "plain pieces only";
    EXPECT_FALSE(area.Rockets.AddCollect(0, 0, C::Color1, E::Block, -1.0f));
    // Fills the first rocket to 4 of 4. The next Color6 piece is then taken by the second one,
    // which goes from 0 to 1 of 3.
    area.Rockets.Rockets[0].collectedCount = 4;
    EXPECT_TRUE(area.Rockets.AddCollect(0, 0, C::Color6, E::Block, -1.0f));
    EXPECT_EQ(area.Rockets.Rockets[1].collectedCount, 1) << "the full first rocket passes it on";

    // Unlike a curtain, a copied rocket loses its progress: collectedCount goes from 1 back to 0
    // while count stays 3.
    const stage::Rocket copy(area.Rockets.Rockets[1]);
    EXPECT_EQ(copy.collectedCount, 0);
    EXPECT_EQ(copy.count, 3);
}

}  // namespace
}  // namespace tovanest
