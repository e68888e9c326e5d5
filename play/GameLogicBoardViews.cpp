// GameLogic's drawing side: where each cell is drawn, the per-cell holders of what is drawn, the
// board template they are drawn into and the refresh that keeps a cell's views in line with its
// layers.

#include <cstddef>
#include <exception>
#include <string>

#include "board/GameArea.h"
#include "board/GameBlock.h"
#include "play/GameLogic.h"
#include "board/GameRule.h"
#include "board/GridSprites.h"
#include "board/MatchConfig.h"
#include "board_view/BoardViewPool.h"
#include "board_view/LayerItem.h"
#include "framework/app/AppExtensions.h"
#include "framework/services/GameDebug.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "player/GlobalVars.h"

namespace tovanest {

// ---------------------------------------------------------------------------------------------
// Board coordinates

platform::Vector3 GameLogic::GetTransPos(int x, int y) const {
    // A cell off the board gives the zero vector, which a caller cannot tell from a real position
    // at the origin. The test also protects the array indexing below.
    if (!GameArea::CheckPosAvailable(x, y)) return {};
    const GridSprites& holder = m_gridImgs[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)];
    // A holder that never got an anchor is an ordinary case and returns quietly; only an anchor
    // that fails on use is logged.
    if (holder.trans.identity() == nullptr) return {};
    try {
        return holder.trans->transform().position();
    } catch (const std::exception& e) {
        // The holder's anchor is gone: the cell is drawn nowhere, so its position is neutral.
        GameDebug::LogError("GameArea", "x = " + std::to_string(x) + " y = " + std::to_string(y) + " " + e.what());
        return {};
    }
}

// Finds the centre of a footprint whose first cell is (x, y). The x mean is taken along its first
// row and the y mean down its first column, which is enough on a grid with straight rows and
// columns. Two columns at 100 and 200 give x = 150.
platform::Vector3 GameLogic::GetBigTransPos(int x, int y, int width, int height) const {
    auto node = [this](int cx, int cy) -> platform::SceneObject* {
        if (!GameArea::CheckPosAvailable(cx, cy)) return nullptr;
        return m_gridImgs[static_cast<std::size_t>(cx)][static_cast<std::size_t>(cy)].trans.get();
    };
    // Cells without an anchor are left out of the mean, so a partly drawn footprint keeps its centre.
    float sumX = 0.0f;
    int countX = 0;
    for (int i = 0; i < width; ++i) {
        if (platform::SceneObject* cell = node(x + i, y)) {
            sumX += cell->transform().position().x;
            ++countX;
        }
    }
    float sumY = 0.0f;
    int countY = 0;
    for (int j = 0; j < height; ++j) {
        if (platform::SceneObject* cell = node(x, y + j)) {
            sumY += cell->transform().position().y;
            ++countY;
        }
    }
    // Each axis has its own count, so one with no anchors falls back to 0 instead of dividing by
    // zero.
    return {countX > 0 ? sumX / static_cast<float>(countX) : 0.0f, countY > 0 ? sumY / static_cast<float>(countY) : 0.0f, 0.0f};
}

// Null means either a cell off the board or one whose anchor does not exist, so callers must test
// the result.
platform::SceneObject* GameLogic::GetBackTrans(int x, int y) const {
    if (!GameArea::CheckPosAvailable(x, y)) return nullptr;
    return m_gridImgs[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)].trans.get();
}

// ---------------------------------------------------------------------------------------------
// The board template

