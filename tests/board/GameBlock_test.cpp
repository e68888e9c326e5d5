#include "board/GameBlock.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "board/BlockState.h"
#include "board/ExchangeReslut.h"
#include "board/GameArea.h"
#include "board/GameBlockView.h"
#include "board/GameRule.h"
#include "play/GameLogic.h"
#include "board/TGameFlow.h"
#include "board/stage/DropConfig.h"
#include "framework/util/Timer.h"
#include "tests/board/BoardPicture.h"
#include "tests/board/BoardTestSupport.h"

namespace tovanest {
namespace {

// A piece in use on a board that plays with colours from its bag.
class GameBlockTest : public ::testing::Test {
protected:
    void SetUp() override {
        area.Init();
        piece = area.GetFreeCapBlock();
        piece->area = &area;
        area.ColorCount = 4;
    }
    void TearDown() override {
        area.m_blocks[0][0] = piece;
        area.MakeBlockFree(0, 0);
    }

    GameArea area;
    GameBlock* piece = nullptr;
};

TEST_F(GameBlockTest, IceCageContentIsTakenWithinTheElementsLimits) {
    struct Case {
        GameElements elements;
        int hp;
        TBlockColor cageColor;
        TBlockColor pieceColor;
        GameElements subElement;
        int subHp;
        TBlockColor subColor;
    };
    const int bowTieMax = GameRule::GetElementMaxHp(GameElements::BowTieBox);
    const Case cases[] = {
        {GameElements::None, 1, TBlockColor::None, TBlockColor::Color2, GameElements::Block, 1, TBlockColor::Color2},
        {GameElements::Block, 0, TBlockColor::Color3, TBlockColor::Color2, GameElements::Block, 1, TBlockColor::Color3},
        {GameElements::Block, 5, TBlockColor::None, TBlockColor::Color1, GameElements::Block,
         GameRule::GetElementMaxHp(GameElements::Block), TBlockColor::Color1},
        {GameElements::BowTieBox, 9, TBlockColor::None, TBlockColor::Color1, GameElements::BowTieBox, bowTieMax,
         TBlockColor::None},
        {GameElements::Bomb, 1, TBlockColor::Color4, TBlockColor::None, GameElements::Bomb, 1, TBlockColor::Color4},
    };
    for (const auto& c : cases) {
        piece->color = c.pieceColor;
        piece->SetIceCageElement(StageData::IceCageData(c.elements, c.hp, c.cageColor));
        EXPECT_EQ(piece->subElement, c.subElement) << static_cast<int>(c.elements);
        EXPECT_EQ(piece->subElementHp, c.subHp) << static_cast<int>(c.elements);
        EXPECT_EQ(piece->subElementColor, c.subColor) << static_cast<int>(c.elements);
    }
}

TEST_F(GameBlockTest, ColourlessPieceDrawsTheCagedColourFromTheBoard) {
    area.ColorWeight = {3, 3, 3};
    area.m_gameRandom.SetSeed(77);
    piece->color = TBlockColor::None;
    piece->SetIceCageElement(StageData::IceCageData(GameElements::Block, 1, TBlockColor::None));
    EXPECT_EQ(piece->subElementColor, TBlockColor::Color3);
    EXPECT_NE(area.m_gameRandom.GetSeed(), 77);  // one draw of the board's source
    EXPECT_EQ(piece->color, TBlockColor::None);
}

TEST_F(GameBlockTest, HiddenElementComesOutOnlyWhenThePieceHasNoHitsLeft) {
    piece->SetElement(GameElements::IceCage, false);
    piece->color = TBlockColor::Color1;
    piece->subElement = GameElements::Bomb;
    piece->subElementHp = 2;
    piece->subElementColor = TBlockColor::None;

    piece->hp = 1;
    EXPECT_FALSE(piece->TryChangeElement());
    EXPECT_EQ(piece->Element(), GameElements::IceCage);

    piece->hp = 0;
    EXPECT_TRUE(piece->TryChangeElement());
    EXPECT_EQ(piece->Element(), GameElements::Bomb);
    EXPECT_EQ(piece->changedElement, GameElements::IceCage);
    EXPECT_EQ(piece->hp, 2);
    EXPECT_EQ(piece->color, TBlockColor::None);
    EXPECT_EQ(piece->subElement, GameElements::None);
    EXPECT_EQ(piece->subElementHp, 0);

    piece->hp = 0;
    EXPECT_FALSE(piece->TryChangeElement());  // nothing hidden any more
    EXPECT_EQ(piece->Element(), GameElements::Bomb);
}

TEST_F(GameBlockTest, CopyTakesTheLogicValuesOnly) {
    GameBlock* other = area.GetFreeCapBlock();
    other->SetElement(GameElements::Rainbow, false);
    other->color = TBlockColor::Color5;
    other->hp = 3;
    other->curState(BlockState::Moving);
    other->x_move = 9;
    piece->Copy(*other);
    EXPECT_EQ(piece->Element(), GameElements::Rainbow);
    EXPECT_EQ(piece->color, TBlockColor::Color5);
    EXPECT_EQ(piece->hp, 3);
    EXPECT_EQ(piece->curState(), BlockState::Moving);
    EXPECT_EQ(piece->x_move, 0);
    EXPECT_NE(piece->id, other->id);
    area.m_blocks[1][0] = other;
    area.MakeBlockFree(1, 0);
}

// The drawing lets a piece go once it is at rest, so a scale left off the resting one must keep
// it: the rest test follows every change of scale, and a piece taken back from the pool rests.
TEST_F(GameBlockTest, RestFollowsTheScaleThroughSqueezeResetAndReuse) {
    ASSERT_TRUE(piece->AtRest());
    piece->SetTransScale({55.0f, 100.0f, 1.0f});
    EXPECT_FALSE(piece->AtRest());
    EXPECT_FALSE(piece->HasRestScale());
    piece->SetTransScale({});
    EXPECT_FALSE(piece->AtRest());
    piece->ResetScale();
    EXPECT_TRUE(piece->AtRest());
    EXPECT_TRUE(piece->HasRestScale());

    piece->SetTransScale({});
    area.m_blocks[0][0] = piece;
    area.MakeBlockFree(0, 0);
    EXPECT_TRUE(piece->HasRestScale());
    piece = area.GetFreeCapBlock();
    piece->area = &area;
    EXPECT_TRUE(piece->AtRest());
}

// A board played without its views: a level runs it (no board template loaded) and no pieces' view
// is installed. The pieces keep what their view would have been told, and the board matches,
// clears and refills as in the game.
class BoardWithoutViewTest : public ::testing::Test {
protected:
    using E = GameElements;

