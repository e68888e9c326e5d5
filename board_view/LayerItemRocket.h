#pragma once

#include <functional>
#include <string>

#include "board_view/LayerItem.h"

namespace platform {
class ParticleSystem;
class SpriteRenderer;
}  // namespace platform

namespace tovanest {

// A drill over 2 cells in its direction, counting the pieces it still needs.
class LayerItemRocket : public LayerItem {
public:
    explicit LayerItemRocket(Position position);
    UseLayerType GetLayerType() const override { return UseLayerType::Rocket; }
    void SetPosition(int x, int y) override;
    void RefreshGraphics(GameElements element, TBlockColor color, int hp) override;
    void PlayCollectEffect();

private:
    bool inited = false;
    int lastCount = -1;
    platform::Ref<platform::SpriteRenderer> m_icon;
    platform::Ref<platform::Transform> m_count;
    platform::Ref<platform::ParticleSystem> m_fire;
};

}  // namespace tovanest
