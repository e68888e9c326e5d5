#pragma once

#include <functional>
#include <string>

#include "board_view/LayerItem.h"

namespace platform {
class Animation;
}  // namespace platform

namespace tovanest::stage {
class SoftSweetsData;
}  // namespace tovanest::stage

namespace tovanest {

// A soft candy of size 4 (2x2), 2 (two cells, downwards or rightwards) or 1.
class LayerItemSoftSweets : public LayerItem {
public:
    explicit LayerItemSoftSweets(Position position);
    UseLayerType GetLayerType() const override { return UseLayerType::SoftSweets; }
    void SetPosition(int x, int y) override;
    void RefreshGraphics(GameElements element, TBlockColor color, int hp) override;
    float PlayAnimation(const std::string& animaName, std::function<void()> onFinish) override;

private:
    // The record of the piece at the view's cell, or none.
    stage::SoftSweetsData* Record() const;
    platform::Ref<platform::Transform> m_max4;
    platform::Ref<platform::Transform> m_max2;
    platform::Ref<platform::Transform> m_max1;
    platform::Ref<platform::Animation> m_ani;
    platform::Ref<platform::Animation> m_leftAni;
    platform::Ref<platform::Animation> m_rightAni;
    platform::Ref<platform::Animation> m_hp1Ani;
};

}  // namespace tovanest
