#pragma once

#include "board_view/LayerItem.h"

namespace tovanest {

// Not there yet: the obstacle views with a look of their own that the factory has no class for
// yet (hats, foam, palettes, cages and the other single-cell kinds). Until each comes, the
// factory gives its kind this one-sprite view, which answers the kind's view type so that a
// refresh keeps it as it will keep the real one.
class PlaceholderLayerItem : public LayerItem {
public:
    PlaceholderLayerItem(GameElements element, Position position, UseLayerType type)
        : LayerItem(element, position), m_type(type) {}
    UseLayerType GetLayerType() const override { return m_type; }

private:
    UseLayerType m_type;
};

}  // namespace tovanest
