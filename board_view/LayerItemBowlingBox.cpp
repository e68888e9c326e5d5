/*
 * Shows a 2x2 obstacle that loses marks as its hit points fall, and plays its clips on the part
 * "Ani" rather than on the root.
 */
#include "board_view/LayerItemBowlingBox.h"

#include "platform/anim/Animation.h"

namespace tovanest {

LayerItemBowlingBox::LayerItemBowlingBox(Position position) : LayerItem(GameElements::BowlingBox, position) {
    m_door = FindPart("men");
    for (std::size_t i = 0; i < hplist.size(); ++i) hplist[i] = FindPart("hp" + std::to_string(i + 1));
    m_ani = FindPartComponent<platform::Animation>("Ani");
}

void LayerItemBowlingBox::SetPosition(int x, int y) {
    m_position = Position(x, y);
    PlaceTwoByTwo(x, y);
}

void LayerItemBowlingBox::RefreshGraphics(GameElements, TBlockColor, int hp) {
    ShowPart(m_door, hp == 7);
    // Marks go from the front: hp 4 gives 2 and hides "hp1" and "hp2", 6 or more hides none, 0 or
    // less hides all. A refresh never shows a mark again.
    const int gone = hp >= MarkCount ? 0 : (hp <= 0 ? MarkCount : MarkCount - hp);
    for (int i = 0; i < gone; ++i) ShowPart(hplist[static_cast<std::size_t>(i)], false);
}

float LayerItemBowlingBox::PlayAnimation(const std::string& animaName, std::function<void()>) {
    platform::Animation* player = m_ani.get();
    const float length = ClipLength(player, animaName);
    return PlayClip(player, animaName) ? length : 0.0f;
}

}  // namespace tovanest
