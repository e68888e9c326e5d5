/*
 * Shows as many fruits as the box's board record has hit points and shakes the bed on request. The
 * hit points come from the record at the stored position, not from the argument of
 * RefreshGraphics.
 */
#include "board_view/LayerItemFruitBox.h"

#include "board/GameArea.h"
#include "platform/anim/Animation.h"

namespace tovanest {

LayerItemFruitBox::LayerItemFruitBox(Position position) : LayerItem(GameElements::FruitBox, position) {
    for (std::size_t i = 0; i < m_fruits.size(); ++i) m_fruits[i] = FindPart("SpriteHp" + std::to_string(i + 1));
}

void LayerItemFruitBox::SetPosition(int x, int y) {
    m_position = Position(x, y);
    PlaceTwoByTwo(x, y);
}

void LayerItemFruitBox::RefreshGraphics(GameElements, TBlockColor, int) {
    const GameArea* area = Area();
    const stage::FruitBox* box = area != nullptr ? area->FruitBoxs.GetBlock(m_position.x, m_position.y) : nullptr;
    if (box == nullptr) {
        MissingRecord("fruit box");
        return;
    }
    // At 0 the fruits stay as last drawn.
    if (box->hp < 1) return;
    // With 3 hit points slots 0 to 2 show and 3 and 4 hide.
    for (int i = 0; i < FruitCount; ++i) ShowPart(m_fruits[static_cast<std::size_t>(i)], i < box->hp);
}

float LayerItemFruitBox::PlayAnimation(const std::string&, std::function<void()>) {
    // The requested name is not looked at: every call plays the same shake.
    PlayClip(RootPlayer(), "Ani_FlowerbedShake");
    return 0.0f;
}

bool LayerItemFruitBox::IsAnimaPlaying() const {
    const platform::Animation* player = RootPlayer();
    return player != nullptr && player->isPlaying();
}

}  // namespace tovanest
