/*
 * Leaves the drawing to LayerItem, then places the view again from m_position as a two-by-two
 * piece on each refresh.
 */
#include "board_view/LayerItemMoleBox.h"

namespace tovanest {

LayerItemMoleBox::LayerItemMoleBox(Position position) : LayerItem(GameElements::MoleBox, position) {}

void LayerItemMoleBox::RefreshGraphics(GameElements element, TBlockColor color, int hp) {
    LayerItem::RefreshGraphics(element, color, hp);
    PlaceTwoByTwo(m_position.x, m_position.y);
}

}  // namespace tovanest
