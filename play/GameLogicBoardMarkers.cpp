// The portal and fruit-exit markers drawn on the board at level start.

#include <string_view>

#include "board/GameArea.h"
#include "board/GameBlock.h"
#include "play/GameLogic.h"
#include "board_view/BoardOpening.h"
#include "board_view/BoardViewPool.h"
#include "platform/render/SortingGroup.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"

namespace tovanest {

namespace {

// The marker rotation (degrees about the axis facing the viewer) of an exit marker; an entrance
// marker is turned the other way round. Only designer drop path levels turn their markers.
float ExitRotation(const BoardOpening& o) {
    // No opening leaves the marker unturned. Callers that turn the result round must test for this
    // case themselves, because `Opposite(0)` is 180, not 0.
    if (o.kind == BoardOpening::Kind::None) return 0.0f;
    const bool fromVoid = o.kind == BoardOpening::Kind::Void;
    // A vertical neighbour. A void below (`dy` 1) gives 180 and a void above gives 0; an opening
    // of another kind gives the reverse, 0 below and 180 above.
    if (o.dx == 0) {
        const bool below = o.dy > 0;
        return fromVoid == below ? 180.0f : 0.0f;
    }
    const bool right = o.dx > 0;
    // The same rule sideways: a void on the right gives -90 and on the left 90, while another kind
    // of opening on the right gives 90.
    return fromVoid == right ? -90.0f : 90.0f;
}

// Negation alone turns 90 into -90 but would leave 0 and 180 facing the same way, so those two are
// swapped explicitly.
float Opposite(float rotation) { return rotation == 0.0f ? 180.0f : rotation == 180.0f ? 0.0f : -rotation; }

// Returns null when the pool yields no object, so callers test the result before filing it. The
// sorting order is applied only if the marker carries a sorting group.
platform::SceneObject* NewMarker(std::string_view name, platform::Transform* parent, const Position& cell, int order,
                                 float rotation) {
    platform::SceneObject* marker = BoardViewPool::Create(name, parent);
    if (marker == nullptr) return nullptr;
    platform::Transform& t = marker->transform();
    t.setLocalScale(GameBlock::BLOCK_SCALE);
    t.setLocalPosition({GameLogic::GetXPos(cell), -GameLogic::GetYPos(cell), 0.0f});
    t.setLocalEulerAngles({0.0f, 0.0f, rotation});
    if (platform::SortingGroup* sort = marker->getComponent<platform::SortingGroup>()) sort->setSortingOrder(order);
    return marker;
}

void Hide(platform::SceneObject& marker, std::string_view child) {
    if (platform::Transform* node = marker.transform().find(child)) node->gameObject().setActive(false);
}

}  // namespace

// Empties the map as well as disposing of the objects, so a refresh can run repeatedly without
// leaving doubles behind.
void GameLogic::DestroyMarkers(std::map<Position, platform::Ref<platform::SceneObject>>& markers) {
    for (auto& [cell, marker] : markers) {
        if (platform::SceneObject* object = marker.get()) BoardViewPool::Dispose(*object);
    }
    markers.clear();
}

void GameLogic::RefreshPortal() {
    DestroyMarkers(portalFromList);
    DestroyMarkers(portalToList);
    const GameArea& area = *gameArea;
    for (const auto& [index, portal] : area.PortalMap) {
        if (portal.flag == 0) continue;
        const Position cell = GameArea::GetGamePos(index);
        const float exit = area.UsePathDrop ? ExitRotation(BoardOpening::Of(area, cell, true)) : 0.0f;
        // One portal cell can get two markers: this one when it has a source, and another below
        // when it has a target.
        if (GameArea::CheckPosAvailable(portal.from)) {
            if (platform::SceneObject* marker = NewMarker("PortalPrefab", m_capsNode.get(), cell,
                                                          portal.from.y + LayerDepths[4], exit)) {
                Hide(*marker, "Ani/Icon/PortalDown");
                // Filed under the other end of the portal, although the marker stands at `cell`;
                // its sorting order also comes from that end's row.
                portalFromList[portal.from] = marker;
            }
        }
        if (GameArea::CheckPosAvailable(portal.to)) {
            // `Opposite` is applied only on path levels; elsewhere it would turn the plain 0 into
            // 180.
            const float entrance = area.UsePathDrop ? Opposite(ExitRotation(BoardOpening::Of(area, cell, false))) : 0.0f;
            if (platform::SceneObject* marker = NewMarker("PortalPrefab", m_capsNode.get(), cell,
                                                          portal.to.y + LayerDepths[4], entrance)) {
                Hide(*marker, "Ani/Icon/PortalUp");
                portalToList[portal.to] = marker;
            }
        }
    }
}

void GameLogic::RefreshFruitExit() {
    DestroyMarkers(fruitExitList);
    const GameArea& area = *gameArea;
    for (const int index : area.FruitExitMap) {
        if (index < 0 || index >= GameArea::Width * GameArea::Height) continue;
        const Position cell = GameArea::GetGamePos(index);
        float rotation = 0.0f;
        int order = cell.y + LayerDepths[4];
        if (area.UsePathDrop) {
            // The marker faces the cell the fruit came from: turned like an entrance marker.
            const BoardOpening from = BoardOpening::PathOf(area, cell, false);
            // Without the test, a cell with no opening would be turned by 180 instead of staying
            // at 0.
            if (from.kind != BoardOpening::Kind::None) rotation = Opposite(ExitRotation(from));
            // On path levels the order is fixed and no longer depends on the row.
            order = LayerDepths[9];
        }
        if (platform::SceneObject* marker = NewMarker("FruitExitPrefab", m_capsNode.get(), cell, order, rotation)) {
            fruitExitList[cell] = marker;
        }
    }
}

}  // namespace tovanest
