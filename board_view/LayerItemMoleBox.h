#pragma once

#include <functional>
#include <string>

#include "board_view/LayerItem.h"

namespace tovanest {

// A 2x2 mole box: one sprite by element and hit points, standing on its block.
class LayerItemMoleBox : public LayerItem {
public:
    explicit LayerItemMoleBox(Position position);
    UseLayerType GetLayerType() const override { return UseLayerType::MoleBox; }
    void RefreshGraphics(GameElements element, TBlockColor color, int hp) override;
};

}  // namespace tovanest
