// The obstacles made of many cells that each take their own hits: cups groups (every cup counts at
// its first hit, the group goes when all are hit) and link chains (the chain explodes as one when a
// link runs out), hit by the board's own commands and resolved by the board tick of a running logic.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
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
using testing::Picture;

class GroupObstaclesTest : public testing::ObstacleHitTest {
protected:
    static StageData::CupsGroup Cups(std::initializer_list<Position> cells) {
        StageData::CupsGroup group;
        for (const auto& cell : cells) group.cupsList.emplace_back(cell);
        return group;
    }
    static StageData::LinkGroup Chain(std::initializer_list<Position> cells) {
        StageData::LinkGroup chain;
        chain.links = cells;
        return chain;
    }
    // The start delay of the hit waiting on the cell, in milliseconds (-1 when none waits).
    long WaitingDelay(Position cell) const {
        const GridEatingCommand* command = GameArea::m_gridCommand[cell.x][cell.y].GetValidGridCommand();
        return command != nullptr ? std::lround(command->m_startDelay * 1000.0f) : -1;
    }
    // The hits left in the cell's link slot (-1 when it holds no link).
    int LinkAt(Position cell) const {
        if (!area->HasGridElement(cell.x, cell.y, E::Link)) return -1;
        return area->GridDatas[cell.x][cell.y]->Grids[static_cast<std::size_t>(area->GetElementLayerIndex(E::Link))].hp;
    }
};

// --- Cups group ---

TEST_F(GroupObstaclesTest, EveryCupCountsAtItsFirstHitWithARippleAndTheGroupGoesWithItsLastCup) {
    StageData level;
    level.CupsGroups.cupsGroups.push_back(Cups({{1, 1}, {2, 1}, {2, 2}, {2, 3}}));
    Board({/*    0 1 2 3 */
           /*0*/ ". . . .",
           /*1*/ ". R . .",
           /*2*/ ". . . .",
           /*3*/ ". . . ."},
          level);
    Goal(0, E::CupsGroup, 4);
    EXPECT_EQ(area->GetElementCount(E::CupsGroup, TBlockColor::None), 4);
    EXPECT_EQ(Picture(*area, Layer::Cell, 4, 4), Cells({". . . .", ". V1 V1 .", ". . V1 .", ". . V1 ."}));
    EXPECT_FALSE(area->ValidateGridMoveAbleState(1, 1)) << "a cup holds the piece under it";

    Hit({1, 1}, {0, 0}, HitType::Match);
    Settle();
    EXPECT_EQ(services.Take(), (std::vector<std::string>{
                                   "collect CupsGroup (1,1) -1", "Effect_Cups (1,1)", "sound_cupsgroup1",
                                   // the ripple, by distance: itself early, then the side, a diagonal, two cells off
                                   "clip Ani_Plate (1,1) after -50", "clip Ani_Plate (2,1) after 0",
                                   "clip Ani_Plate (2,2) after 21", "clip Ani_Plate (2,3) after 62"}));
    EXPECT_EQ(Credited(), 1);
    EXPECT_NE(area->GetBlock({1, 1}), nullptr) << "the piece under a cup stays";

    Hit({1, 1}, {1, 0}, HitType::LineBomb);  // a hit cup lets the next hit through to what lies under it
    Settle();
    EXPECT_TRUE(services.Take("collect").empty());
    EXPECT_EQ(Credited(), 1);
    EXPECT_EQ(area->GetBlock({1, 1}), nullptr) << "the piece under the cup took that hit";

    // One action over the other three cups, as a bomb: each is hit once and the last one clears all.
    for (const Position cell : {Position{2, 1}, Position{2, 2}, Position{2, 3}}) Hit(cell, {3, 2}, HitType::Bomb);
    Settle();
    EXPECT_EQ(Credited(), 4);
    EXPECT_TRUE(area->CupsGroups.cupsGroups.empty());
    EXPECT_EQ(Picture(*area, Layer::Cell, 4, 4), Cells({". . . .", ". . . .", ". . . .", ". . . ."}));
    const auto removal = services.Take("Effect_CupsGroup");
    EXPECT_EQ(removal, (std::vector<std::string>{"Effect_CupsGroup (1,1)", "Effect_CupsGroup (2,1)", "Effect_CupsGroup (2,2)",
                                                 "Effect_CupsGroup (2,3)"}));
}

