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

// A hard pipe (a pencil) lying from its anchor along its direction: the head on the anchor, one
// starred segment per further cell but the last, a mask over the body and the loose end, which
// slides back one cell per hit.
class LayerItemHardPipe : public LayerItem {
public:
    static constexpr int LeafSlots = 14;

    // One segment of the pipe, with its two alternating star patterns and its shadow.
    class HardPipeLeaf {
    public:
        HardPipeLeaf() = default;
        explicit HardPipeLeaf(platform::SceneObject* node);
        void SetPosition(float x, float y, float z);
        void SetShadowActive(bool active);
        void SetStar(bool aType);
        void SetActive(bool active);
        void PlayAnimation();

        platform::Ref<platform::SceneObject> m_trans;
        std::array<platform::Ref<platform::SceneObject>, 2> m_starA;
        std::array<platform::Ref<platform::SceneObject>, 2> m_starB;
        platform::Ref<platform::Animation> m_anim;
        platform::Ref<platform::SceneObject> m_shadow;
    };

    explicit LayerItemHardPipe(Position position);

    UseLayerType GetLayerType() const override { return UseLayerType::HardPipe; }
    void RefreshGraphics(GameElements, TBlockColor, int) override { RefreshLeaf(); }
    // `animaName`: the pipe's length before the hit, in decimal.
    float PlayAnimation(const std::string& animaName, std::function<void()> onFinish) override;

    void RefreshLeaf();

    const HardPipeLeaf* Segment(int k) const { return leafImg[static_cast<std::size_t>(k)].m_trans ? &leafImg[static_cast<std::size_t>(k)] : nullptr; }
    platform::SceneObject* MaskScale() const { return maskScale.get(); }
    platform::SceneObject* HeadShadow() const;

private:
    void FitMask(int length);

    platform::Ref<platform::Animation> animation;
    platform::Ref<platform::SpriteRenderer> m_hp1;
    platform::Ref<platform::SceneObject> m_leaf;
    std::array<HardPipeLeaf, LeafSlots> leafImg;
    platform::Ref<platform::SceneObject> leafGroup;
    platform::Ref<platform::SceneObject> LeafUnder;
    platform::Ref<platform::SceneObject> maskScale;
};

}  // namespace tovanest
