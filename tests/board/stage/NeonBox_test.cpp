// Neon boxes: the colour cycle and its real-time clock after swaps, the colour gate, and the
// fragments breaking in their fixed order up to the last, on a running logic's board.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/GameArea.h"
#include "board/hits/GridCommandContainer.h"
#include "framework/util/Timer.h"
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

class NeonBoxTest : public testing::ObstacleHitTest {
protected:
    stage::NeonBox& Box() { return area->NeonBoxes.neonBoxs.at(0); }
    // Read straight after Hit, with no frame run in between, so 0 means the hit was refused when
    // it was made, not that it ran without effect. The command grid is static, so it belongs to no
    // single board.
    int Queued(Position cell) const { return GameArea::m_gridCommand[cell.x][cell.y].GetGridCommandCount(); }
    // `cycle` is the box's own colour list and `colours` the number of colours in the level, which
    // the box goes by when its list holds a single entry. The board is built again at each call,
    // so one test can place several boxes in turn.
    void PlaceBox(Position anchor, std::vector<C> cycle, int colours = 5) {
        StageData level;
        stage::NeonBox box;
        box.point = anchor;
        box.colorList = std::move(cycle);
        level.NeonBoxes.neonBoxs.push_back(box);
        Board(kBoard, level, false, colours);
    }
    // A swap of (0,1) and (0,2) makes a red row on row 1.
    const std::vector<std::string_view> kBoard{
        "G B Y G B Y",  //
        "B R R B G B",  //
        "R G B Y P G",  //
        "G B Y G B Y",  //
        "B Y G B Y G",  //
        "Y G B Y G B",  //
        "G B Y G B Y",  //
        "B Y G B Y G",
    };
};

TEST_F(NeonBoxTest, TheCycleIsTheLevelsOrTheBoxsOwnAndAnEmptyOneStaysNone) {
    struct Case {
        const char* name;
        std::vector<C> colorList;
        int colours;
        std::vector<C> shown;  // at start, then after each step
    };
    // With four level colours, the ignored single entry gives five values for four steps: Color1,
    // 2, 3, 4 and back to Color1. The case without colours must stay last, because the hits after
    // the loop use the box it leaves on the board.
    const Case cases[] = {
        {"one entry is ignored", {C::Color3}, 4, {C::Color1, C::Color2, C::Color3, C::Color4, C::Color1}},
        {"its own cycle", {C::Color2, C::Color5}, 4, {C::Color2, C::Color5, C::Color2}},
        {"no colours at all", {}, 0, {C::None, C::None}},
    };
    for (const Case& c : cases) {
        PlaceBox({2, 3}, c.colorList, c.colours);
        std::vector<C> shown{Box().GetCurrentColor()};
        // Starts at 1 because the colour before any step is already in the list; the length of
        // `c.shown` thus sets how many steps are taken.
        for (std::size_t i = 1; i < c.shown.size(); ++i) {
            area->NeonBoxes.ChangeColor(services);
            shown.push_back(Box().GetCurrentColor());
        }
        EXPECT_EQ(shown, c.shown) << c.name;
    }
    // The empty cycle's box takes no coloured hit, but a bomb still breaks a fragment.
    Hit({2, 3}, {1, 3}, HitType::Match, C::Color1);
    EXPECT_EQ(Queued({2, 3}), 0);
    Hit({2, 3}, {1, 3}, HitType::Bomb);
    Settle();
    // A whole box has nine hits, one per fragment, so a single bomb leaves 8.
    EXPECT_EQ(Box().hp, 8);
}

// The box steps 0.35 s of real time after a swap, whatever the game clock does meanwhile.
class NeonBoxClockTest : public NeonBoxTest, public ::testing::WithParamInterface<float> {};

