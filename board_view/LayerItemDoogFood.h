#pragma once

#include <functional>
#include <string>

#include "board_view/LayerItem.h"

namespace tovanest {

// A dog bowl.
class LayerItemDoogFood : public LayerItem {
public:
    // The element is fixed to DogFood; callers give only the cell.
    explicit LayerItemDoogFood(Position position);
    UseLayerType GetLayerType() const override { return UseLayerType::DogFood; }
    // Empty on purpose of the override: colour and hit points change nothing here.
    void RefreshGraphics(GameElements, TBlockColor, int) override {}
    float PlayAnimation(const std::string& animaName, std::function<void()> onFinish) override;
};

}  // namespace tovanest
