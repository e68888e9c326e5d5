/*
 * Declares a layer item whose look does not depend on the board's state: a refresh changes
 * nothing, and playing a named clip is the one way it responds.
 */
#pragma once

#include <functional>
#include <string>

#include "board_view/LayerItem.h"

namespace platform {
class Animation;
}  // namespace platform

namespace tovanest {

// Roof tiles: the template shows them.
class LayerItemHardTiles : public LayerItem {
public:
    explicit LayerItemHardTiles(Position position);
    UseLayerType GetLayerType() const override { return UseLayerType::HardTiles; }
    void RefreshGraphics(GameElements, TBlockColor, int) override {}
    float PlayAnimation(const std::string& animaName, std::function<void()> onFinish) override;

private:
    platform::Ref<platform::Animation> m_ani;
};

}  // namespace tovanest