void GameLogic::LoadGameArea() {
    // Loads the board once. If the pool is not available yet, nothing is recorded and a later call
    // can try again.
    if (gameAreaPrefab || !BoardViewPool::Available()) return;
    platform::SceneObject* board = BoardViewPool::Create("GameArea", nullptr);
    if (board == nullptr) return;
    platform::Transform& t = board->transform();
    // The parent is set first, since the local position and scale reset below are relative to it.
    // Without a match root the board has no parent.
    t.setParent(GlobalVars::matchRoot ? &GlobalVars::matchRoot->transform() : nullptr, false);
    t.setLocalPosition({});
    t.setLocalScale({1.0f, 1.0f, 1.0f});
    // From here on a repeated call returns at the top, so a part not found during this run is not
    // looked up again.
    gameAreaPrefab = board;
    // A lookup may come back null. Parts are optional, and the drawing code tests the ones it
    // depends on, such as the floor and the empty zone.
    auto part = [&t](std::string_view name) { return AppExtensions::FindTransform(&t, name); };
    m_capsNode = part("CapsPool");
    m_gridNode = part("GridPanel");
    m_particleNode = part("Particle");
    m_gameZonePanel = part("GameZonePanel");
    m_runtimeZone = part("RuntimeZone");
    m_emptyZone = part("EmptyZone");
    if (platform::Transform* floor = part("Floor")) m_floor = &floor->gameObject();
    if (platform::Transform* anchor = part("EmptyFloor")) m_emptyFloor = &anchor->gameObject();
    if (m_capsNode) {
        if (platform::Transform* frame = AppExtensions::FindTransform(m_capsNode.get(), "SelectFrame")) m_selectFrame = frame;
    }
    if (m_gameZonePanel) {
        for (std::size_t k = 0; k < m_angle4DirInstances.size(); ++k) {
            // Names count from 1 and slots from 0: "Angle1" goes to slot 0, matching the `n - 1`
            // used when the frame is built.
            platform::Transform* angle = AppExtensions::FindTransform(m_gameZonePanel.get(), "Angle" + std::to_string(k + 1));
            if (angle != nullptr) m_angle4DirInstances[k] = &angle->gameObject();
        }
    }
    if (platform::Transform* camera = part("ClipCamera")) m_clipCamera = &camera->gameObject();
    if (platform::Transform* zone = part("ZoneClip")) m_zoneClip = zone->gameObject().getComponent<platform::SpriteRenderer>();
    if (platform::Transform* background = part("BackgroundClip")) {
        m_bgClip = background->gameObject().getComponent<platform::SpriteRenderer>();
    }
    SetBackground();
}

// ---------------------------------------------------------------------------------------------
// Cell views

void GameLogic::ProcessGridSprites(int x, int y) {
    if (x < 0 || y < 0 || x >= BlockCountX || y >= BlockCountY) return;
    // Cells without grid data are voids and get neither anchor nor tile.
    if (!m_emptyZone || !gameArea->HasGridDatas(x, y, false)) return;
    GameArea& area = *gameArea;
    GridSprites& holder = m_gridImgs[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)];
    const platform::Vector3 centre{GetXPos(static_cast<float>(x)), -GetYPos(static_cast<float>(y)), 0.0f};
    // The anchor is made once per holder and kept. It is inactive because it only marks a
    // position: `GetTransPos` and `GetBigTransPos` read its transform.
    if (!holder.trans && m_emptyFloor) {
        if (platform::SceneObject* anchor = BoardViewPool::Copy(*m_emptyFloor, m_emptyZone.get())) {
            anchor->setActive(false);
            anchor->transform().setLocalPosition(centre);
            holder.trans = anchor;
        }
    }
    if (!holder.gridImg && m_floor) {
        if (platform::SceneObject* tile = BoardViewPool::Copy(*m_floor, m_runtimeZone.get())) {
            tile->transform().setLocalScale(GameBlock::BLOCK_SCALE);
            holder.gridImg = tile->getComponent<platform::SpriteRenderer>();
            // Makes a checkerboard: (0, 0) gives "grid0", (1, 0) gives "grid1", and (1, 1) gives
            // (1 + 1) % 2, "grid0" again.
            if (holder.gridImg) AppExtensions::SetSprite(holder.gridImg.get(), "grid" + std::to_string((y + (x & 1)) % 2));
            tile->transform().setLocalPosition(centre);
        }
    }

    const auto& grids = area.GridDatas[x][y]->Grids;
    for (std::size_t i = 0; i < grids.size(); ++i) {
        const GameElements e = grids[i].element;
        // The view belongs to the position returned here, which may differ from (x, y). Refreshing
        // one cell can therefore update a view held by another cell's holder.
        const Position p = area.GetVaildPosition(x, y, e, false);
        if (!GameArea::CheckPosAvailable(p.x, p.y)) continue;
        GridSprites& owner = m_gridImgs[static_cast<std::size_t>(p.x)][static_cast<std::size_t>(p.y)];
        if (!GameRule::IsGridElement(e, area.ElementLayerIndex)) {
            // An element that is not a grid element has no view of its own, so whatever was drawn
            // at this index is removed.
            owner.ClearView(static_cast<int>(i));
            continue;
        }
        const int layer = area.GetElementLayerIndex(e);
        const int hp = area.GetGridElementHp(p.x, p.y, e, false);
        // Colour is read from the cell that owns the view, like the hit points above. This cell's
        // list is used only if the owner has none, and an index past the end gives no colour.
        const auto& anchorGrids = area.GridDatas[p.x][p.y] != nullptr ? area.GridDatas[p.x][p.y]->Grids : grids;
        const TBlockColor color = i < anchorGrids.size() ? anchorGrids[i].color : TBlockColor::None;
        LayerItem* view = owner.View(layer);
        // A view of the right type is reused and only refreshed. Another type cannot draw this
        // element, so it is cleared before the new one is created.
        if (view == nullptr || view->GetLayerType() != LayerItem::GetLayerType(e)) {
            owner.ClearView(layer);
            owner.SetView(layer, LayerItem::CreateLayer(e, p));
            view = owner.View(layer);
            if (view == nullptr) continue;  // an element with no view: logged by the factory
        }
        if (hp < 1) {
            // The view is hidden rather than cleared, so a later refresh with hit points left can
            // show it again.
            view->SetActive(false);
            continue;
        }
        view->SetActive(true);
        view->RefreshOrder(p.y);
        view->SetPosition(p.x, p.y);
        view->RefreshGraphics(e, color, hp);
    }
}

