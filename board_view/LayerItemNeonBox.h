#pragma once

#include <array>

#include "board_view/LayerItem.h"
#include "platform/scene/Ref.h"

namespace platform {
class SceneObject;
class SpriteRenderer;
}  // namespace platform

namespace tovanest {

namespace stage {
class NeonBox;
}

// The 3 x 3 neon box: nine tubes lit in the box's current colour, one going out per hit, a
// shadow that grows as they go, and a cross-fade from the previous colour when the colour moves
// on.
class LayerItemNeonBox : public LayerItem {
public:
    explicit LayerItemNeonBox(Position position);

    UseLayerType GetLayerType() const override { return UseLayerType::NeonBox; }
    // Stands on the middle cell of the 3 x 3.
    void SetPosition(int x, int y) override;
    void RefreshGraphics(GameElements element, TBlockColor color, int hp) override;
    float PlayAnimation(const std::string&, std::function<void()>) override { return 0.0f; }

    void RefreshHp(const stage::NeonBox& box);
    void RefreshColor(const stage::NeonBox& box);
    void PlayChangeColor();

    platform::SpriteRenderer* Tube(int k) const { return neons[static_cast<std::size_t>(k - 1)].get(); }
    platform::SpriteRenderer* SubTube(int k) const { return subNeons[static_cast<std::size_t>(k - 1)].get(); }
    platform::SpriteRenderer* Bg() const { return bg.get(); }
    platform::SpriteRenderer* SubBg() const { return subBg.get(); }
    platform::SpriteRenderer* Shadow() const { return shadow.get(); }
    platform::SceneObject* SubIcon() const { return subIconGroup.get(); }

private:
    std::array<platform::Ref<platform::SpriteRenderer>, 9> neons;
    std::array<platform::Ref<platform::SpriteRenderer>, 9> subNeons;
    platform::Ref<platform::SpriteRenderer> bg;
    platform::Ref<platform::SpriteRenderer> subBg;
    bool m_seen = false;
    platform::Ref<platform::SpriteRenderer> shadow;
    platform::Ref<platform::SceneObject> subIconGroup;
    int lastColorIndex = 0;
};

}  // namespace tovanest
