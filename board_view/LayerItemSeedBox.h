/*
 * Declares a view with three parts that take turns by hit points, and a separate player for its
 * clips.
 */
#pragma once

#include <functional>
#include <string>

#include "board_view/LayerItem.h"

namespace platform {
class Animation;
}  // namespace platform

namespace tovanest {

// A seed box of 3 hit points that launches seeds.
class LayerItemSeedBox : public LayerItem {
public:
    explicit LayerItemSeedBox(Position position);
    UseLayerType GetLayerType() const override { return UseLayerType::SeedBox; }
    // All three arguments go unused; the hit points come from the level's data.
    void RefreshGraphics(GameElements element, TBlockColor color, int hp) override;
    float PlayAnimation(const std::string& animaName, std::function<void()> onFinish) override;

private:
    // At most one of these three is shown, and none for hit points outside 1 to 3.
    platform::Ref<platform::Transform> m_hp3;
    platform::Ref<platform::Transform> m_hp2;
    platform::Ref<platform::Transform> m_hp1;
    platform::Ref<platform::Animation> m_ani;
};

}  // namespace tovanest
