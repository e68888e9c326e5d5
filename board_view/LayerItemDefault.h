#pragma once

#include "board_view/LayerItem.h"

namespace tovanest {

// The view of an obstacle whose look is one sprite on the template's root, chosen by element,
// colour and hit points.
class LayerItemDefault : public LayerItem {
public:
    using LayerItem::LayerItem;
    UseLayerType GetLayerType() const override { return UseLayerType::Default; }
};

}  // namespace tovanest
