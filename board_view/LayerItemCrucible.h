#pragma once

#include <functional>
#include <memory>
#include <string>

#include "board_view/LayerItem.h"

namespace platform {
class ParticleSystem;
}  // namespace platform

namespace tovanest {

// A phonograph that sings while it has hit points and stops when all are closed.
class LayerItemCrucible : public LayerItem {
public:
    explicit LayerItemCrucible(Position position);
    UseLayerType GetLayerType() const override { return UseLayerType::Crucible; }
    void RefreshGraphics(GameElements element, TBlockColor color, int hp) override;
    float PlayAnimation(const std::string& animaName, std::function<void()> onFinish) override;

private:
    void AfterClip();
    platform::Ref<platform::ParticleSystem> m_twinkle;
    platform::Ref<platform::ParticleSystem> m_flicker;
    platform::Ref<platform::Transform> m_vfx;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

}  // namespace tovanest
