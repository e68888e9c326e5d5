// The factory's view classes for the obstacles drawn over several cells or from a record.

#include <gtest/gtest.h>

#include <memory>

#include "board/GameElements.h"
#include "board/UseLayerType.h"
#include "board_view/LayerItem.h"
#include "board_view/LayerItemBandTape.h"
#include "board_view/LayerItemColorMachine.h"
#include "board_view/LayerItemCupsGroup.h"
#include "board_view/LayerItemCurtain.h"
#include "board_view/LayerItemFourFlower.h"
#include "board_view/LayerItemGlassBox.h"
#include "board_view/LayerItemGrowGrass.h"
#include "board_view/LayerItemHardMachine.h"
#include "board_view/LayerItemHardPipe.h"
#include "board_view/LayerItemIceBox.h"
#include "board_view/LayerItemLink.h"
#include "board_view/LayerItemMachine.h"
#include "board_view/LayerItemNeonBox.h"

namespace tovanest {
namespace {

using E = GameElements;
using T = UseLayerType;

// Creates a view through the factory for each listed element and checks its concrete class, its
// layer type and its behaviour with no board running. The class check is a dynamic_cast on a
// pointer, which yields null on a mismatch instead of throwing. Each instantiation has the same
// signature, so the table can hold it as a plain function pointer and one loop serves all the
// classes.
template <class View>
bool Is(const LayerItem& view) {
    return dynamic_cast<const View*>(&view) != nullptr;
}

TEST(ObstacleViewFactory, EachKindGetsItsOwnViewClassAnsweringItsLayerType) {
    struct Case {
        int element;  // as the level files number them
        E named;
        int type;
        bool (*is)(const LayerItem&);
    };
    const Case cases[] = {
        {43, E::NeonBox, 21, Is<LayerItemNeonBox>},       {31, E::Link, 1, Is<LayerItemLink>},
        {18, E::Machine, 2, Is<LayerItemMachine>},        {22, E::FourFlower, 5, Is<LayerItemFourFlower>},
        {24, E::Curtain, 6, Is<LayerItemCurtain>},        {27, E::GrowGrass, 9, Is<LayerItemGrowGrass>},
        {28, E::GlassBox, 10, Is<LayerItemGlassBox>},     {14, E::ColorMachine, 11, Is<LayerItemColorMachine>},
        {17, E::HardMachine, 12, Is<LayerItemHardMachine>}, {15, E::IceBox, 13, Is<LayerItemIceBox>},
        {34, E::BandTape, 14, Is<LayerItemBandTape>},     {39, E::CupsGroup, 18, Is<LayerItemCupsGroup>},
        {45, E::HardPipe, 22, Is<LayerItemHardPipe>},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.element);
        const auto element = static_cast<E>(c.element);
        // Ties the number to the enumerator, so 43 must be NeonBox. Renumbering the enum stops the
        // test here, before the factory is asked about the wrong element; later rows are then not
        // run either.
        ASSERT_EQ(element, c.named);
        EXPECT_EQ(static_cast<int>(LayerItem::GetLayerType(element)), c.type);
        // Without a running board the view has nothing to draw with, and every call is safe.
        const std::unique_ptr<LayerItem> view = LayerItem::CreateLayer(element, Position(2, 3));
        ASSERT_NE(view, nullptr);
        EXPECT_TRUE(c.is(*view));
        EXPECT_EQ(static_cast<int>(view->GetLayerType()), c.type);
        EXPECT_EQ(view->item.get(), nullptr);
        // These calls run while item is null, so the point is that each returns without needing a
        // drawn object.
        view->SetActive(true);
        view->RefreshOrder(3);
        view->SetPosition(2, 3);
        view->RefreshGraphics(element, TBlockColor::Color1, 1);
        // A null callback must be accepted too, and the length is 0 as there is no clip to play.
        EXPECT_FLOAT_EQ(view->PlayAnimation("2", nullptr), 0.0f);
        EXPECT_EQ(view->CellPosition(), Position(2, 3));
        // The unique_ptr still owns the view and deletes it at the end of the pass, so
        // DestroyLayer must not free the view object itself.
        view->DestroyLayer();
    }
}

}  // namespace
}  // namespace tovanest
