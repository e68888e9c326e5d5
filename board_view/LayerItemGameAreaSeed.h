/*
 * Declares a seed view that keeps two template parts, one for the sprite and one for the clips.
 */
#pragma once

#include <functional>
#include <string>

#include "board_view/LayerItem.h"

namespace platform {
class Animation;
class SpriteRenderer;
}  // namespace platform

namespace tovanest {

// A seed planted by a seed box, 2 hit points.
class LayerItemGameAreaSeed : public LayerItem {
public:
    explicit LayerItemGameAreaSeed(Position position);
    UseLayerType GetLayerType() const override { return UseLayerType::GameAreaSeed; }
    void RefreshGraphics(GameElements element, TBlockColor color, int hp) override;
    float PlayAnimation(const std::string& animaName, std::function<void()> onFinish) override;

private:
    // Looked up once in the constructor and tested for null before each sprite change.
    platform::Ref<platform::SpriteRenderer> m_seed;
    // The player that PlayAnimation uses for its clips.
    platform::Ref<platform::Animation> m_ani;
};

}  // namespace tovanest
