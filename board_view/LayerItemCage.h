#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "board_view/LayerItem.h"

namespace platform {
class Animation;
}  // namespace platform

namespace tovanest {

// Chains over a piece: 2 hit points show both chains, 1 only the first; every refresh at 1 replays the break.
class LayerItemCage : public LayerItem {
public:
    explicit LayerItemCage(Position position);
    UseLayerType GetLayerType() const override { return UseLayerType::Cage; }
    void RefreshGraphics(GameElements element, TBlockColor color, int hp) override;

private:
    std::vector<platform::Ref<platform::Transform>> ring;
    std::array<platform::Ref<platform::Transform>, 2> m_chains;
    platform::Ref<platform::Animation> m_ani;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

}  // namespace tovanest
