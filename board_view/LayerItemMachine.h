#pragma once

#include <array>

#include "board_view/LayerItem.h"
#include "board_view/LayerParts.h"
#include "platform/scene/Ref.h"

namespace platform {
class Animation;
class SceneObject;
}  // namespace platform

namespace tovanest {

// The 2 x 2 washing machine: each lost hit lights one more of its three lights and turns its
// drum once more; the third turn goes on idling.
class LayerItemMachine : public LayerItem {
public:
    explicit LayerItemMachine(Position position);

    UseLayerType GetLayerType() const override { return UseLayerType::Machine; }
    void SetPosition(int x, int y) override;
    void RefreshGraphics(GameElements element, TBlockColor color, int hp) override;
    float PlayAnimation(const std::string& animaName, std::function<void()> onFinish) override;
    bool IsAnimaPlaying() const override;

    void PlayRefreshHpAnim(int hp);

    platform::SceneObject* Light(int i) const { return lights[static_cast<std::size_t>(i)].get(); }
    platform::Animation* Player() const { return animation.get(); }

private:
    platform::Ref<platform::Animation> animation;
    std::array<platform::Ref<platform::SceneObject>, 3> lights;
    std::array<platform::Ref<platform::SceneObject>, 3> hps;
    int lastHp = 0;
    LayerParts::Life m_life = LayerParts::NewLife();
};

}  // namespace tovanest
