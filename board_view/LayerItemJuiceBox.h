#pragma once

#include <array>
#include <functional>
#include <string>

#include "board_view/LayerItem.h"

namespace tovanest {

// A 2x2 cupboard with a door and 10 boxes; the last `hp` boxes stay.
class LayerItemJuiceBox : public LayerItem {
public:
    explicit LayerItemJuiceBox(Position position);
    UseLayerType GetLayerType() const override { return UseLayerType::JuiceBox; }
    void SetPosition(int x, int y) override;
    void RefreshGraphics(GameElements element, TBlockColor color, int hp) override;
    float PlayAnimation(const std::string& animaName, std::function<void()> onFinish) override;
    bool IsAnimaPlaying() const override;

private:
    static constexpr int BoxCount = 10;
    platform::Ref<platform::Transform> m_cover;
    std::array<platform::Ref<platform::Transform>, BoxCount> m_boxes;
};

}  // namespace tovanest
