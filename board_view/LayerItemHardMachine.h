#pragma once

#include <array>

#include "board_view/LayerItem.h"
#include "platform/scene/Ref.h"

namespace platform {
class Animation;
class SceneObject;
}  // namespace platform

namespace tovanest {

// The 2 x 2 hard machine: one mark per hit left, up to five, and its shake on each hit.
class LayerItemHardMachine : public LayerItem {
public:
    explicit LayerItemHardMachine(Position position);

    UseLayerType GetLayerType() const override { return UseLayerType::HardMachine; }
    void SetPosition(int x, int y) override;
    void RefreshGraphics(GameElements element, TBlockColor color, int hp) override;
    // A clip already playing is not restarted (0).
    float PlayAnimation(const std::string& animaName, std::function<void()> onFinish) override;

    platform::SceneObject* Mark(int i) const { return hps[static_cast<std::size_t>(i - 1)].get(); }

private:
    platform::Ref<platform::Animation> animation;
    std::array<platform::Ref<platform::SceneObject>, 5> hps;
};

}  // namespace tovanest