TEST_F(GroupObstaclesTest, AOneCupGroupGoesInItsFirstHitAndTheFirstListedGroupTakesASharedCell) {
    StageData level;
    level.CupsGroups.cupsGroups.push_back(Cups({{1, 1}}));
    level.CupsGroups.cupsGroups.push_back(Cups({{1, 1}, {2, 1}}));
    level.CupsGroups.cupsGroups.push_back(Cups({}));
    Board({". . . .", ". . . .", ". . . ."}, level);
    Goal(0, E::CupsGroup, 3);

    Hit({1, 1}, {0, 0}, HitType::Match);
    Settle();
    EXPECT_EQ(services.Take(), (std::vector<std::string>{"collect CupsGroup (1,1) -1", "Effect_Cups (1,1)", "sound_cupsgroup1",
                                                         "clip Ani_Plate (1,1) after -50", "Effect_CupsGroup (1,1)",
                                                         "sound_cupsgroup2"}));
    EXPECT_EQ(Credited(), 1);
    ASSERT_EQ(area->CupsGroups.cupsGroups.size(), 2u);
    EXPECT_EQ(area->CupsGroups.cupsGroups[0].cupsList.size(), 2u) << "the second group is untouched";
    EXPECT_FALSE(area->CupsGroups.cupsGroups[0].IsHitted(1, 1));
    EXPECT_EQ(Picture(*area, Layer::Cell, 2, 4),
              Cells({". . . .", ". . V1 ."})) << "the cleared cell is the second group's too";
    EXPECT_TRUE(area->CupsGroups.cupsGroups[1].cupsList.empty()) << "a group without cups stays";
}

TEST_F(GroupObstaclesTest, TheEditorAddsCupsOnlyBesideTheGroup) {
    Board({". . . .", ". . . .", "# . . ."}, StageData{});
    StageData::CupsGroup group;
    struct Case {
        Position cell;
        bool accepted;
        std::size_t cups;
    };
    const Case cases[] = {
        {{1, 1}, true, 1},   // the first cup goes anywhere on the board
        {{2, 2}, false, 1},  // a diagonal is not beside
        {{2, 1}, true, 2},
        {{2, 1}, true, 2},   // a cell with a cup already: accepted, unchanged
        {{0, 2}, false, 2},  // not on the board
        {{3, 1}, true, 3},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(group.AddData(*area, services, c.cell.x, c.cell.y), c.accepted) << c.cell.ToString();
        EXPECT_EQ(group.cupsList.size(), c.cups) << c.cell.ToString();
    }
    EXPECT_EQ(Picture(*area, Layer::Cell, 3, 4), Cells({". . . .", ". V1 V1 V1", "# . . ."}));
    bool up = false, down = false, left = false, right = false, ul = false, ur = false, dl = false, dr = false;
    group.GetAllDirectionState(2, 1, up, down, left, right, ul, ur, dl, dr);
    EXPECT_EQ((std::vector<bool>{up, down, left, right, ul, ur, dl, dr}),
              (std::vector<bool>{false, false, true, true, false, false, false, false}));
}

// --- Link chain ---