    void SetUp() override {
        m_installedView = GameBlockView::Current();
        GameBlockView::Install(nullptr);
        logic.m_gameFlow = TGameFlow::EGameState_Playing;
        area.ColorCount = 6;
        area.TotalStep = 20;
        area.LeftSteps(20);
        area.CollectTargets[0] = testing::Goal(E::Block, TBlockColor::Color1, 99);  // goals still open
        SetClock(1.0f);
    }
    void TearDown() override {
        area.Init();  // empties every queue into the pool
        for (int x = 0; x < GameArea::Width; ++x)
            for (int y = 0; y < GameArea::Height; ++y) area.MakeBlockFree(x, y);
        Timer::s_currentGameTime = 0.0f;
        GameBlockView::Install(m_installedView);
    }
    void SetClock(float t) {
        Timer::s_currentGameTime = t;
        area.CurTime = t;
    }
    // A generator on (x, y) that makes plain pieces of one colour only.
    void Generator(int x, int y, TBlockColor colour) {
        auto& drop = area.DropData[x + GameArea::Width * y];
        drop.specialDropConfigs = {stage::DropConfig(0, E::Block, 1)};
        drop.colorWeight = {static_cast<int>(colour)};
    }
    // Five seconds of 50 frames each: the swap, the hits, the falls and the refill are over by then.
    void Settle() {
        for (int i = 0; i < 250; ++i) {
            SetClock(area.CurTime + 0.02f);
            area.Update();
        }
    }

    testing::EditorLogCapture capture;
    GameLogic logic;
    GameArea& area = *logic.gameArea;

private:
    GameBlockView* m_installedView = nullptr;
};

TEST_F(BoardWithoutViewTest, ASwapMatchesClearsAndTheGeneratorsRefill) {
    testing::Paint(area, {/*    0 1 2 3 4 5 6 7 8 */
                          /*0*/ "# # # # # # # # #",
                          /*1*/ "# # G B G # # # #",
                          /*2*/ "# # B G R # # # #",
                          /*3*/ "# # R R G # # # #"});
    Generator(2, 1, TBlockColor::Color4);  // Y
    Generator(3, 1, TBlockColor::Color5);  // P
    Generator(4, 1, TBlockColor::Color4);  // Y
    const GameBlock* fallen = area.m_blocks[2][1];  // G, one row down once row 3 is gone

    const ExchangeReslut swap = area.CanExchange({4, 2}, {4, 3}, false);  // R down: R R R in row 3
    ASSERT_TRUE(swap.result) << "the board refused the swap";
    area.ProcessExchange(swap);
    Settle();

    // Row 3 cleared, everything above fell one row and each generator made one piece of its own.
    EXPECT_EQ(testing::Picture(area, 4), testing::Rows({"# # # # # # # # #",
                                                       "# # Y P Y # # # #",
                                                       "# # G B G # # # #",
                                                       "# # B G G # # # #"}));
    EXPECT_FALSE(area.Droping || area.Eating || area.hasEattingCommand);
    EXPECT_EQ(area.LeftSteps(), 19) << "the swap spent a move";
    for (int x = 2; x <= 4; ++x) {
        for (int y = 1; y <= 3; ++y) {
            const GameBlock* piece = area.m_blocks[x][y];
            ASSERT_NE(piece, nullptr) << Position(x, y).ToString();
            EXPECT_EQ(piece->View(), nullptr) << "no view without one installed";
            EXPECT_TRUE(piece->Visible()) << Position(x, y).ToString();
            EXPECT_TRUE(piece->HasRestScale()) << Position(x, y).ToString();
            EXPECT_EQ(piece->curState(), BlockState::Normal) << Position(x, y).ToString();
        }
    }
    EXPECT_EQ(area.m_blocks[2][2], fallen);
    EXPECT_EQ(fallen->LastAnimation(), "DropDown") << "the piece remembers the landing it was told to play";
    EXPECT_FALSE(platform::Log::contains(platform::LogLevel::Error, ""));
}

}  // namespace
}  // namespace tovanest
