#pragma once

#include <array>

#include "board_view/LayerItem.h"
#include "platform/scene/Ref.h"

namespace platform {
class Animation;
class SpriteRenderer;
}  // namespace platform

namespace tovanest {

// The 2 x 2 colour machine: four colour slots that go, with their feedback, once filled, and
// the machine's finish when all four are.
class LayerItemColorMachine : public LayerItem {
public:
    explicit LayerItemColorMachine(Position position);

    UseLayerType GetLayerType() const override { return UseLayerType::ColorMachine; }
    void SetPosition(int x, int y) override;
    void RefreshGraphics(GameElements element, TBlockColor color, int hp) override;

    platform::SpriteRenderer* Slot(int i) const { return colors[static_cast<std::size_t>(i)].get(); }

private:
    std::array<platform::Ref<platform::SpriteRenderer>, 4> colors;
    platform::Ref<platform::Animation> anim;
};

}  // namespace tovanest
