// The obstacle view factory: which view kind each element gets, and the one-sprite view for the
// rest.

#include "board_view/LayerItem.h"

#include <gtest/gtest.h>

#include <memory>

#include "board/GameElements.h"
#include "board/UseLayerType.h"
#include "board_view/LayerItemDefault.h"

namespace tovanest {
namespace {

using E = GameElements;
using T = UseLayerType;

TEST(LayerItemFactory, EachObstacleGetsItsViewKindAndEverythingElseTheOneSpriteView) {
    struct Case {
        E element;
        T type;
    };
    const Case cases[] = {
        {E::JuiceBox, T::JuiceBox}, {E::Hat, T::Hat},         {E::Foam, T::Foam},       {E::Curtain, T::Curtain},
        {E::Susliks, T::Susliks},   {E::Link, T::Link},       {E::Cage, T::Cage},       {E::DogFood, T::DogFood},
        {E::HardTiles, T::HardTiles}, {E::GameAreaSeed, T::GameAreaSeed}, {E::MoleBox, T::MoleBox},
        // No kind of their own: one sprite.
        {E::Ice, T::Default},       {E::Box, T::Default},     {E::HardIce, T::Default},
        {E::BowTieBox, T::Default}, {E::Block, T::Default},   {E::None, T::Default},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.element));
        EXPECT_EQ(LayerItem::GetLayerType(c.element), c.type);
        const std::unique_ptr<LayerItem> view = LayerItem::CreateLayer(c.element, Position(3, 4));
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->GetLayerType(), c.type);
        EXPECT_EQ(view->Element(), c.element);
        EXPECT_EQ(view->CellPosition(), Position(3, 4));
        EXPECT_EQ(dynamic_cast<LayerItemDefault*>(view.get()) != nullptr, c.type == T::Default);
        EXPECT_EQ(view->item.get(), nullptr) << "no running board: nothing drawn";
    }
}

// A refresh keeps a view only while the kind it answers is the kind its element asks for.
TEST(LayerItemFactory, EveryViewAnswersTheKindItsElementAsksFor) {
    for (int e = 0; e < GameElementsCount; ++e) {
        const auto element = static_cast<GameElements>(e);
        EXPECT_EQ(LayerItem::CreateLayer(element, Position(0, 0))->GetLayerType(), LayerItem::GetLayerType(element)) << e;
    }
}

TEST(LayerItemFactory, TheBaseClipsPlayNothingAndNeverFinish) {
    const std::unique_ptr<LayerItem> view = LayerItem::CreateLayer(E::Ice, Position(1, 1));
    bool finished = false;
    EXPECT_FLOAT_EQ(view->PlayAnimation("Any", [&] { finished = true; }), 0.0f);
    EXPECT_FLOAT_EQ(view->PlayAnimation(0.5f, "Any"), 0.0f);
    EXPECT_FALSE(view->IsAnimaPlaying());
    EXPECT_FALSE(finished);
}

}  // namespace
}  // namespace tovanest
