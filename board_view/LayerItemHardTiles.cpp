/*
 * Finds the tiles' animation and sprite once, at construction, and afterwards only plays clips by
 * name, handing the completion callback on to the shared play helper of the base class.
 */
#include "board_view/LayerItemHardTiles.h"

#include <utility>

#include "platform/anim/Animation.h"
#include "platform/render/SpriteRenderer.h"

namespace tovanest {

LayerItemHardTiles::LayerItemHardTiles(Position position) : LayerItem(GameElements::HardTiles, position) {
    m_ani = FindPartComponent<platform::Animation>("Ani");
    // The tiles' sprite takes the layer's order itself.
    m_sprite = FindPartComponent<platform::SpriteRenderer>("Icon");
}

float LayerItemHardTiles::PlayAnimation(const std::string& animaName, std::function<void()> onFinish) {
    return PlayAndReportBack(m_ani.get(), animaName, std::move(onFinish));
}

}  // namespace tovanest
