#pragma once

#include <functional>
#include <string>

#include "board_view/LayerItem.h"

namespace tovanest {

// A basket of 3 hit points that launches pieces; all baskets close together.
class LayerItemBlueBasket : public LayerItem {
public:
    explicit LayerItemBlueBasket(Position position);
    UseLayerType GetLayerType() const override { return UseLayerType::BlueBasket; }
    void RefreshGraphics(GameElements element, TBlockColor color, int hp) override;
    float PlayAnimation(const std::string& animaName, std::function<void()> onFinish) override;
    bool IsAnimaPlaying() const override;

private:
    platform::Ref<platform::Transform> m_hp0;
    platform::Ref<platform::Transform> m_hp2;
    platform::Ref<platform::Transform> m_hp3;
};

}  // namespace tovanest
