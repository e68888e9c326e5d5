#pragma once

#include <array>
#include <functional>
#include <string>

#include "board_view/LayerItem.h"

namespace platform {
class Animation;
class ParticleSystem;
}  // namespace platform

namespace tovanest {

// A palette with 5 colour wells; a well fills once, at the first refresh after its colour was hit.
class LayerItemPalette : public LayerItem {
public:
    explicit LayerItemPalette(Position position);
    UseLayerType GetLayerType() const override { return UseLayerType::Palette; }
    void RefreshGraphics(GameElements element, TBlockColor color, int hp) override;
    void PlayHitEffect(int index);

private:
    static constexpr int WellCount = 5;
    platform::Ref<platform::Animation> m_bg;
    std::array<platform::Ref<platform::Transform>, WellCount> m_wells;
    std::array<platform::Ref<platform::ParticleSystem>, WellCount> m_wellEffects;
};

}  // namespace tovanest
