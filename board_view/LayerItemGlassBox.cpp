/*
 * Draws one glass cell and keeps the outline of the joined glass in step with the board. Hit
 * points choose the layers and the item's look, while the outline depends only on which
 * neighbouring cells hold glass. SetActive redraws the outlines of the 3x3 block around the cell,
 * so the board has to be changed before it is called.
 */
#include "board_view/LayerItemGlassBox.h"

#include <string>

#include "board/GameArea.h"
#include "board/BoardGeometry.h"
#include "board/BoardHost.h"
#include "board/GridSprites.h"
#include "board_view/LayerParts.h"
#include "platform/scene/SceneObject.h"

namespace tovanest {

LayerItemGlassBox::LayerItemGlassBox(Position position) : LayerItem(GameElements::GlassBox, position) {
    const BoardHost* logic = BoardHost::Current();
    // Cells are keyed by column + 9 x row: (4, 2) is 22. This is read once here, so the board's
    // GlassBoxes must be filled before the view is made.
    if (logic != nullptr && logic->HostedArea() != nullptr) hasItem = logic->HostedArea()->GlassBoxes.count(position.x + 9 * position.y) > 0;
    const platform::SceneObject* root = item.get();
    if (root == nullptr) return;
    collectItem = LayerParts::Node(root, "CollectItem");
    collectItem1 = LayerParts::Node(root, "CollectItem1");
    const platform::SceneObject* outline = LayerParts::Node(root, "OutGroup");
    // Part names run from 2 to 16, slots from 0 to 14, hence the - 2.
    for (int k = 2; k <= 16; ++k) angles[static_cast<std::size_t>(k - 2)] = LayerParts::Node(outline, std::to_string(k));
    const platform::SceneObject* layers = LayerParts::Node(root, "Icon");
    for (int k = 2; k <= 5; ++k) hps[static_cast<std::size_t>(k - 2)] = LayerParts::Node(layers, std::to_string(k));
}

void LayerItemGlassBox::RefreshOrder(int y) {
    const BoardHost* logic = BoardHost::Current();
    const int layer = logic != nullptr && logic->HostedArea() != nullptr ? logic->HostedArea()->GetElementLayerIndex(GameElements::GlassBox) : 0;
    SetSortOrder(y + BoardGeometry::GetLayerDepth(layer) + 2 * m_position.x);
}

void LayerItemGlassBox::RefreshGraphics(GameElements, TBlockColor, int hp) {
    // Layers add up: 3 hit points show parts 2 and 3, and 1 shows none.
    for (int k = 2; k <= 5; ++k) LayerParts::Show(hps[static_cast<std::size_t>(k - 2)], hp >= k);
    // The two item nodes exclude each other; the second takes over at the last hit point.
    LayerParts::Show(collectItem, hasItem && hp != 1);
    LayerParts::Show(collectItem1, hasItem && hp == 1);
}

void LayerItemGlassBox::SetActive(bool active) {
    BoardHost* logic = BoardHost::Current();
    if (logic != nullptr && logic->HostedArea() != nullptr) {
        const int layer = logic->HostedArea()->GetElementLayerIndex(GameElements::GlassBox);
        for (int x = m_position.x - 1; x <= m_position.x + 1; ++x) {
            for (int y = m_position.y - 1; y <= m_position.y + 1; ++y) {
                // Skips cells off the board or without glass before their sprites are asked for.
                if (!HasElement(x, y)) continue;
                // The slot may hold no view or one of another type; the cast then gives null and
                // the cell is passed over.
                auto* glass = dynamic_cast<LayerItemGlassBox*>(logic->CellSprites(x, y).View(layer));
                if (glass != nullptr) glass->ProcessAngles();
            }
        }
    }
    LayerItem::SetActive(active);
}

bool LayerItemGlassBox::HasElement(int x, int y) const {
    const BoardHost* logic = BoardHost::Current();
    if (logic == nullptr || logic->HostedArea() == nullptr) return false;
    const GameArea& area = *logic->HostedArea();
    return area.HasGridDatas(x, y, false) && area.HasGridElement(x, y, GameElements::GlassBox);
}

void LayerItemGlassBox::ProcessAngles() {
    const int x = m_position.x;
    const int y = m_position.y;
    // Up is y - 1. The board is asked, not the views, so a hidden neighbour still counts while its
    // element is there.
    const bool l = HasElement(x - 1, y), ul = HasElement(x - 1, y - 1), u = HasElement(x, y - 1), ur = HasElement(x + 1, y - 1);
    const bool r = HasElement(x + 1, y), dr = HasElement(x + 1, y + 1), d = HasElement(x, y + 1), dl = HasElement(x - 1, y + 1);
    // Glass with no neighbours shows the four corners 2 to 5. With glass only to the right, the
    // corners 3 and 5 give way to the straight parts 8 and 6, leaving 2, 4, 6 and 8.
    const std::array<bool, 15> shown{
        !l && !ul && !u,   // 2
        !u && !ur && !r,   // 3
        !d && !dl && !l,   // 4
        !dr && !d && !r,   // 5
        r && !dr && !d,    // 6
        d && !l && !dl,    // 7
        r && !u && !ur,    // 8
        d && !r && !dr,    // 9
        r && dr && d,      // 10
        ur && !u && !r,    // 11
        dr && !r && !d,    // 12
        r && ur && !u,     // 13
        d && dr && !r,     // 14
        r && d && !dr,     // 15
        r && dr && !d,     // 16
    };
    for (int k = 2; k <= 16; ++k) SetAngleActive(k, shown[static_cast<std::size_t>(k - 2)]);
}

void LayerItemGlassBox::SetAngleActive(int index, bool active) {
    // Index is the part's name, not its slot; the check keeps index - 2 within 0 to 14.
    if (index < 2 || index > 16) return;
    LayerParts::Show(angles[static_cast<std::size_t>(index - 2)], active);
}

}  // namespace tovanest
