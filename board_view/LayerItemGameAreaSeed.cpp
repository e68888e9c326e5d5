/*
 * Shows a seed by its hit points and plays clips on a child part, not on the root.
 */
#include "board_view/LayerItemGameAreaSeed.h"

#include "framework/app/AppExtensions.h"
#include "platform/anim/Animation.h"
#include "platform/render/SpriteRenderer.h"

namespace tovanest {

LayerItemGameAreaSeed::LayerItemGameAreaSeed(Position position) : LayerItem(GameElements::GameAreaSeed, position) {
    m_seed = FindPartComponent<platform::SpriteRenderer>("ditan2");
    m_ani = FindPartComponent<platform::Animation>("Ani");
}

void LayerItemGameAreaSeed::RefreshGraphics(GameElements, TBlockColor, int hp) {
    // At 0 the last sprite stays, so a clip can still play over it.
    if (hp == 0) return;
    // 2 gives "seed2"; any other value but 0 gives "seed1".
    if (platform::SpriteRenderer* seed = m_seed.get()) AppExtensions::SetSprite(seed, hp == 2 ? "seed2" : "seed1");
}

float LayerItemGameAreaSeed::PlayAnimation(const std::string& animaName, std::function<void()>) {
    PlayClip(m_ani.get(), animaName);
    return 0.0f;
}

}  // namespace tovanest
