#pragma once

#include <functional>
#include <string>

#include "board_view/LayerItem.h"

namespace tovanest {

// A hat that collects pieces and closes once: after "Ani_HatOff" it plays nothing more.
class LayerItemHat : public LayerItem {
public:
    explicit LayerItemHat(Position position);
    UseLayerType GetLayerType() const override { return UseLayerType::Hat; }
    void RefreshGraphics(GameElements, TBlockColor, int) override {}
    float PlayAnimation(const std::string& animaName, std::function<void()> onFinish) override;

private:
    bool hasPlayClose = false;
};

}  // namespace tovanest
