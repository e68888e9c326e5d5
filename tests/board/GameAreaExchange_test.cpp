// A swap the board accepted: what each pair of pieces posts, the effects of the bomb combinations,
// a line piece swapped with a plain one firing through the board tick, and the spending of the move.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "board/BoardGeometry.h"
#include "board/FlyBomb.h"
#include "board/FlyBombManager.h"
#include "board/GameArea.h"
#include "board/GameBlock.h"
#include "board/GameLayer.h"
#include "play/GameLogic.h"
#include "board/MatchConfig.h"
#include "framework/util/Timer.h"
#include "tests/board/BoardPicture.h"
#include "tests/board/BoardTestSupport.h"
#include "tests/board/HitPicture.h"
#include "tests/board/RunningLogicTest.h"
#include "ui/animation/AgileManager.h"

namespace tovanest {
namespace {

using E = GameElements;
using testing::Paint;
using testing::Picture;
using testing::Rows;

// A running logic whose board is painted by each test; the effects it plays are recorded.
class GameAreaExchangeTest : public testing::RunningLogicTest {
protected:
    static constexpr float kFrame = 0.02f;

    void SetUp() override {
        RunningLogicTest::SetUp();
        logic->OnBoardEffect = [this](const GameLogic::BoardEffect& e) { effects.push_back(e); };
    }

    void Board(const std::vector<std::string_view>& rows, int moves = 20) {
        Paint(*area, rows);
        area->ColorCount = 6;
        area->TotalStep = 20;
        area->LeftSteps(moves);
        logic->CalcRuntimeGameArea();
    }
    // The board's own swap test, then the swap.
    void Swap(Position p1, Position p2) {
        const ExchangeReslut er = area->CanExchange(p1, p2, false);
        ASSERT_TRUE(er.result) << "the board refused the swap";
        area->ProcessExchange(er);
    }
    void Frame() {
        Timer::AdvanceClocks(kFrame);
        logic->Update();
    }
    GameBlock* At(int x, int y) const { return area->m_blocks[x][y]; }

