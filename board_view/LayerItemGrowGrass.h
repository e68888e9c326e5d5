#pragma once

#include <array>

#include "board_view/LayerItem.h"
#include "board_view/LayerParts.h"
#include "platform/scene/Ref.h"

namespace platform {
class SceneObject;
class SpriteRenderer;
}  // namespace platform

namespace tovanest {

// A vine growing from its anchor along its direction: a leaf per cell it covers, the newest one
// popping in with an effect, and the bare root while it covers none.
class LayerItemGrowGrass : public LayerItem {
public:
    static constexpr int LeafSlots = 14;
    // The tip leaf shows this long after its effect starts.
    static constexpr float kTipDelay = 0.39f;

    explicit LayerItemGrowGrass(Position position);

    UseLayerType GetLayerType() const override { return UseLayerType::GrowGrass; }
    void RefreshGraphics(GameElements element, TBlockColor color, int hp) override;

    platform::SceneObject* Leaf(int k) const { return leafImg[static_cast<std::size_t>(k)].get(); }
    platform::SpriteRenderer* Root() const { return m_hp0.get(); }
    platform::SceneObject* LeafGroup() const { return leafGroup.get(); }

private:
    platform::Ref<platform::SpriteRenderer> m_hp0;
    platform::Ref<platform::SceneObject> m_leaf;
    std::array<platform::Ref<platform::SceneObject>, LeafSlots> leafImg;
    platform::Ref<platform::SceneObject> leafGroup;
};

}  // namespace tovanest
