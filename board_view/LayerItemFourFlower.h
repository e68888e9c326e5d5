#pragma once

#include <array>

#include "board_view/LayerItem.h"
#include "platform/scene/Ref.h"

namespace platform {
class Animation;
class SpriteRenderer;
}  // namespace platform

namespace tovanest {

// The four-colour flower: a petal per colour that goes, with its feedback, once its colour is
// hit, and the flower's finish when all four are.
class LayerItemFourFlower : public LayerItem {
public:
    explicit LayerItemFourFlower(Position position);

    UseLayerType GetLayerType() const override { return UseLayerType::FourFlower; }
    void RefreshGraphics(GameElements element, TBlockColor color, int hp) override;

    platform::SpriteRenderer* Petal(int i) const { return flowersColors[static_cast<std::size_t>(i)].get(); }
    platform::Animation* Anim() const { return anim.get(); }

private:
    std::array<platform::Ref<platform::SpriteRenderer>, 4> flowersColors;
    platform::Ref<platform::Animation> anim;
};

}  // namespace tovanest
