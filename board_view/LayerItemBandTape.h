#pragma once

#include <array>

#include "board_view/LayerItem.h"
#include "platform/scene/Ref.h"

namespace platform {
class Animation;
class SceneObject;
class SpriteRenderer;
}  // namespace platform

namespace tovanest {

// A band tape lying from its anchor along its direction: the head on the anchor, one leaf per
// further cell but the last, and the roll at the loose end, which slides back one cell per hit.
class LayerItemBandTape : public LayerItem {
public:
    static constexpr int LeafSlots = 14;

    explicit LayerItemBandTape(Position position);

    UseLayerType GetLayerType() const override { return UseLayerType::BandTape; }
    void RefreshGraphics(GameElements, TBlockColor, int) override { RefreshLeaf(); }
    // `animaName`: the tape's length before the hit, in decimal.
    float PlayAnimation(const std::string& animaName, std::function<void()> onFinish) override;

    void RefreshLeaf();

    platform::SceneObject* Leaf(int k) const { return leafImg[static_cast<std::size_t>(k)].get(); }
    platform::SceneObject* LeafGroup() const { return leafGroup.get(); }
    platform::Animation* Player() const { return animation.get(); }

private:
    platform::Ref<platform::Animation> animation;
    platform::Ref<platform::SpriteRenderer> m_hp1;
    platform::Ref<platform::SceneObject> m_leaf;
    std::array<platform::Ref<platform::SceneObject>, LeafSlots> leafImg;
    platform::Ref<platform::SceneObject> leafGroup;
    platform::Ref<platform::SpriteRenderer> Under, Turn, Off;
    platform::Ref<platform::SceneObject> LeafUnder;
};

}  // namespace tovanest
