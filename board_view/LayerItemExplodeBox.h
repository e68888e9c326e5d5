#pragma once

#include <array>
#include <functional>
#include <string>

#include "board_view/LayerItem.h"

namespace platform {
class Animation;
}  // namespace platform

namespace tovanest {

// A 2x2 box with up to 8 colour candles; the candles are parts of the template.
class LayerItemExplodeBox : public LayerItem {
public:
    explicit LayerItemExplodeBox(Position position);
    UseLayerType GetLayerType() const override { return UseLayerType::ExplodeBox; }
    void SetPosition(int x, int y) override;
    void RefreshGraphics(GameElements element, TBlockColor color, int hp) override;
    float PlayAnimation(const std::string& animaName, std::function<void()> onFinish) override;
    bool IsAnimaPlaying() const override;

private:
    std::array<platform::Ref<platform::Animation>, 8> m_candles;
};

}  // namespace tovanest