TEST_F(GroupObstaclesTest, ALinkRunningOutExplodesTheChainInAWaveAndTheLastLinkDownCreditsEveryLink) {
    StageData level;
    level.LinkGroups.Links.push_back(Chain({{1, 1}, {2, 1}, {3, 1}, {2, 2}}));
    Board({/*    0 1 2 3 */
           /*0*/ ". . . .",
           /*1*/ ". . . .",
           /*2*/ ". . . .",
           /*3*/ ". . . ."},
          level);
    Goal(0, E::Link, 4);
    EXPECT_EQ(Picture(*area, Layer::Cell, 3, 4), Cells({". . . .", ". L5 L5 L5", ". . L5 ."}));

    Hit({3, 1}, {3, 0}, HitType::Match);  // wear one link of the far end first
    Settle();
    Hit({3, 1}, {3, 0}, HitType::Match);
    Settle();
    for (int i = 0; i < 4; ++i) {
        Hit({1, 1}, {0, 1}, HitType::Match);
        Settle();
    }
    EXPECT_EQ(Picture(*area, Layer::Cell, 3, 4), Cells({". . . .", ". L1 L5 L3", ". . L5 ."}));
    EXPECT_EQ(services.Take("Effect_LinkEat").size(), 6u);

    Hit({1, 1}, {0, 1}, HitType::Match);  // the fifth hit on (1,1) breaks it
    Frame();
    const float start = area->CurTime;
    EXPECT_EQ(Picture(*area, Layer::Cell, 3, 4),
              Cells({". . . .", ". L1 L1 L1", ". . L1 ."})) << "every link is left one hit";
    EXPECT_EQ(services.Take(), (std::vector<std::string>{
                                   "Effect_LinkExplode (1,1) after 0", "sound_linkbomb", "Effect_LinkExplode (2,1) after 100",
                                   "sound_linkbomb", "Effect_LinkExplode (3,1) after 200", "sound_linkbomb",
                                   "Effect_LinkExplode (2,2) after 141", "sound_linkbomb"}));
    EXPECT_EQ(WaitingDelay({2, 1}), 300);
    EXPECT_EQ(WaitingDelay({3, 1}), 400);
    EXPECT_EQ(WaitingDelay({2, 2}), 341);

    // Step to just before each link's own hit, then past it.
    auto stepTo = [&](float t) {
        while (area->CurTime - start < t) Frame();
    };
    stepTo(0.28f);
    EXPECT_EQ((std::vector<int>{LinkAt({2, 1}), LinkAt({3, 1}), LinkAt({2, 2})}), (std::vector<int>{1, 1, 1}));
    stepTo(0.32f);
    EXPECT_EQ((std::vector<int>{LinkAt({2, 1}), LinkAt({3, 1}), LinkAt({2, 2})}), (std::vector<int>{0, 1, 1}));
    EXPECT_EQ(Credited(), 0);
    stepTo(0.36f);
    EXPECT_EQ(LinkAt({2, 2}), 0);
    EXPECT_EQ(Credited(), 0);
    stepTo(0.42f);
    EXPECT_EQ(Credited(), 4) << "one unit per link when the last one is down";
    EXPECT_TRUE(area->LinkGroups.Links.empty());
    Settle();
    EXPECT_EQ(Picture(*area, Layer::Cell, 3, 4), Cells({". . . .", ". . . .", ". . . ."}));
    EXPECT_EQ(Credited(), 4);
}

TEST_F(GroupObstaclesTest, AOneLinkChainTakesFiveHitsAndItsOwnExplosionHit) {
    StageData level;
    level.LinkGroups.Links.push_back(Chain({{1, 1}}));
    Board({". . .", ". . .", ". . ."}, level);
    Goal(0, E::Link, 1);
    for (int i = 0; i < 5; ++i) {
        Hit({1, 1}, {0, 1}, HitType::Match);
        Settle();
    }
    EXPECT_EQ(Credited(), 1);
    EXPECT_TRUE(area->LinkGroups.Links.empty());
    EXPECT_EQ(Picture(*area, Layer::Cell, 3, 3), Cells({". . .", ". . .", ". . ."}));
    EXPECT_EQ(services.Take("collect"), (std::vector<std::string>{"collect Link (1,1) -1"}));
}

TEST_F(GroupObstaclesTest, NeighbouringLinksNeverShareAWave) {
    StageData level;
    StageData::LinkGroup chain;
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) chain.links.emplace_back(x, y);
    for (int round = 0; round < 20; ++round) {
        StageData::LinkGroup fresh = chain;
        std::map<Position, int> waves;
        for (const auto& p : fresh.links) waves[p] = fresh.GetWaveType(p);
        for (const auto& [p, wave] : waves) {
            EXPECT_GE(wave, 0);
            EXPECT_LE(wave, 3);
            EXPECT_EQ(fresh.GetWaveType(p), wave) << "asked again, a cell keeps its wave";
            for (const Position side : {Position{p.x + 1, p.y}, Position{p.x, p.y + 1}}) {
                if (wave != 0 && waves.count(side) != 0) {
                    EXPECT_NE(waves[side], wave) << p.ToString();
                }
            }
        }
    }
}

}  // namespace
}  // namespace tovanest
