#include "board/GameBlock.h"

#include <gtest/gtest.h>

#include "board/GameArea.h"
#include "board/GameRule.h"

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

}  // namespace
}  // namespace tovanest
