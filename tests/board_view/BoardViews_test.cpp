// The cell views of a running level: an anchor and a floor tile for every cell the level defines,
// obstacle views kept across refreshes, and everything handed back when the level's board ends.

#include <gtest/gtest.h>

#include <cstddef>
#include <set>
#include <string>
#include <vector>

#include "board/GameArea.h"
#include "board/GameBlock.h"
#include "board/GameElements.h"
#include "play/GameLogic.h"
#include "board/GameRule.h"
#include "board/GridSprites.h"
#include "board_view/LayerItem.h"
#include "board/stage/StageData.h"
#include "platform/device/Log.h"
#include "platform/render/SortingGroup.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "tests/board/BoardPicture.h"
#include "tests/board_view/BoardViewWorld.h"

namespace tovanest {
namespace {

using platform::Log;
using platform::LogLevel;
using testing::LevelBuilder;

// Every index into `Grids`, `layers` and `View` below uses this one value, so the level, the
// records and the checks mean the same layer even if the game rules move the ice.
const int kIceLayer = GameRule::GetElementLayer(GameElements::Ice);

// Five full rows and a shorter sixth; ice with two hits under the piece on (2, 3).
LevelBuilder IceLevel() {
    // Rect corners are inclusive: 9 columns by 5 rows give 45 cells, and columns 1 to 7 of row 5
    // give 7 more. The retry test counts on these 52 cells, so a change of shape must change that
    // number too.
    return LevelBuilder().Full().Stage(7).Steps(20).Colors(4).Seed(1234).Goal(1, 1, 20).Rect(0, 0, 8, 4).Rect(1, 5, 7, 5).Layer(
        2, 3, kIceLayer, static_cast<int>(GameElements::Ice), 0, 2);
}

// A missing renderer or sprite gives an empty name, so a comparison fails with a readable message
// instead of crashing the test.
std::string SpriteName(const platform::SpriteRenderer* renderer) {
    if (renderer == nullptr || !renderer->sprite()) return "";
    return renderer->sprite()->name();
}

// The tests start a level, change its records through `Area()`, ask `logic` for a refresh and then
// read the outcome from the cell holders. A changed record alone moves nothing on screen; the
// refresh has to follow.
class BoardViewsTest : public testing::BoardViewWorld {
protected:
    // The cells with an anchor ('A'), in the board picture notation ('#' none).
    std::string Anchors(int rows) {
        // Rows form the outer loop, so the text comes out with row 0 on top and can be compared
        // with a picture line by line. The Ref itself is tested, so a destroyed anchor counts as
        // none.
        std::string out;
        for (int y = 0; y < rows; ++y) {
            for (int x = 0; x < GameArea::Width; ++x) {
                if (x > 0) out += ' ';
                out += Holder(x, y).trans ? 'A' : '#';
            }
            out += '\n';
        }
        return out;
    }
    // Gives null while the layer has no view. Ask again after a refresh that may change the kind
    // of obstacle, because the view can be replaced by another one.
    LayerItem* IceView() { return Holder(2, 3).View(kIceLayer); }
};

TEST_F(BoardViewsTest, EveryDefinedCellGetsAnAnchorAndAFloorTileOnItsCentre) {
    Start(IceLevel());
    // Seven rows are asked for although the level fills only six, so the last row proves that
    // undefined cells get no anchor.
    EXPECT_EQ(Anchors(7), testing::Rows({/*    0 1 2 3 4 5 6 7 8 */
                                         /*0*/ "A A A A A A A A A",
                                         /*1*/ "A A A A A A A A A",
                                         /*2*/ "A A A A A A A A A",
                                         /*3*/ "A A A A A A A A A",
                                         /*4*/ "A A A A A A A A A",
                                         /*5*/ "# A A A A A A A #",
                                         /*6*/ "# # # # # # # # #"}));
    struct Tile {
        int x, y;
        const char* sprite;
    };
    // The two sprites form a checkerboard by the parity of x + y: (3, 4) gives 7, odd, so grid1;
    // (7, 5) gives 12, even, so grid0.
    for (const Tile& t : {Tile{3, 4, "grid1"}, Tile{4, 4, "grid0"}, Tile{0, 0, "grid0"}, Tile{1, 0, "grid1"}, Tile{7, 5, "grid0"}}) {
        SCOPED_TRACE(std::to_string(t.x) + "," + std::to_string(t.y));
        const GridSprites& holder = Holder(t.x, t.y);
        ASSERT_TRUE(holder.gridImg);
        EXPECT_EQ(SpriteName(holder.gridImg.get()), t.sprite);
        // Rows count downwards while y grows upwards in the scene, hence the minus sign on y only.
        const platform::Vector3 centre{GameLogic::GetXPos(static_cast<float>(t.x)), -GameLogic::GetYPos(static_cast<float>(t.y)), 0.0f};
        EXPECT_EQ(holder.gridImg->gameObject().transform().localPosition(), centre);
        EXPECT_EQ(holder.gridImg->gameObject().transform().localScale(), GameBlock::BLOCK_SCALE);
        EXPECT_EQ(holder.trans->transform().localPosition(), centre);
        EXPECT_FALSE(holder.trans->activeSelf()) << "an anchor only marks the place";
        // The board stands 100 units below the match root.
        const platform::Vector3 world = logic->GetTransPos(t.x, t.y);
        EXPECT_FLOAT_EQ(world.x, centre.x);
        EXPECT_FLOAT_EQ(world.y, centre.y - 100.0f);
        EXPECT_EQ(logic->GetBackTrans(t.x, t.y), holder.trans.get());
    }
    // A block of one cell has its centre on the cell itself.
    EXPECT_EQ(logic->GetBigTransPos(3, 3, 1, 1), (platform::Vector3{logic->GetTransPos(3, 3).x, logic->GetTransPos(3, 3).y, 0.0f}));
    // Two by two cells from (3, 3) centre halfway between columns 3 and 4 and halfway between rows
    // 3 and 4.
    const platform::Vector3 square = logic->GetBigTransPos(3, 3, 2, 2);
    EXPECT_FLOAT_EQ(square.x, (logic->GetTransPos(3, 3).x + logic->GetTransPos(4, 3).x) / 2.0f);
    EXPECT_FLOAT_EQ(square.y, (logic->GetTransPos(3, 3).y + logic->GetTransPos(3, 4).y) / 2.0f);

    // The first two are holes within the board's range, one beside the short sixth row and one in
    // the empty row below it; the other two lie off its left and right edges. Both sorts must
    // answer with the zero vector.
    for (const Position p : {Position(0, 5), Position(4, 6), Position(-1, 2), Position(9, 0)}) {
        EXPECT_EQ(logic->GetTransPos(p.x, p.y), platform::Vector3{}) << p.x << "," << p.y;
    }
    EXPECT_FALSE(Log::contains(LogLevel::Error, "x = ")) << "a cell without an anchor is no failure";
}

TEST_F(BoardViewsTest, AVanishedAnchorGivesTheZeroPositionAndIsLogged) {
    Start(IceLevel());
    // The object goes but the level still defines the cell. That is what separates this case from
    // a hole, which answers with the same zero vector but logs nothing.
    platform::Scene::destroy(*Holder(3, 4).trans);
    EXPECT_EQ(logic->GetTransPos(3, 4), platform::Vector3{});
    EXPECT_TRUE(Log::contains(LogLevel::Error, "x = 3 y = 4"));
}

TEST_F(BoardViewsTest, AnObstacleIsDrawnOnItsLayerAndASecondRefreshKeepsEveryObject) {
    Start(IceLevel());
    LayerItem* ice = IceView();
    ASSERT_NE(ice, nullptr);
    EXPECT_EQ(ice->GetLayerType(), UseLayerType::Default);
    ASSERT_TRUE(ice->item);
    const auto* sprite = ice->item->getComponent<platform::SpriteRenderer>();
    // The number in the sprite name follows the hit points left: the level gives this ice two, and
    // the hit further down leaves icecube1.
    EXPECT_EQ(SpriteName(sprite), "icecube2");
    EXPECT_EQ(sprite->sortingOrder(), GameLogic::GetLayerDepth(kIceLayer));
    EXPECT_TRUE(ice->item->activeSelf());
    EXPECT_EQ(ice->item->transform().localPosition(), Holder(2, 3).trans->transform().localPosition());
    EXPECT_EQ(ice->item->transform().localScale(), GameBlock::BLOCK_SCALE);
    EXPECT_EQ(&ice->item->transform().parent()->gameObject(), &logic->m_gridNode->gameObject());
    // The view, the holder's layer slot and `GetLayerView` must all lead to the same object, or
    // one caller would change something another does not see.
    EXPECT_EQ(Holder(2, 3).layers[static_cast<std::size_t>(kIceLayer)].item.get(), ice->item.get());
    EXPECT_EQ(logic->GetLayerView(2, 3, GameElements::Ice), ice->item.get());

    // These raw pointers serve to compare identity: a refresh that destroyed and remade the
    // objects would look the same on screen but fail here.
    platform::SceneObject* anchor = Holder(2, 3).trans.get();
    const platform::SpriteRenderer* tile = Holder(2, 3).gridImg.get();
    const std::size_t anchors = logic->m_emptyZone->gameObject().childCount();
    logic->ProcessGridSprites(2, 3);
    logic->DrawGridImg();
    EXPECT_EQ(IceView(), ice);
    EXPECT_EQ(Holder(2, 3).trans.get(), anchor);
    EXPECT_EQ(Holder(2, 3).gridImg.get(), tile);
    EXPECT_EQ(logic->m_emptyZone->gameObject().childCount(), anchors) << "no anchor made twice";

    // A hit: the view shows the ice that is left.
    Area().GridDatas[2][3]->Grids[static_cast<std::size_t>(kIceLayer)].hp = 1;
    logic->ProcessGridSprites(2, 3);
    // The renderer fetched before the hit is read again afterwards, so the sprite must be swapped
    // in place and not by making a new view.
    EXPECT_EQ(IceView(), ice);
    EXPECT_EQ(SpriteName(sprite), "icecube1");
}

TEST_F(BoardViewsTest, SpentIceIsHiddenAndAnotherKindOnItsLayerReplacesIt) {
    Start(IceLevel());
    LayerItem* ice = IceView();
    ASSERT_NE(ice, nullptr);
    // A Ref turns false once its object is destroyed, so it can still be asked after the
    // replacement, when a plain pointer could not.
    const platform::Ref<platform::SceneObject> iceObject = ice->item;
    auto& slot = Area().GridDatas[2][3]->Grids[static_cast<std::size_t>(kIceLayer)];

    // The slot still names ice, so the kind of the view still fits and hiding it is enough.
    slot.hp = 0;
    logic->ProcessGridSprites(2, 3);
    EXPECT_EQ(IceView(), ice) << "hidden, not destroyed";
    EXPECT_FALSE(iceObject->activeSelf());

    // A cage on the same layer needs a view of its own kind, drawn from its own template.
    Area().ElementLayerIndex[static_cast<std::size_t>(GameElements::Cage)] = kIceLayer;
    slot.element = GameElements::Cage;
    slot.hp = 1;
    logic->ProcessGridSprites(2, 3);
    ASSERT_NE(IceView(), nullptr);
    EXPECT_EQ(IceView()->GetLayerType(), UseLayerType::Cage);
    EXPECT_FALSE(iceObject) << "the ice view is destroyed";
    ASSERT_TRUE(IceView()->item) << "the cage's template is in the content";
    // A find result of 0 means the name starts with the template's name; whatever follows it does
    // not matter.
    EXPECT_EQ(IceView()->item->name().find("ChainPrefab"), 0u);
    EXPECT_FALSE(Log::contains(LogLevel::Error, " res ChainPrefab not exist!"));

    // The layer empties: its slot is cleared.
    slot.element = GameElements::None;
    logic->ProcessGridSprites(2, 3);
    EXPECT_EQ(IceView(), nullptr);
    EXPECT_FALSE(Holder(2, 3).layers[static_cast<std::size_t>(kIceLayer)].item);
}

TEST_F(BoardViewsTest, EveryCellOfATwoByTwoObstacleRefreshesTheOneViewAtItsAnchor) {
    Start(IceLevel());
    const int layer = Area().GetElementLayerIndex(GameElements::HardMachine);
    // Stops the test here if the layer is not a usable one, before it serves as an index.
    ASSERT_GT(layer, 0);
    StageData::HardMachine machine;
    machine.point = Position(5, 1);
    machine.hp = 3;
    Area().HardMachines.hardMachines.push_back(machine);
    // `InitBlock` runs on the element in the list, not on the local `machine`, since the list
    // holds a copy and that copy is the level's record.
    Area().HardMachines.hardMachines.back().InitBlock(Area());

    // The first refresh goes to the far corner of the square that covers (5, 1) to (6, 2), before
    // the anchor cell was ever drawn. The view must still be made at the anchor, whichever covered
    // cell is refreshed first.
    logic->ProcessGridSprites(6, 2);
    LayerItem* view = Holder(5, 1).View(layer);
    ASSERT_NE(view, nullptr) << "kept at the anchor";
    EXPECT_EQ(view->GetLayerType(), UseLayerType::HardMachine);
    EXPECT_EQ(view->CellPosition(), Position(5, 1));
    for (const Position p : {Position(5, 1), Position(6, 1), Position(5, 2), Position(6, 2)}) {
        logic->ProcessGridSprites(p.x, p.y);
        EXPECT_EQ(Holder(5, 1).View(layer), view) << p.x << "," << p.y;
        if (!(p == Position(5, 1))) {
            EXPECT_EQ(Holder(p.x, p.y).View(layer), nullptr) << "no view of its own at " << p.x << "," << p.y;
        }
    }
}

TEST_F(BoardViewsTest, CellsOffTheBoardAndHolesAreLeftAlone) {
    Start(IceLevel());
    // Emptied after the start, so that only errors from the refreshes below count.
    Log::clear();
    for (const Position p : {Position(0, 5), Position(8, 5), Position(-1, 3), Position(9, 0), Position(3, 11)}) {
        logic->ProcessGridSprites(p.x, p.y);
        // `Holder` indexes its arrays without a range check, so positions off the board must be
        // kept away from it; for those the test is that the refresh does no harm.
        if (GameArea::CheckPosAvailable(p.x, p.y)) {
            EXPECT_FALSE(Holder(p.x, p.y).trans) << p.x << "," << p.y;
        }
    }
    EXPECT_FALSE(Log::contains(LogLevel::Error, ""));
}

TEST_F(BoardViewsTest, TheEndOfTheBoardHandsItsViewsBackAndARetryReusesThem) {
    Start(IceLevel());
    // A set drops duplicates, so a size of 52 also proves that no two pieces share a view.
    std::set<const platform::SceneObject*> pieceViews;
    for (int x = 0; x < GameArea::Width; ++x) {
        for (int y = 0; y < GameArea::Height; ++y) {
            if (const GameBlock* piece = Area().m_blocks[x][y]) {
                ASSERT_NE(piece->View(), nullptr) << x << "," << y;
                pieceViews.insert(piece->View());
            }
        }
    }
    ASSERT_EQ(pieceViews.size(), 52u) << "a view of its own for every piece";
    // Anchors and obstacle views are destroyed at the end of the board, unlike piece views, which
    // return to the pool. Refs show the difference.
    const platform::Ref<platform::SceneObject> anchor = Holder(2, 3).trans;
    const platform::Ref<platform::SceneObject> ice = IceView()->item;

    logic->ClearGame();
    // Reading through these plain pointers after `ClearGame` relies on the pool keeping the
    // objects alive; if piece views were destroyed instead, they would dangle.
    for (const platform::SceneObject* view : pieceViews) {
        EXPECT_FALSE(view->activeSelf());
        EXPECT_TRUE(Pool().IsCacheObject(*view)) << "back in the pool, not destroyed";
    }
    EXPECT_FALSE(anchor);
    EXPECT_FALSE(ice);
    for (int x = 0; x < GameArea::Width; ++x) {
        for (int y = 0; y < GameArea::Height; ++y) {
            EXPECT_FALSE(Holder(x, y).trans);
            EXPECT_FALSE(Holder(x, y).gridImg);
            EXPECT_EQ(Holder(x, y).View(kIceLayer), nullptr);
        }
    }
    EXPECT_FALSE(logic->gameAreaPrefab->activeSelf());

    ASSERT_TRUE(logic->Init(-1));
    EXPECT_TRUE(logic->gameAreaPrefab->activeSelf());
    int reused = 0;
    for (int x = 0; x < GameArea::Width; ++x) {
        for (int y = 0; y < GameArea::Height; ++y) {
            // Holes have no piece and are skipped. Each piece whose view was already seen before
            // the clear adds one, so a single newly made view would leave the count below 52.
            if (const GameBlock* piece = Area().m_blocks[x][y]) reused += pieceViews.count(piece->View()) > 0 ? 1 : 0;
        }
    }
    EXPECT_EQ(reused, 52) << "the retry draws its pieces with the pooled views";
    EXPECT_NE(IceView(), nullptr);
}

// A cell that grew cream is redrawn in the next drawn frame, once.
TEST_F(BoardViewsTest, ACellThatGrewIsRedrawnInTheNextFrameOnly) {
    Start(IceLevel());
    auto& slot = Area().GridDatas[2][3]->Grids[static_cast<std::size_t>(kIceLayer)];
    // The record changes without a request, so the drawn frame must leave the stale view on
    // screen.
    slot.hp = 0;
    logic->DrawGraphics();
    ASSERT_NE(IceView(), nullptr);
    EXPECT_TRUE(IceView()->item->activeSelf()) << "nothing asked for a redraw";

    // The position works as a one-time request: `DrawGraphics` redraws that cell and resets the
    // field to `UnAvailablePos`.
    Area().m_creamGrowPos = {2, 3};
    logic->DrawGraphics();
    EXPECT_FALSE(IceView()->item->activeSelf()) << "redrawn from its layers";
    EXPECT_EQ(Area().m_creamGrowPos, Position::UnAvailablePos);

    // With two hit points a redraw would show the ice again, so a view that stays hidden proves
    // the request was used up.
    slot.hp = 2;
    logic->DrawGraphics();
    EXPECT_FALSE(IceView()->item->activeSelf()) << "only once";
}

}  // namespace
}  // namespace tovanest
