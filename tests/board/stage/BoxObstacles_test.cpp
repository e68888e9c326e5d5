// The 2x2 boxes that open, empty or break and spread: bowling boxes, juice boxes, machines and ice
// boxes, hit by the board's own commands and resolved by the board tick of a running logic.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/GameArea.h"
#include "board/hits/GridCommandContainer.h"
#include "board/hits/GridEatingCommand.h"
#include "board/stage/StageData.h"
#include "tests/level/ObstacleHitTest.h"

namespace tovanest {
namespace {

using E = GameElements;
using testing::Cells;
using testing::Layer;
using testing::Layers;
using testing::Picture;

// Hits made here wait as commands in the grid until Settle lets the board tick resolve them.
// Whether a test settles between two hits or queues them together therefore decides which state of
// the box the later hit meets.
class BoxObstaclesTest : public testing::ObstacleHitTest {
protected:
    // The command grid belongs to the class, not to one area, so it can be read without the
    // fixture's board.
    int Queued(Position cell) const { return GameArea::m_gridCommand[cell.x][cell.y].GetGridCommandCount(); }
    // Every cell of the 2x2 at (x, y) hit from one action, as a bomb over it does.
    void HitAll(Position anchor, Position action, HitType hitType) {
        // The four hits share one action cell, which is what lets a box recognise them as parts of
        // the same blast.
        for (int dx = 0; dx < 2; ++dx)
            for (int dy = 0; dy < 2; ++dy) Hit({anchor.x + dx, anchor.y + dy}, action, hitType);
    }
};

// --- Bowling box ---

TEST_F(BoxObstaclesTest, AShutBowlingBoxTakesOnlyPowerfulHitsAndItsOpeningCreditsNothing) {
    // In these pictures the number after the letter is the box's hp, repeated in its four cells. A
    // bowling box is shut at 7 and holds six pins once it is open.
    Board(Layers{.cell = {/*    0 1 2  3  4 5 */
                          /*0*/ ". . .  .  . .",
                          /*1*/ ". . .  .  . .",
                          /*2*/ ". . b7 b7 . .",
                          /*3*/ ". . b7 b7 . .",
                          /*4*/ ". . .  .  . .",
                          /*5*/ ". . .  .  . ."}});
    Goal(0, E::BowlingBox, 6);

    // Three hits that a shut box must refuse, aimed at three different cells of it. The queue is
    // counted before Settle, because an empty queue after the ticks would not show that nothing
    // had been accepted.
    Hit({3, 2}, {4, 2}, HitType::Match);    // a plain match beside it
    Hit({2, 3}, {5, 5}, HitType::Rainbow);  // a rainbow's hit
    area->CreateEatCommand({3, 3}, {0, 5}, E::None)->ClearGrid(true)->Start();  // a cell-clearing command
    EXPECT_EQ(Queued({2, 2}), 0);
    Settle();
    EXPECT_EQ(Picture(*area, Layer::Cell, 4, 4), Cells({". . .  .", ". . .  .", ". . b7 b7", ". . b7 b7"}));

    // A line bomb counts as powerful: it takes the hp from 7 to 6, which opens the door without
    // giving a pin.
    Hit({3, 3}, {3, 0}, HitType::LineBomb);
    Settle();
    EXPECT_EQ(Picture(*area, Layer::Cell, 4, 4), Cells({". . .  .", ". . .  .", ". . b6 b6", ". . b6 b6"}));
    EXPECT_EQ(Credited(), 0);
    // Take hands over the calls recorded so far and starts the list afresh. As this is the first
    // one, it also shows that the refused hits above produced no clip, effect or sound.
    EXPECT_EQ(services.Take(), (std::vector<std::string>{"clip Ani_WardrobeShake (2,2)", "Effect_wardrobe_open (2,2) 2x2",
                                                         "sound_bowlingbox"}));

    Hit({3, 2}, {4, 2}, HitType::Match);  // open: a plain match beside it takes a pin
    Settle();
    EXPECT_EQ(Picture(*area, Layer::Cell, 4, 4), Cells({". . .  .", ". . .  .", ". . b5 b5", ". . b5 b5"}));
    EXPECT_EQ(Credited(), 1);
    EXPECT_EQ(services.Take(), (std::vector<std::string>{"collect BowlingBox (2,2) -1", "clip Ani_WardrobeShake (2,2)",
                                                         "fly skirt_green (2,2)"}));
}

TEST_F(BoxObstaclesTest, OneFullBowlingBoxCompletesAGoalOfSixAndBreaksAtItsSeventhHit) {
    Board(Layers{.cell = {/*    0 1  2  3 4 5 */
                          /*0*/ ". .  .  . . .",
                          /*1*/ ". b7 b7 . . .",
                          /*2*/ ". b7 b7 . . .",
                          /*3*/ ". .  .  . . .",
                          /*4*/ ". .  .  . . .",
                          /*5*/ ". .  .  . . ."}});
    Goal(0, E::BowlingBox, 6);
    std::vector<std::string> pins;
    // Hit 1 opens the door, 7 to 6, and hits 2 to 7 take one pin each. That makes seven hits for
    // six credits, which is exactly the goal.
    for (int hit = 0; hit < 7; ++hit) {
        Hit({2, 2}, {0, hit}, HitType::Bomb);
        Settle();
        // Nothing flies on the first hit, so the list gets its first entry from the second.
        for (const auto& call : services.Take("fly ")) pins.push_back(call);
    }
    // The four pictures repeat in a fixed order, so the fifth pin looks like the first and the
    // sixth like the second.
    EXPECT_EQ(pins, (std::vector<std::string>{"fly skirt_green (1,1)", "fly skirt_pink (1,1)", "fly skirt_huang (1,1)",
                                              "fly skirt_bai (1,1)", "fly skirt_green (1,1)", "fly skirt_pink (1,1)"}));
    EXPECT_TRUE(area->Bowlings.Bowlings.empty());
    EXPECT_EQ(Credited(), 6);
    EXPECT_TRUE(area->CollectTargets[0]->IsFinished());
    EXPECT_TRUE(logic->needCheckStage);
    EXPECT_EQ(Picture(*area, Layer::Cell, 4, 4), Cells({". . . .", ". . . .", ". . . .", ". . . ."}));
}

TEST_F(BoxObstaclesTest, ABowlingBoxStoredBelowSevenHasNoDoor) {
    Board(Layers{.cell = {/*    0  1  2 3 4 5 */
                          /*0*/ "b4 b4 . . . .",
                          /*1*/ "b4 b4 . . . .",
                          /*2*/ ".  .  . . . .",
                          /*3*/ ".  .  . . . .",
                          /*4*/ ".  .  . . . .",
                          /*5*/ ".  .  . . . ."}});
    Goal(0, E::BowlingBox, 6);
    // At hp 4 the box is already open, so a plain match is enough: it goes to 3 and the pin is
    // credited at once.
    Hit({1, 1}, {3, 3}, HitType::Match);
    Settle();
    EXPECT_EQ(Picture(*area, Layer::Cell, 2, 3), Cells({"b3 b3 .", "b3 b3 ."}));
    EXPECT_EQ(Credited(), 1);
}

// --- Juice box ---

TEST_F(BoxObstaclesTest, ABombOpensAShutJuiceBoxAndTheNextBombTakesFourBottles) {
    Board(Layers{.cell = {/*    0 1   2   3 4 5 */
                          /*0*/ ". .   .   . . .",
                          /*1*/ ". J10 J10 . . .",
                          /*2*/ ". J10 J10 . . .",
                          /*3*/ ". .   .   . . .",
                          /*4*/ ". .   .   . . .",
                          /*5*/ ". .   .   . . ."}});
    Goal(0, E::JuiceBox, 10);
    // Ten bottles and one for the cover make 11, whereas the picture shows the bottles alone. The
    // hp is asked for at a cell other than the top-left one and still covers the whole box.
    EXPECT_EQ(area->GetGridElementHp(2, 2, E::JuiceBox, true), 11) << "the shut cover takes a hit of its own";

    // One of the four hits opens the cover and the other three, coming from the same action, are
    // dropped, so the ten bottles stay untouched.
    HitAll({1, 1}, {1, 0}, HitType::Bomb);
    Settle();
    // A reference into the area's own list; it is read before the next hits, since removing a box
    // from that list would invalidate it.
    const stage::JuiceBox& box = area->JuiceBoxs.juiceBoxs.at(0);
    EXPECT_TRUE(box.firstHitted);
    EXPECT_EQ(Picture(*area, Layer::Cell, 3, 3), Cells({". .   .", ". J10 J10", ". J10 J10"}));
    EXPECT_EQ(Credited(), 0);
    EXPECT_EQ(services.Take(), (std::vector<std::string>{"clip Ani_Discbox (1,1)", "Effect_DiscboxDoorBroken (1,1) 2x2",
                                                         "sound_eatmachine"}));

    // Now that the box is open, the four hits of one bomb count separately: 10 - 4 = 6.
    HitAll({1, 1}, {3, 3}, HitType::Bomb);
    Settle();
    EXPECT_EQ(Picture(*area, Layer::Cell, 3, 3), Cells({". .  .", ". J6 J6", ". J6 J6"}));
    EXPECT_EQ(Credited(), 4);
    EXPECT_EQ(services.Take("Effect_").size(), 4u);  // one bottle effect per bottle
}

TEST_F(BoxObstaclesTest, BeforeItOpensOnlyTheFurtherHitsOfTheFirstActionAreDropped) {
    Board(Layers{.cell = {/*    0 1   2   3 4 5 */
                          /*0*/ ". .   .   . . .",
                          /*1*/ ". J10 J10 . . .",
                          /*2*/ ". J10 J10 . . .",
                          /*3*/ ". .   .   . . .",
                          /*4*/ ". .   .   . . .",
                          /*5*/ ". .   .   . . ."}});
    Goal(0, E::JuiceBox, 10);
    // Both bombs are queued before anything settles, so the box is still shut when the second one
    // arrives. Five hits get through in total: one for the cover and four for bottles, leaving 6.
    HitAll({1, 1}, {1, 0}, HitType::Bomb);  // one of these four passes
    HitAll({1, 1}, {4, 4}, HitType::Bomb);  // all four pass
    Settle();
    EXPECT_EQ(Picture(*area, Layer::Cell, 3, 3), Cells({". .  .", ". J6 J6", ". J6 J6"}));
    EXPECT_EQ(Credited(), 4);
}

TEST_F(BoxObstaclesTest, AnEmptiedJuiceBoxGoesWhenItsLastHitEnds) {
    Board(Layers{.cell = {/*    0 1   2   3 4 5 */
                          /*0*/ ". .   .   . . .",
                          /*1*/ ". J1 J1   . . .",
                          /*2*/ ". J1 J1   . . .",
                          /*3*/ ". .   .   . . .",
                          /*4*/ ". .   .   . . .",
                          /*5*/ ". .   .   . . ."}});
    Goal(0, E::JuiceBox, 1);
    Hit({1, 1}, {0, 0}, HitType::LineBomb);  // opens it
    Settle();
    // Four hits are queued for a single bottle. The three that find none left must neither credit
    // nor play the sound again, which the counts of one below check.
    HitAll({1, 1}, {4, 4}, HitType::Bomb);  // the first to start takes the last bottle
    Settle();
    EXPECT_TRUE(area->JuiceBoxs.juiceBoxs.empty());
    EXPECT_EQ(Credited(), 1);
    EXPECT_EQ(services.Take("sound_juiceboxeat").size(), 1u);
    EXPECT_EQ(Picture(*area, Layer::Cell, 4, 4), Cells({". . . .", ". . . .", ". . . .", ". . . ."}));
}

// --- Machine and ice box ---

TEST_F(BoxObstaclesTest, AMachineBreaksCreditsFourFoamStaggeredAndLaysFoamOnItsFreeArea) {
    // The machine's foam area reaches one cell beyond the 2x2 on each side, here from -1 to 2 both
    // ways. Clipped to the board that leaves nine cells, and the hat takes one away, so eight get
    // foam.
    Board(Layers{.cell = {/*    0  1  2  3 */
                          /*0*/ "M1 M1 H1 .",  // a hat keeps foam off its cell
                          /*1*/ "M1 M1 .  .",
                          /*2*/ ".  .  .  .",
                          /*3*/ ".  .  .  ."}});
    Goal(0, E::Machine, 1);
    Goal(1, E::Foam, 4);

    Hit({1, 1}, {3, 3}, HitType::Match);
    Settle();
    // The whole sequence is compared, so the order matters: the machine's own credit and effects,
    // then the four foam credits with their last number rising by two, then the spread.
    EXPECT_EQ(services.Take(), (std::vector<std::string>{
                                   "collect Machine (0,0) -1", "fly washingmachine1 (0,0)", "Effect_Machine (0,0)",
                                   "sound_eatmachine", "collect Foam (0,0) 0", "collect Foam (0,1) 2", "collect Foam (1,0) 4",
                                   "collect Foam (1,1) 6",
                                   // the spread, column by column over the defined part of the 4x4 area
                                   "clip Bubble1Move (0,0)", "clip Bubble1Move (0,1)", "clip Bubble1Move (0,2)",
                                   "clip Bubble1Move (1,0)", "clip Bubble1Move (1,1)", "clip Bubble1Move (1,2)",
                                   "clip Bubble1Move (2,1)", "clip Bubble1Move (2,2)"}));
    EXPECT_TRUE(area->Machines.machines.empty());
    EXPECT_EQ(Picture(*area, Layer::Cell, 4, 4), Cells({". . H1 .", ". . . .", ". . . .", ". . . ."}));
    // Foam goes onto the cover layer, including the four cells the broken machine has just freed;
    // the hat's cell at (2, 0) stays bare.
    EXPECT_EQ(Picture(*area, Layer::Cover, 4, 4), Cells({"F1 F1 . .", "F1 F1 F1 .", "F1 F1 F1 .", ". . . ."}));
    EXPECT_EQ(Credited(0), 1);
    EXPECT_EQ(Credited(1), 4) << "the four foam units, credited whether or not foam is laid";
    // Eight cells of new foam raise the goal from 4 to 12, so the four units credited by the break
    // do not finish it.
    EXPECT_EQ(area->CollectTargets[1]->targetNum, 12) << "four, and one more per foam laid";
}

TEST_F(BoxObstaclesTest, AnIceBoxLaysIceResettingOldIceAndSkippingNeverRemovedCellsButEmitters) {
    // Around a box at (1, 1) the 4x4 area covers this whole board, 16 cells. The vine's cell and
    // Q1 are skipped although the emitter is not, which leaves 14 cells to get ice.
    Board(Layers{.cell = {/*    0 1  2  3 */
                          /*0*/ ". .  .  E1",
                          /*1*/ ". X1 X1 .",
                          /*2*/ ". X1 X1 .",
                          /*3*/ "R! .  .  Q1"},  // a vine's cell without its vine
                 .under = {/*0*/ "I1 . . ."}});
    Goal(0, E::IceBox, 1);
    Goal(1, E::Ice, 1);

    Hit({2, 2}, {0, 1}, HitType::Match);
    Settle();
    EXPECT_TRUE(area->IceBoxes.IceBoxs.empty());
    // The old ice at (0, 0) went from hp 1 to 2 like the newly laid cells; it was not stacked on
    // top of them or left as it was.
    EXPECT_EQ(Picture(*area, Layer::Under, 4, 4), Cells({"I2 I2 I2 I2", "I2 I2 I2 I2", "I2 I2 I2 I2", ". I2 I2 ."}));
    EXPECT_EQ(Picture(*area, Layer::Cell, 4, 4), Cells({". . . E1", ". . . .", ". . . .", "R! . . Q1"}));
    EXPECT_EQ(Credited(0), 1);
    // Of the 14 cells one already had ice and was counted before, so the goal grows by 13, not 14.
    EXPECT_EQ(area->CollectTargets[1]->targetNum, 1 + 13) << "one per cell that had no ice";
    EXPECT_FALSE(logic->CollectItemIsFinished(1));
    // The glow, unlike the goal, includes the cell whose old ice was reset, hence 14 here against
    // 13 above.
    EXPECT_EQ(services.Take("glow").size(), 14u) << "each cell that got ice glows";
}

TEST_F(BoxObstaclesTest, AFullIceBoxBreaksAtItsFifthHit) {
    Board(Layers{.cell = {/*    0 1  2  3 4 5 */
                          /*0*/ ". .  .  . . .",
                          /*1*/ ". X5 X5 . . .",
                          /*2*/ ". X5 X5 . . .",
                          /*3*/ ". .  .  . . .",
                          /*4*/ ". .  .  . . .",
                          /*5*/ ". .  .  . . ."}});
    for (int hit = 1; hit <= 5; ++hit) {
        EXPECT_EQ(area->IceBoxes.IceBoxs.size(), 1u) << "before hit " << hit;
        // Before hit n the box stands at 6 - n: X5 before the first and X1 before the fifth, which
        // breaks it.
        const std::string row = ". X" + std::to_string(6 - hit) + " X" + std::to_string(6 - hit);
        EXPECT_EQ(Picture(*area, Layer::Cell, 3, 3), Cells({". . .", row, row})) << "before hit " << hit;
        // The action cell changes with every round, so no hit can pass for a repeat of the one
        // before. The cell hit is not the top-left one, yet the hp drops in the pictures of all
        // four.
        Hit({1, 2}, {5, hit}, HitType::Match);
        Settle();
    }
    EXPECT_TRUE(area->IceBoxes.IceBoxs.empty());
    // Five hits leave a single break effect, placed at the top-left cell and sized for the whole
    // 2x2.
    EXPECT_EQ(services.Take("Effect_IceBox1"), (std::vector<std::string>{"Effect_IceBox1 (1,1) 2x2"}));
}

}  // namespace
}  // namespace tovanest