// Returns the animation's length, or 0 when there is no view to play it. As in
// `ProcessGridSprites`, the view is looked up at the element's valid position, so `x` and `y` need
// not be the cell that holds it.
float GameLogic::PlayLayerAnimation(int x, int y, GameElements element, const std::string& name) {
    if (!GameArea::CheckPosAvailable(x, y)) return 0.0f;
    const Position anchor = gameArea->GetVaildPosition(x, y, element, false);
    if (!GameArea::CheckPosAvailable(anchor.x, anchor.y)) return 0.0f;
    LayerItem* view = m_gridImgs[static_cast<std::size_t>(anchor.x)][static_cast<std::size_t>(anchor.y)].View(
        gameArea->GetElementLayerIndex(element));
    return view != nullptr ? view->PlayAnimation(name, nullptr) : 0.0f;
}

float GameLogic::PlayCellAnimation(int x, int y, const std::string& name) {
    if (!GameArea::CheckPosAvailable(x, y)) return 0.0f;
    const GridSprites& holder = m_gridImgs[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)];
    // Goes from the highest layer down and stops at the first view that reports a positive length.
    // The size is cast to a signed type so that the loop can end below 0.
    for (int layer = static_cast<int>(holder.layers.size()) - 1; layer >= 0; --layer) {
        if (LayerItem* view = holder.View(layer)) {
            if (const float length = view->PlayAnimation(name, nullptr); length > 0.0f) return length;
        }
    }
    return 0.0f;
}

// Does nothing until `LoadGameArea` has produced a board. It can be called again at any point in a
// level: markers are rebuilt and cell views brought up to date.
void GameLogic::DrawGridImg() {
    if (!gameAreaPrefab) return;
    RefreshPortal();
    RefreshFruitExit();
    for (int x = 0; x < BlockCountX; ++x) {
        for (int y = 0; y < BlockCountY; ++y) ProcessGridSprites(x, y);
    }
    // The frame and the zone snapshot belong to the level's shape: drawn once per level, kept
    // when the same board is drawn again.
    if (!m_gridAngles.empty()) return;
    // The corner pieces made here also serve as the "already drawn" mark tested above.
    ProcessAngles4Dir();
    PrepareZoneClip();
}

// Releasing the corner pieces empties their list, so the next `DrawGridImg` builds the frame and
// the zone snapshot afresh.
void GameLogic::ReleaseAll() {
    ResetDrawnCells();
    ReleaseAngles();
    for (auto& column : m_gridImgs) {
        for (GridSprites& holder : column) holder.Destory();
    }
    ReleaseZoneClip();
    UnbindTouchGestures();
}

}  // namespace tovanest
