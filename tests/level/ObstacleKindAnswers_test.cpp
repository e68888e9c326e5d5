// The questions the board, its views and the level editor ask about a kind, answered for every
// element from its row of the kind table: the lists kept in order, the colour questions, the hit
// effect's delay and whether a special may be made on a cell that holds the kind.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <span>
#include <string>

#include "board/GameArea.h"
#include "board/GameElements.h"
#include "board/GameRule.h"
#include "board/StageEditorUitil.h"
#include "board/hits/GameUitil.h"
#include "board/kinds/ObstacleKind.h"
#include "board/kinds/ObstacleKinds.h"
#include "tests/board/BoardTestSupport.h"
#include "tests/board/RunningLogicTest.h"

namespace tovanest {
namespace {

using E = GameElements;

constexpr bool Y = true;
constexpr bool N = false;

// Whether a special may be made on a cell that holds the kind: always, not while the kind lies
// on one of the cell's layers, or not while the cell's piece is of the kind.
enum class Gen { Any, Cell, Piece };

struct Answers {
    E element;
    // Places (from 1; 0: not listed) in the kinds hits never remove, the refill's order of special
    // drops, the editor's drop list and the big obstacles.
    int unEliminate, specialDrop, editorDrop, big;
    bool editorSpecial;  // the editor's special blocks
    bool presetColour;   // takes a colour preset by the level file
    bool matchColour;    // carries a colour that matches
    bool eatsWhileCollected;  // its hit animation plays while its goal credit flies
    float effectDelay;   // the hit effect's delay at any hp but 1 (at 1 there is none)
    Gen gen;
};

// Every element, None to Max.
constexpr Answers kAnswers[] = {
    {E::None, 0, 0, 0, 0, N, N, N, N, 0, Gen::Any},
    {E::Block, 0, 20, 1, 0, N, Y, Y, N, 0, Gen::Any},
    {E::LineHorizontal, 0, 16, 5, 0, N, N, N, N, 0, Gen::Any},
    {E::LineVertical, 0, 17, 6, 0, N, N, N, N, 0, Gen::Any},
    {E::Bomb, 0, 19, 2, 0, N, N, N, N, 0, Gen::Any},
    {E::Rainbow, 0, 18, 3, 0, N, N, N, N, 0, Gen::Any},
    {E::FlyBomb, 0, 0, 4, 0, N, N, N, N, 0, Gen::Any},
    {E::Box, 0, 0, 0, 0, N, N, N, N, 0, Gen::Any},
    {E::Ice, 0, 0, 0, 0, N, N, N, N, 0, Gen::Any},
    {E::JuiceBox, 0, 0, 0, 6, N, N, N, N, 0, Gen::Any},
    {E::Hat, 2, 0, 0, 0, N, N, N, N, 0, Gen::Any},
    {E::Egg, 0, 3, 9, 0, N, N, N, N, 0, Gen::Any},
    {E::Vase, 0, 2, 8, 0, N, N, N, N, 0, Gen::Any},
    {E::Cake, 0, 1, 7, 0, N, N, N, Y, 0, Gen::Any},
    {E::ColorMachine, 0, 0, 0, 5, N, N, N, N, 0, Gen::Any},
    {E::IceBox, 0, 0, 0, 4, N, N, N, N, 0, Gen::Any},
    {E::Foam, 0, 0, 0, 0, N, N, N, N, 0, Gen::Any},
    {E::HardMachine, 0, 0, 0, 1, N, N, N, N, 0, Gen::Any},
    {E::Machine, 0, 0, 0, 2, N, N, N, N, 0, Gen::Any},
    {E::Fruit, 0, 5, 11, 0, N, N, N, N, 0, Gen::Any},
    {E::HardIce, 0, 0, 0, 0, N, N, N, N, 0, Gen::Any},
    {E::Palette, 0, 0, 0, 0, N, N, N, N, 0, Gen::Any},
    {E::FourFlower, 0, 0, 0, 0, N, N, N, N, 0, Gen::Any},
    {E::Statue, 0, 0, 0, 0, N, N, N, N, 0, Gen::Any},
    {E::Curtain, 0, 0, 0, 0, N, N, N, N, 0, Gen::Any},
    {E::IceCage, 0, 4, 10, 0, Y, Y, Y, N, 0, Gen::Piece},
    {E::Susliks, 0, 0, 0, 0, N, N, N, N, 0, Gen::Any},
    {E::GrowGrass, 0, 0, 0, 0, N, N, N, N, 0, Gen::Cell},
    {E::GlassBox, 0, 0, 0, 0, N, N, N, N, 0, Gen::Any},
    {E::Nut, 0, 6, 12, 0, N, N, N, N, 0, Gen::Any},
    {E::Reward, 0, 15, 15, 0, N, N, N, N, 0, Gen::Any},
    {E::Link, 0, 0, 0, 0, N, N, N, N, 0, Gen::Any},
    {E::Cage, 0, 0, 0, 0, N, N, N, N, 0, Gen::Cell},
    {E::BlueBasket, 1, 0, 0, 0, N, N, N, N, 0, Gen::Any},
    {E::BandTape, 0, 0, 0, 0, N, N, N, N, 0, Gen::Any},
    {E::UnderCream, 0, 0, 0, 0, N, N, N, N, 0, Gen::Any},
    {E::UnderCreamCan, 0, 7, 16, 0, N, N, N, N, 0.25f, Gen::Any},
    {E::ExplodeBox, 0, 0, 0, 3, N, N, N, N, 0, Gen::Any},
    {E::Piggy, 0, 8, 13, 0, N, N, N, N, 0, Gen::Any},
    {E::CupsGroup, 0, 0, 0, 0, N, N, N, N, 0, Gen::Any},
    {E::FruitBox, 0, 0, 0, 7, N, N, N, N, 0, Gen::Any},
    {E::Crystal, 0, 9, 14, 0, N, N, N, Y, 0, Gen::Any},
    {E::Rocket, 0, 0, 0, 0, N, N, N, N, 0, Gen::Any},
    {E::NeonBox, 0, 0, 0, 8, N, N, N, N, 0, Gen::Any},
    {E::Chess, 0, 10, 17, 0, N, N, N, N, 0, Gen::Any},
    {E::HardPipe, 0, 0, 0, 0, N, N, N, N, 0, Gen::Any},
    {E::DogFood, 3, 0, 0, 0, N, N, N, N, 0, Gen::Any},
    {E::BowlingBox, 0, 0, 0, 9, N, N, N, N, 0, Gen::Any},
    {E::BowTieBox, 0, 11, 18, 0, N, N, N, Y, 0, Gen::Any},
    {E::Crucible, 4, 0, 0, 0, N, N, N, N, 0, Gen::Any},
    {E::Pumpkin, 0, 0, 0, 0, N, N, N, N, 0, Gen::Any},
    {E::Fukubukuro, 0, 12, 19, 0, N, N, N, N, 0, Gen::Any},
    {E::Lantern, 0, 13, 20, 0, N, N, N, N, 0, Gen::Any},
    {E::HardTiles, 0, 0, 0, 0, N, N, N, N, 0, Gen::Any},
    {E::SeedBox, 5, 0, 0, 0, N, N, N, N, 0, Gen::Any},
    {E::GameAreaSeed, 0, 0, 0, 0, N, N, N, N, 0, Gen::Any},
    {E::SoftSweets, 0, 0, 0, 10, N, N, N, N, 0, Gen::Any},
    {E::Emitter, 6, 0, 0, 0, N, N, N, N, 0, Gen::Any},
    {E::Duckling, 0, 14, 21, 0, N, N, N, N, 0, Gen::Any},
    {E::MoleBox, 0, 0, 0, 11, N, N, N, N, 0, Gen::Any},
    {E::TreasureBottle, 0, 0, 0, 0, N, N, N, N, 0, Gen::Any},
    {E::TreasureMap, 7, 0, 0, 0, N, N, N, N, 0, Gen::Any},
    {E::Max, 0, 0, 0, 0, N, N, N, N, 0, Gen::Any},
};

template <std::size_t Size>
int Place(const std::array<GameElements, Size>& list, E element) {
    const auto found = std::find(list.begin(), list.end(), element);
    return found == list.end() ? 0 : static_cast<int>(std::distance(list.begin(), found)) + 1;
}

TEST(ObstacleKindAnswers, TheTableCoversEveryElement) {
    ASSERT_EQ(std::size(kAnswers), static_cast<std::size_t>(GameElementsCount) + 1);
    for (int n = 0; n <= GameElementsCount; ++n) EXPECT_EQ(kAnswers[n].element, static_cast<E>(n)) << n;
}

TEST(ObstacleKindAnswers, ListsColoursAndEffectDelays) {
    for (const Answers& a : kAnswers) {
        SCOPED_TRACE(ToString(a.element));
        EXPECT_EQ(Place(GameRule::UnEliminateElement, a.element), a.unEliminate);
        EXPECT_EQ(Place(GameRule::SpecialDropPrioritylevel, a.element), a.specialDrop);
        EXPECT_EQ(Place(StageEditorUitil::DropElements, a.element), a.editorDrop);
        EXPECT_EQ(StageEditorUitil::CanDropElement(a.element), a.editorDrop != 0);
        EXPECT_EQ(Place(GameUitil::BigGridElement, a.element), a.big);
        EXPECT_EQ(StageEditorUitil::IsSpecialBlock(a.element), a.editorSpecial);
        EXPECT_EQ(Place(StageEditorUitil::SpecialBlock, a.element) != 0, a.editorSpecial);
        EXPECT_EQ(GameRule::PreSettingColorBlocks(a.element), a.presetColour);
        EXPECT_EQ(Place(GameRule::CanPreSettingColorBlocks, a.element) != 0, a.presetColour);
        EXPECT_EQ(GameRule::IsMatchElement(a.element), a.matchColour);
        // On the default layers only the pieces' layer swaps, and of it every kind but the cage.
        const bool onPieceLayer = GameRule::GetElementLayer(a.element) == GameRule::GetElementLayer(E::Block);
        EXPECT_EQ(GameRule::ExchangeAble(a.element, {}), onPieceLayer && a.element != E::IceCage);
        EXPECT_EQ(GameUitil::CanPlayCollectAndEat(a.element), a.eatsWhileCollected);
        EXPECT_EQ(GameUitil::GetEatEffectDelay(a.element, 1), 0.0f);
        for (int hp : {0, 2, 3}) EXPECT_EQ(GameUitil::GetEatEffectDelay(a.element, hp), a.effectDelay) << "hp " << hp;
    }
}

// What a piece of the kind does when hit and how its view shows it, and which covers leave the
// piece under them free to move. Every kind not listed: a plain hit, the kind's sprite, a plain
// hit animation, a burst of particles, a cover that fixes its cell.
struct PieceAnswers {
    E element;
    KindPieceHit hit;
    KindPieceIcon icon;
    const char* hpChildren;
    KindHitShow show;
    bool effectOnLayer;
    bool neverFixed;
};

using Hit = KindPieceHit;
using Icon = KindPieceIcon;
using Show = KindHitShow;

constexpr PieceAnswers kPieceAnswers[] = {
    {E::Vase, Hit::Plain, Icon::HpChildren, "Sprite", Show::Plain, N, N},
    {E::Cake, Hit::Plain, Icon::CakeLayers, "", Show::HpDownSound, N, N},
    {E::Foam, Hit::Plain, Icon::Sprite, "", Show::Plain, Y, Y},
    {E::IceCage, Hit::Plain, Icon::HiddenInside, "", Show::Plain, N, N},
    {E::UnderCreamCan, Hit::SpreadsCream, Icon::OpenOrShut, "", Show::OnTopAtLastPoint, N, N},
    {E::BowTieBox, Hit::CountsForBowTies, Icon::ShellClips, "", Show::Plain, N, N},
    {E::Pumpkin, Hit::Plain, Icon::HpChildren, "SpriteHp", Show::Plain, N, N},
    {E::Fukubukuro, Hit::OpensOnLastPoint, Icon::BagByHp, "", Show::Plain, N, N},
    {E::Lantern, Hit::MarksStep, Icon::Sprite, "", Show::Plain, N, N},
    {E::HardTiles, Hit::Plain, Icon::Sprite, "", Show::Plain, N, Y},
    {E::GameAreaSeed, Hit::Plain, Icon::Untouched, "", Show::Plain, N, N},
};

TEST(ObstacleKindAnswers, PieceHitsAndViewsByKind) {
    for (int n = 0; n <= GameElementsCount; ++n) {
        const auto element = static_cast<E>(n);
        SCOPED_TRACE(ToString(element));
        PieceAnswers want{element, Hit::Plain, Icon::Sprite, "", Show::Plain, N, N};
        for (const PieceAnswers& listed : kPieceAnswers)
            if (listed.element == element) want = listed;
        const ObstacleKind& kind = ObstacleKinds::Of(element);
        EXPECT_EQ(kind.pieceHit, want.hit);
        EXPECT_EQ(kind.pieceIcon, want.icon);
        EXPECT_EQ(kind.hpChildren, want.hpChildren);
        EXPECT_EQ(kind.hitShow, want.show);
        EXPECT_EQ(kind.eatEffectOnLayer, want.effectOnLayer);
        EXPECT_EQ(kind.neverFixed, want.neverFixed);
    }
}

// How the board counts what a goal of the kind can still get, how the goal reads colours, and the
// kinds that a cage, a fruit exit, a weak side match, a swap, the spawners' test for what hits
// never remove and the goals' refresh single out. Every kind not listed: the refill's drops and
// the board's units, colours ignored, none of the rest.
struct GoalAnswers {
    E element;
    KindGoalCount count;
    KindGoalColour colour;
    bool cagesPiece, exitsBoard, weakSideMatch;
    bool neverSwapped = false, unEliminateCell = false, recountedGoal = false;
};

using Count = KindGoalCount;
using Colour = KindGoalColour;

constexpr GoalAnswers kGoalAnswers[] = {
    {E::Box, Count::Records, Colour::HasOneOrNot, N, N, N},
    {E::JuiceBox, Count::Records, Colour::Ignored, N, N, N},
    {E::ColorMachine, Count::Records, Colour::Ignored, N, N, N},
    {E::IceBox, Count::Records, Colour::Ignored, N, N, N},
    {E::Foam, Count::RecordsAndBoard, Colour::Ignored, N, N, N, N, N, Y},
    {E::HardMachine, Count::Records, Colour::Ignored, N, N, N},
    {E::Machine, Count::Records, Colour::Ignored, N, N, N},
    {E::Fruit, Count::RecordsAndBoard, Colour::Ignored, N, Y, N},
    {E::FourFlower, Count::Records, Colour::Ignored, N, N, N},
    {E::IceCage, Count::DropsAndBoard, Colour::Ignored, Y, N, N, Y, N, N},
    {E::GrowGrass, Count::DropsAndBoard, Colour::Ignored, N, N, N, N, Y, N},
    {E::GlassBox, Count::Records, Colour::Ignored, N, N, Y},
    {E::BandTape, Count::Records, Colour::Ignored, N, N, N},
    {E::ExplodeBox, Count::Records, Colour::Ignored, N, N, N},
    {E::CupsGroup, Count::Records, Colour::Ignored, N, N, N},
    {E::FruitBox, Count::Records, Colour::Ignored, N, N, N},
    {E::NeonBox, Count::Records, Colour::Ignored, N, N, N},
    {E::Chess, Count::DropsAndBoard, Colour::Ignored, N, Y, N},
    {E::HardPipe, Count::Records, Colour::Ignored, N, N, N},
    {E::BowlingBox, Count::Records, Colour::Ignored, N, N, N},
    {E::Pumpkin, Count::Records, Colour::Ignored, N, N, N},
    {E::GameAreaSeed, Count::Records, Colour::Ignored, N, N, N},
    {E::SoftSweets, Count::Records, Colour::Ignored, N, N, N},
    {E::MoleBox, Count::Records, Colour::Ignored, N, N, N},
};

TEST(ObstacleKindAnswers, GoalCountsColoursCagesExitsAndWeakSideMatchesByKind) {
    for (int n = 0; n <= GameElementsCount; ++n) {
        const auto element = static_cast<E>(n);
        SCOPED_TRACE(ToString(element));
        GoalAnswers want{element, Count::DropsAndBoard, Colour::Ignored, N, N, N};
        for (const GoalAnswers& listed : kGoalAnswers)
            if (listed.element == element) want = listed;
        const ObstacleKind& kind = ObstacleKinds::Of(element);
        EXPECT_EQ(kind.goalCount, want.count);
        EXPECT_EQ(kind.ownCount != nullptr, want.count != Count::DropsAndBoard);
        EXPECT_EQ(kind.goalColour, want.colour);
        EXPECT_EQ(kind.cagesPiece, want.cagesPiece);
        EXPECT_EQ(kind.exitsBoard, want.exitsBoard);
        EXPECT_EQ(kind.weakSideMatch, want.weakSideMatch);
        EXPECT_EQ(kind.neverSwapped, want.neverSwapped);
        EXPECT_EQ(kind.unEliminateCell, want.unEliminateCell);
        EXPECT_EQ(kind.recountedGoal, want.recountedGoal);
    }
}

class ObstacleKindCellAnswers : public testing::RunningLogicTest {};

// Each kind is laid on a cell of its own layer, and stands as the piece of another cell.
TEST_F(ObstacleKindCellAnswers, ASpecialIsMadeOnACellUnlessItsKindForbidsIt) {
    for (const Answers& a : kAnswers) {
        const int n = static_cast<int>(a.element);
        if (n < static_cast<int>(E::Block) || n > static_cast<int>(E::TreasureMap)) continue;
        SCOPED_TRACE(ToString(a.element));
        testing::InitFullBoard(*area);
        if (n >= static_cast<int>(E::Box)) {
            area->SetLayer(1, 1, a.element, 1, TBlockColor::None);
            ASSERT_TRUE(area->HasGridElement(1, 1, a.element));
            EXPECT_EQ(GameUitil::CanGenBomb(*area, 1, 1), a.gen != Gen::Cell);
            // Grow grass's set-up reach counts too.
            EXPECT_EQ(area->HasUnEliminateElement(1, 1), a.unEliminate != 0 || a.element == E::GrowGrass);
        }
        testing::PlacePiece(*area, {3, 3}, a.element);
        EXPECT_EQ(GameUitil::CanGenBomb(*area, 3, 3), a.gen != Gen::Piece);
        EXPECT_TRUE(GameUitil::CanGenBomb(*area, 5, 5)) << "an empty cell";
        for (int x = 0; x < GameArea::Width; ++x)
            for (int y = 0; y < GameArea::Height; ++y) area->MakeBlockFree(x, y);
    }
}

}  // namespace
}  // namespace tovanest
