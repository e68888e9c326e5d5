/*
 * Declares a view over four cells that reads its hit points from the board and maps them to
 * visible fruits.
 */
#pragma once

#include <array>
#include <functional>
#include <string>

#include "board_view/LayerItem.h"

namespace tovanest {

// A 2x2 flower bed with 5 fruits, one per hit point left.
class LayerItemFruitBox : public LayerItem {
public:
    explicit LayerItemFruitBox(Position position);
    UseLayerType GetLayerType() const override { return UseLayerType::FruitBox; }
    void SetPosition(int x, int y) override;
    void RefreshGraphics(GameElements element, TBlockColor color, int hp) override;
    float PlayAnimation(const std::string& animaName, std::function<void()> onFinish) override;
    bool IsAnimaPlaying() const override;

private:
    // Sizes the array and bounds the refresh loop; the template's parts are looked up as
    // "SpriteHp1" to "SpriteHp5" to match.
    static constexpr int FruitCount = 5;
    std::array<platform::Ref<platform::Transform>, FruitCount> m_fruits;
};

}  // namespace tovanest
