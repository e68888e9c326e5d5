/*
 * Declares a 2x2 obstacle view that keeps references to its door, marks and clip player, so that a
 * refresh or a clip needs no search by name.
 */
#pragma once

#include <array>
#include <functional>
#include <string>

#include "board_view/LayerItem.h"

namespace platform {
class Animation;
}  // namespace platform

namespace tovanest {

// A 2x2 wardrobe with a door and 6 hit marks.
class LayerItemBowlingBox : public LayerItem {
public:
    explicit LayerItemBowlingBox(Position position);
    UseLayerType GetLayerType() const override { return UseLayerType::BowlingBox; }
    void SetPosition(int x, int y) override;
    void RefreshGraphics(GameElements element, TBlockColor color, int hp) override;
    float PlayAnimation(const std::string& animaName, std::function<void()> onFinish) override;

private:
    // Sizes hplist and is also the hit point value from which no mark is hidden.
    static constexpr int MarkCount = 6;
    platform::Ref<platform::Transform> m_door;
    // Slot i holds the part named "hp" plus i + 1, so slot 0 is "hp1".
    std::array<platform::Ref<platform::Transform>, MarkCount> hplist;
    platform::Ref<platform::Animation> m_ani;
};

}  // namespace tovanest
