#pragma once

#include <functional>
#include <string>

#include "board_view/LayerItem.h"

namespace platform {
class Animation;
}  // namespace platform

namespace tovanest {

// A launch pad: the completion of its clip comes at a 3.5th of the clip.
class LayerItemEmitter : public LayerItem {
public:
    explicit LayerItemEmitter(Position position);
    UseLayerType GetLayerType() const override { return UseLayerType::Emitter; }
    void RefreshGraphics(GameElements, TBlockColor, int) override {}
    float PlayAnimation(const std::string& animaName, std::function<void()> onFinish) override;

private:
    platform::Ref<platform::Animation> m_ani;
};

}  // namespace tovanest
