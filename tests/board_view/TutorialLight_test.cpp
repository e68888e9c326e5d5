// A tutorial step lifts board cells above its dimming overlay: the cell's piece and obstacle views
// take the lifted order of their row and layer while the step lasts, and their own orders after.

#include <gtest/gtest.h>

#include <cstddef>

#include "board/GameArea.h"
#include "board/GameBlock.h"
#include "board/GameElements.h"
#include "play/GameLogic.h"
#include "board/GameRule.h"
#include "board/GridSprites.h"
#include "board_view/LayerItem.h"
#include "platform/render/SortingGroup.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/SceneObject.h"
#include "tests/board_view/BoardViewWorld.h"

namespace tovanest {
namespace {

using E = GameElements;
using testing::LevelBuilder;

const int kIceLayer = GameRule::GetElementLayer(E::Ice);
const int kFoamLayer = GameRule::GetElementLayer(E::Foam);

// Ice with two hits under the piece on (2, 3).
LevelBuilder IceLevel() {
    return LevelBuilder().Full().Stage(7).Steps(20).Colors(4).Seed(1234).Goal(1, 1, 20).Rect(0, 0, 8, 8).Layer(
        2, 3, kIceLayer, static_cast<int>(E::Ice), 0, 2);
}

int Order(const LayerItem* view) {
    const platform::SceneObject* object = view != nullptr ? view->item.get() : nullptr;
    if (object == nullptr) return -1;
    if (const auto* sprite = object->getComponent<platform::SpriteRenderer>()) return sprite->sortingOrder();
    const auto* group = object->getComponent<platform::SortingGroup>();
    return group != nullptr ? group->sortingOrder() : -1;
}

class TutorialLightTest : public testing::BoardViewWorld {
protected:
    TutorialLightTest() { Start(IceLevel()); }
    GameBlock* Piece(int x, int y) { return Area().GetBlock(Position(x, y)); }
    LayerItem* View(int x, int y, int layer) { return Holder(x, y).View(layer); }
};

TEST_F(TutorialLightTest, ALiftedCellRisesAboveTheOverlayAndComesBackWhenTheStepEnds) {
    // The level keeps its pieces on layer 1: row 3 lifts them to 3 * 100 + 11 + 1000.
    Area().ElementLayerIndex[static_cast<std::size_t>(E::Block)] = 1;
    GameBlock* piece = Piece(2, 3);
    ASSERT_NE(piece, nullptr);
    piece->RefreshOrder(3, 0);
    LayerItem* ice = View(2, 3, kIceLayer);
    ASSERT_NE(ice, nullptr);
    const int iceOrder = Order(ice);
    EXPECT_EQ(iceOrder, GameLogic::LayerDepths[static_cast<std::size_t>(kIceLayer)]);

    const int neighbour = Piece(3, 3)->SortOrder();
    EXPECT_EQ(logic->ShowFtueLight(2, 3), piece->View()) << "the tutorial points at the piece";
    EXPECT_EQ(piece->SortOrder(), 1311);
    EXPECT_EQ(Order(ice), 300 + iceOrder + GameLogic::FTUE_DEPTH);
    EXPECT_EQ(Order(View(3, 3, kIceLayer)), -1) << "nothing else is lifted";
    EXPECT_EQ(Piece(3, 3)->SortOrder(), neighbour);

    logic->HideHightLight(2, 3);
    EXPECT_EQ(piece->SortOrder(), 11);
    EXPECT_EQ(Order(ice), iceOrder);
    EXPECT_TRUE(logic->m_ftueLights.empty());
}

TEST_F(TutorialLightTest, ACellWithoutAPieceStandsForItsHighestObstacle) {
    GameBlock* piece = Piece(2, 3);
    Area().m_blocks[2][3] = nullptr;  // the piece is away: the obstacles answer
    LayerItem* ice = View(2, 3, kIceLayer);
    ASSERT_NE(ice, nullptr);
    EXPECT_EQ(logic->GetFtueObj(2, 3), ice->item.get());
    EXPECT_EQ(logic->ShowFtueLight(2, 3), ice->item.get());
    logic->HideHightLight(2, 3);

    // Foam on a higher layer than the ice: the foam stands for the cell.
    ASSERT_GT(kFoamLayer, kIceLayer);
    auto& slot = Area().GridDatas[2][3]->Grids[static_cast<std::size_t>(kFoamLayer)];
    slot = {E::Foam, TBlockColor::None, 1};
    logic->ProcessGridSprites(2, 3);
    LayerItem* foam = View(2, 3, kFoamLayer);
    ASSERT_NE(foam, nullptr);
    EXPECT_EQ(logic->GetFtueObj(2, 3), foam->item.get());
    EXPECT_EQ(Order(ice), GameLogic::LayerDepths[static_cast<std::size_t>(kIceLayer)]) << "looking lifts nothing";
    Area().m_blocks[2][3] = piece;
}

}  // namespace
}  // namespace tovanest