// At speed 0.25 the game clock has moved only about 0.09 s when 0.36 s of real time have passed,
// so a step timed by the game clock would come too late and fail the slowed case.
TEST_P(NeonBoxClockTest, TheColourStepsOnTheRealTimeClockAfterASwap) {
    const float gameSpeed = GetParam();
    PlaceBox({2, 5}, {C::Color2, C::Color5});
    EXPECT_EQ(Picture(*area, Layer::Cell, 8, 6), Cells({". . . . . .", ". . . . . .", ". . . . . .", ". . . . . .",
                                                        ". . . . . .", ". . N1 N1 N1 .", ". . N1 N1 N1 .",
                                                        ". . N1 N1 N1 ."}));
    // One frame of 0.02 s of real time, the game clock moving at its speed.
    auto frame = [&] {
        // Both clocks are moved before Timer::Update, and the logic runs last, so that it sees the
        // new time.
        Timer::s_currentTime += kFrame;
        Timer::s_currentGameTime += kFrame * gameSpeed;
        Timer::Update();
        AgileManager::Update();
        logic->Update();
    };
    const float swapped = Timer::GetSysTimeSinceStartUp();
    Swap({0, 1}, {0, 2});
    EXPECT_TRUE(area->waitChangeNeonBoxColor);
    while (Timer::GetSysTimeSinceStartUp() - swapped < 0.34f) frame();
    // The two loops close in on the 0.35 s from both sides: the old colour still shows just before
    // it and the new one just after it.
    EXPECT_EQ(Box().GetCurrentColor(), C::Color2);
    while (Timer::GetSysTimeSinceStartUp() - swapped < 0.36f) frame();
    EXPECT_EQ(Box().GetCurrentColor(), C::Color5);
    EXPECT_FALSE(area->waitChangeNeonBoxColor);
    EXPECT_EQ(Box().GetLastColor(), C::Color2);
}

INSTANTIATE_TEST_SUITE_P(GameClock, NeonBoxClockTest, ::testing::Values(1.0f, 0.25f),
                         [](const auto& info) { return info.param < 1.0f ? std::string("Slowed") : std::string("Normal"); });

TEST_F(NeonBoxTest, OnlyItsColourReachesItAndTheFragmentsBreakInTheirOrderUpToTheLast) {
    PlaceBox({2, 5}, {C::Color2, C::Color5});
    Goal(0, E::NeonBox, 1);
    // Color5 is in the cycle but not showing yet, so this proves that the gate looks at the
    // current colour and not at the whole list.
    Hit({2, 5}, {1, 5}, HitType::Match, C::Color5);
    EXPECT_EQ(Queued({2, 5}), 0) << "not the current colour";
    Hit({2, 5}, {1, 5}, HitType::Match, C::Color2);
    Settle();
    EXPECT_EQ(Box().hp, 8);
    // The hit came in at (2,5), yet the fragment at (2,6) breaks: the fixed order picks the
    // fragment, not the cell that was hit. Fragments count from 1, row by row.
    EXPECT_EQ(services.Take(), (std::vector<std::string>{"Effect_NeonBoxFragmentSmall2 (2,6)", "sound_neonboxhit"}))
        << "fragment 4 first: the first cell of the middle row";

    // Seven bombs on one and the same cell take the box from 8 to 1; bombs pass the colour gate.
    for (int hit = 2; hit <= 8; ++hit) {
        Hit({3, 6}, {0, hit}, HitType::Bomb);
        Settle();
    }
    EXPECT_EQ(Box().hp, 1);
    // Drops what the seven bombs recorded, so that the list below holds the last hit alone.
    services.Take();
    Hit({4, 7}, {0, 0}, HitType::LineBomb);
    // A single frame instead of Settle, to catch the board while the last hit has only started.
    Frame();
    EXPECT_TRUE(area->NeonBoxes.neonBoxs.empty()) << "gone in the start step of the last hit";
    EXPECT_EQ(Picture(*area, Layer::Cell, 8, 6), Cells({". . . . . .", ". . . . . .", ". . . . . .", ". . . . . .",
                                                        ". . . . . .", ". . . . . .", ". . . . . .", ". . . . . ."}));
    // The goal is collected from the anchor (2,5), while the flight leaves from the middle cell
    // (3,6).
    EXPECT_EQ(services.Take(), (std::vector<std::string>{"collect NeonBox (2,5) -1", "Effect_NeonBoxFragmentSmall2 (3,7)",
                                                         "sound_neonboxhit", "Effect_NeonBoxFragmentBg2 (2,5) 2x2",
                                                         "sound_neonboxcollect", "fly neonbox_target_2 (3,6)"}))
        << "the ninth breaks fragment 8, the middle of the third row";
    Settle();
    EXPECT_EQ(Credited(), 1);
    EXPECT_TRUE(logic->CollectItemIsFinished(0));
}

}  // namespace
}  // namespace tovanest
