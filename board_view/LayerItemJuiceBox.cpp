/*
 * Shows a cupboard's door and its remaining boxes from the record at m_position, and plays clips
 * on the root's animation. A missing record is reported and leaves the picture unchanged.
 */
#include "board_view/LayerItemJuiceBox.h"

#include "board/GameArea.h"
#include "platform/anim/Animation.h"

namespace tovanest {

LayerItemJuiceBox::LayerItemJuiceBox(Position position) : LayerItem(GameElements::JuiceBox, position) {
    m_cover = FindPart("Cover");
    for (std::size_t i = 0; i < m_boxes.size(); ++i) m_boxes[i] = FindPart("Box" + std::to_string(i + 1));
}

void LayerItemJuiceBox::SetPosition(int x, int y) {
    m_position = Position(x, y);
    PlaceTwoByTwo(x, y);
}

void LayerItemJuiceBox::RefreshGraphics(GameElements, TBlockColor, int) {
    const GameArea* area = Area();
    const stage::JuiceBox* box = area != nullptr ? area->JuiceBoxs.GetBlock(m_position.x, m_position.y) : nullptr;
    if (box == nullptr) {
        MissingRecord("juice box");
        return;
    }
    if (box->hp < 1) return;
    ShowPart(m_cover, !box->firstHitted);
    // The boxes go from the front of the array: with hp 3 the limit is 10 - 3 = 7, so Box1 to Box7
    // are hidden and Box8 to Box10 stay.
    for (int i = 0; i < BoxCount; ++i) ShowPart(m_boxes[static_cast<std::size_t>(i)], i >= BoxCount - box->hp);
}

// The callback is ignored and the result is always 0, so the end of a clip can only be learnt by
// asking IsAnimaPlaying.
float LayerItemJuiceBox::PlayAnimation(const std::string& animaName, std::function<void()>) {
    PlayClip(RootPlayer(), animaName);
    return 0.0f;
}

bool LayerItemJuiceBox::IsAnimaPlaying() const {
    const platform::Animation* player = RootPlayer();
    return player != nullptr && player->isPlaying();
}

}  // namespace tovanest