    testing::EditorLogCapture m_capture;
    std::vector<GameLogic::BoardEffect> effects;
};

struct PairCase {
    const char* name;
    std::vector<std::string_view> rows;
    Position p1, p2;
    std::vector<std::string_view> hits;    // HitKinds right after the swap
    std::vector<std::string_view> pieces;  // the board right after the swap
};

TEST_F(GameAreaExchangeTest, EachPairPostsItsHits) {
    const std::vector<PairCase> cases = {
        {"two plain pieces: the moved piece's match",
         {/*    0 1 2 3 4 5 6 7 8 */
          /*0*/ "R G B Y P R G B Y",
          /*1*/ "G B Y P R G B Y P",
          /*2*/ "B Y R G R R Y P R"},
         {2, 2}, {3, 2},
         {/*0*/ ". . . . . . . . .",
          /*1*/ ". . . . . . . . .",
          /*2*/ ". . . m m m . . ."},
         {/*0*/ "R G B Y P R G B Y",
          /*1*/ "G B Y P R G B Y P",
          /*2*/ "B Y G R R R Y P R"}},
        // The target cell takes the wave's hit; its own rainbow hit comes from the same action
        // cell, which a cell takes only once.
        {"rainbow and rainbow: every cell, the moved rainbow's cell twice",
         {/*0*/ "R G B Y P R G B Y",
          /*1*/ "G B Y P R G B Y P",
          /*2*/ "B Y * * R B Y P R"},
         {2, 2}, {3, 2},
         {/*0*/ "D D D D D D D D D",
          /*1*/ "D D D D D D D D D",
          /*2*/ "D D + D D D D D D"},
         {/*0*/ "R G B Y P R G B Y",
          /*1*/ "G B Y P R G B Y P",
          /*2*/ "B Y . . R B Y P R"}},
        {"rainbow and a line: the most frequent colour (G) turns into lines, alternating, partner included",
         {/*0*/ "G R B G P R G B Y",
          /*1*/ "R B G P R G B Y P",
          /*2*/ "B Y * H P O Y G R"},
         {2, 2}, {3, 2},
         {/*0*/ "R . . R . . R . .",
          /*1*/ ". . R . . R . . .",
          /*2*/ ". . R R . . . R ."},
         {/*0*/ "V R B H P R H B Y",
          /*1*/ "R B H P R V B Y P",
          /*2*/ "B Y V . P O Y V R"}},
        {"rainbow and a plain piece: every piece of the partner's colour, partner included",
         {/*0*/ "R G B Y P R G B Y",
          /*1*/ "G B Y P R G B Y P",
          /*2*/ "B Y * G R B Y P R"},
         {2, 2}, {3, 2},
         {/*0*/ ". R . . . . R . .",
          /*1*/ "R . . . . R . . .",
          /*2*/ ". . R R . . . . ."},
         {/*0*/ "R G B Y P R G B Y",
          /*1*/ "G B Y P R G B Y P",
          /*2*/ "B Y G . R B Y P R"}},
        {"two lines: the cross through the target cell",
         {/*0*/ "R G B Y P R G B Y",
          /*1*/ "G B Y P R G B Y P",
          /*2*/ "B Y P H V B Y P R"},
         {3, 2}, {4, 2},
         {/*0*/ ". . . . L . . . .",
          /*1*/ ". . . . L . . . .",
          /*2*/ "L L L + + L L L L"},
         {/*0*/ "R G B Y P R G B Y",
          /*1*/ "G B Y P R G B Y P",
          /*2*/ "B Y P . . B Y P R"}},
        {"a line and a plain piece: the line's own hit where it now stands, the plain piece's match",
         {/*0*/ "R G B Y P R G B Y",
          /*1*/ "R R H P Y G B Y P",
          /*2*/ "B Y R G R B Y P R"},
         {2, 1}, {2, 2},
         {/*0*/ ". . . . . . . . .",
          /*1*/ "m m m . . . . . .",
          /*2*/ ". . L . . . . . ."},
         {/*0*/ "R G B Y P R G B Y",
          /*1*/ "R R R P Y G B Y P",
          /*2*/ "B Y H G R B Y P R"}},
    };
    for (const PairCase& c : cases) {
        SCOPED_TRACE(c.name);
        Board(c.rows);
        Swap(c.p1, c.p2);
        EXPECT_EQ(testing::HitKinds(*area, 3), Rows(c.hits));
        // A hidden piece shows as an empty cell.
        std::string shown = Picture(*area, 3);
        for (int x = 0; x < GameArea::Width; ++x)
            for (int y = 0; y < 3; ++y) {
                if (At(x, y) != nullptr && !At(x, y)->Visible()) shown[static_cast<std::size_t>(y * 18 + 2 * x)] = '.';
            }
        EXPECT_EQ(shown, Rows(c.pieces));
        TearDown();
        SetUp();
    }
}

TEST_F(GameAreaExchangeTest, RainbowCombinationsWaitTheRainbowDelayOnTheRainbowCells) {
    const float wait = MatchConfig::Instance().RainbowEatDelayTime;
    // Two rainbows: the cell the moved one left, before the wave.
    Board({/*    0 1 2 3 4 5 6 7 8 */
           /*0*/ "R G B Y P R G B Y",
           /*1*/ "G B * * R G B Y P"},
          15);
    Swap({2, 1}, {3, 1});
    const GridEatingCommand* doubleHit = testing::HitOn({2, 1}, HitType::DoubleRainbow);
    ASSERT_NE(doubleHit, nullptr);
    EXPECT_FLOAT_EQ(doubleHit->m_startDelay, wait);
    EXPECT_EQ(logic->Standard.RainbowToSpecialCount, 1);
    TearDown();
    SetUp();
    // A rainbow with a plain piece: the rainbow, now of the partner's colour.
    Board({/*    0 1 2 3 4 5 6 7 8 */
           /*0*/ "R G B Y P R G B Y",
           /*1*/ "G B * Y R G B Y P"});
    Swap({2, 1}, {3, 1});
    const GridEatingCommand* rainbowHit = testing::HitOn({3, 1}, HitType::Rainbow);
    ASSERT_NE(rainbowHit, nullptr);
    EXPECT_FLOAT_EQ(rainbowHit->m_startDelay, wait);
    EXPECT_EQ(At(3, 1)->color, TBlockColor::Color4);
}

TEST_F(GameAreaExchangeTest, TwoBombsHitANineByNineSquareClippedToTheUsedRectangleRingByRing) {
    Board({/*    0 1 2 3 4 5 6 7 8 */
           /*0*/ "R G B Y P R G B Y",
           /*1*/ "X X Y P R G B Y P",
           /*2*/ "B Y P R G B Y P R",
           /*3*/ "Y P R G B Y P R G",
           /*4*/ "P R G B Y P R G B",
           /*5*/ "R G B Y P R G B Y",
           /*6*/ "G B Y P R G B Y P"});
    Swap({0, 1}, {1, 1});
    // Ring r around (1, 1) starts 1.5 s + r * BombEffectInterval; reach 4 ends at column 5 and row
    // 5, the top row and the left column are cut by the rectangle.
    const float interval = MatchConfig::Instance().BombEffectInterval;
    EXPECT_EQ(testing::HitSteps(*area, HitType::Bomb, 1.5f, interval, 7, true),
              Rows({/*    0 1 2 3 4 5 6 7 8 */
                    /*0*/ "1 1 1 2 3 4 . . .",
                    /*1*/ "1 0 1 2 3 4 . . .",
                    /*2*/ "1 1 1 2 3 4 . . .",
                    /*3*/ "2 2 2 2 3 4 . . .",
                    /*4*/ "3 3 3 3 3 4 . . .",
                    /*5*/ "4 4 4 4 4 4 . . .",
                    /*6*/ ". . . . . . . . ."}));
    // The pair's animation at once, and the explosion with its sound when the square starts.
    ASSERT_EQ(effects.size(), 2u);
    EXPECT_EQ(effects[0].name, "Effect_DoubleBomb_Ani");
    EXPECT_EQ(effects[0].sound, "sound_bombbomb");
    EXPECT_EQ(effects[1].name, "Effect_DoubleBomb");
    EXPECT_EQ(effects[1].sound, "sound_bigbomb");
    EXPECT_FLOAT_EQ(effects[1].delay, 1.5f);
    EXPECT_FLOAT_EQ(area->m_bowTieDelayTime, 1.5f + 4 * interval);
}

TEST_F(GameAreaExchangeTest, BombAndLineEffectsFollowThePairAndTheSwapDirection) {
    struct Case {
        const char* name;
        char moved, target;  // the piece on p1 and the one on p2
        Position p1, p2;
        const char* effect;
        float particleRotation;
    };
    const std::vector<Case> cases = {
        {"bomb onto a vertical line, sideways", 'X', 'V', {3, 2}, {4, 2}, "Effect_attack_BombAndBombLineV", 0.0f},
        {"bomb onto a horizontal line, downwards", 'X', 'H', {3, 1}, {3, 2}, "Effect_attack_BombAndBombLineH_V", 90.0f},
        {"vertical line onto a bomb, sideways", 'V', 'X', {4, 2}, {3, 2}, "Effect_attack_BombLineVAndBomb", 0.0f},
        {"horizontal line onto a bomb, upwards", 'H', 'X', {3, 2}, {3, 1}, "Effect_attack_BombLineHAndBomb_V", 90.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> rows = {"R G B Y P R G B Y", "G B Y P R G B Y P", "B Y P R G B Y P R",
                                         "Y P R G B Y P R G"};
        rows[static_cast<std::size_t>(c.p1.y)][static_cast<std::size_t>(2 * c.p1.x)] = c.moved;
        rows[static_cast<std::size_t>(c.p2.y)][static_cast<std::size_t>(2 * c.p2.x)] = c.target;
        Board({rows[0], rows[1], rows[2], rows[3]});
        Swap(c.p1, c.p2);
        ASSERT_EQ(effects.size(), 2u);
        EXPECT_EQ(effects[0].name, c.effect);
        EXPECT_TRUE(effects[0].animation);
        EXPECT_EQ(effects[0].sound, "sound_bombline");
        EXPECT_EQ(effects[1].name, "Effect_BombAndBombLine_Exchange");
        EXPECT_FALSE(effects[1].animation);
        EXPECT_FLOAT_EQ(effects[1].rotation.z, c.particleRotation);
        // The three rows and columns start after 0.58 s, from the target cell.
        const GridEatingCommand* centre = testing::HitOn(c.p2, HitType::None);
        ASSERT_NE(centre, nullptr);
        EXPECT_FLOAT_EQ(centre->m_startDelay, 0.58f + MatchConfig::Instance().Line_Bomb_EffectStartDelay);
        effects.clear();
        TearDown();
        SetUp();
    }
}

TEST_F(GameAreaExchangeTest, FlyBombPairsLaunchFromTheTargetCell) {
    struct Case {
        const char* name;
        char moved, target;
        std::vector<GameElements> carried;  // one entry per plane
        std::vector<float> delays;
    };
    const std::vector<Case> cases = {
        {"two fly bombs: three planes", 'F', 'F', {E::None, E::None, E::None}, {0.0f, 0.1f, 0.2f}},
        {"a fly bomb onto a bomb: one plane carrying the bomb", 'F', 'X', {E::Bomb}, {0.0f}},
        {"a line onto a fly bomb: one plane carrying the line", 'V', 'F', {E::LineVertical}, {0.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string row = "R G B Y P R G B Y";
        row[4] = c.moved;
        row[6] = c.target;
        Board({row, "G B Y P R G B Y P"});
        Swap({2, 0}, {3, 0});
        const auto& planes = logic->FlyBombManager->m_flyBombs;
        ASSERT_EQ(planes.size(), c.carried.size());
        for (std::size_t i = 0; i < planes.size(); ++i) {
            EXPECT_EQ(planes[i]->m_startPos, Position(3, 0));
            EXPECT_EQ(planes[i]->m_special, c.carried[i]);
            EXPECT_FLOAT_EQ(planes[i]->m_delay, c.delays[i]);
        }
        // Each piece is hit by the other's kind, and the launch's cross hits the target cell and
        // its neighbours at once.
        EXPECT_EQ(testing::HitKinds(*area, 2), Rows({". . + + B . . . .", ". . . B . . . . ."}));
        TearDown();
        SetUp();
    }
}

// The line piece swapped with a plain one fires through the board tick where it now stands, step by
// step outward, and the plain piece's new cell makes its match.
TEST_F(GameAreaExchangeTest, LineSwappedWithAPlainPieceFiresWhereItNowStands) {
    Board({/*    0 1 2 3 4 5 6 7 8 */
           /*0*/ "R G B Y P R G B Y",
           /*1*/ "R R H P Y G B Y P",
           /*2*/ "B Y R G R B Y P R",
           /*3*/ "Y P G B Y P R G B"});
    const GameBlock* line = At(2, 1);
    Swap({2, 1}, {2, 2});
    // Until the line piece has gone (and fired); its own hit is then over.
    for (int i = 0; i < 100 && At(2, 2) == line; ++i) Frame();
    ASSERT_NE(At(2, 2), line) << "the line piece never went";
    const float interval = MatchConfig::Instance().EatLineEffectInterval;
    EXPECT_EQ(testing::HitSteps(*area, HitType::LineBomb, 0.0f, interval, 4),
              Rows({/*    0 1 2 3 4 5 6 7 8 */
                    /*0*/ ". . . . . . . . .",
                    /*1*/ ". . . . . . . . .",
                    /*2*/ "2 1 . 1 2 3 4 5 6",
                    /*3*/ ". . . . . . . . ."}));
}

TEST_F(GameAreaExchangeTest, TheMoveIsSpentOnceAndTheFirstStartsAFreshRecord) {
    struct Case {
        const char* name;
        int movesBefore;
        bool rainbow;
        bool accepted;
        int movesAfter;
        int movePoints;     // the record's TotalMovePoints after the swap (7 before)
        int rainbowCount;   // its RainbowToSpecialCount (2 before)
    };
    const std::vector<Case> cases = {
        {"the first move", 20, false, true, 19, 0, 0},
        {"a later move", 15, false, true, 14, 7, 2},
        {"a first move with a rainbow", 20, true, true, 19, 0, 0},
        {"a later move with a rainbow", 15, true, true, 14, 7, 3},
        {"a refused swap", 15, false, false, 15, 7, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Board({/*    0 1 2 3 4 5 6 7 8 */
               /*0*/ "R G B Y P R G B Y",
               /*1*/ "G B Y P R G B Y P",
               /*2*/ c.rainbow ? "B Y * G R R Y P R" : "B Y R G R R Y P R"},
              c.movesBefore);
        logic->Standard.TotalMovePoints = 7;
        logic->Standard.RainbowToSpecialCount = 2;
        ExchangeReslut er = area->CanExchange({2, 2}, {3, 2}, false);
        if (!c.accepted) er = ExchangeReslut::UnAvailableResult;
        area->ProcessExchange(er);
        EXPECT_EQ(area->LeftSteps(), c.movesAfter);
        EXPECT_EQ(area->m_stepChange, c.accepted);
        EXPECT_EQ(logic->Standard.TotalMovePoints, c.movePoints);
        EXPECT_EQ(logic->Standard.RainbowToSpecialCount, c.rainbowCount);
        EXPECT_FALSE(area->StopDropping) << "the refill may start again";
        TearDown();
        SetUp();
    }
}

// The running board's hits reach the board's own side matches: a box beside a matched piece takes
// a hit from the match.
TEST_F(GameAreaExchangeTest, AMatchBesideABoxHitsTheBox) {
    Board({/*    0 1 2 3 4 5 6 7 8 */
           /*0*/ "R G B Y P R G B Y",
           /*1*/ "G B Y . R G B Y P",
           /*2*/ "B Y G R G B Y P R",
           /*3*/ "Y P R G B Y P R G"});
    area->SetLayer(3, 1, E::Box, 1, TBlockColor::None);
    area->RefreshMaxMinLayer();
    Swap({3, 3}, {3, 2});  // G up: G G G in row 2, under the box
    for (int i = 0; i < 20 && testing::HitOn({3, 1}, HitType::SideMatch) == nullptr; ++i) Frame();
    EXPECT_NE(testing::HitOn({3, 1}, HitType::SideMatch), nullptr);
}

}  // namespace
}  // namespace tovanest
