#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "board_view/LayerItem.h"

namespace platform {
class SpriteRenderer;
}  // namespace platform

namespace tovanest {

// A foam patch: one still sprite, or 7 bubbles while a clip plays.
class LayerItemFoam : public LayerItem {
public:
    explicit LayerItemFoam(Position position);
    UseLayerType GetLayerType() const override { return UseLayerType::Foam; }
    void RefreshGraphics(GameElements element, TBlockColor color, int hp) override;
    float PlayAnimation(const std::string& animaName, std::function<void()> onFinish) override;
    // Static: the still sprite shows; else the bubbles.
    void ChangeStaticMode(bool isStatic);

private:
    static constexpr int BubbleCount = 7;
    int currentHp = -1;
    platform::Ref<platform::SpriteRenderer> m_icon;
    std::array<platform::Ref<platform::SpriteRenderer>, BubbleCount> m_bubbles;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

}  // namespace tovanest
