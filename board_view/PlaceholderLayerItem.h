#pragma once

#include "board_view/LayerItem.h"

namespace tovanest {

// Not there yet: the views of links, machines, four flowers, ice boxes, the strips (band tapes,
// hard pipes, vines), the joined cells (glass boxes, cups groups), curtains and neon boxes. Until
// each comes, the factory gives its kind this one-sprite view, which answers the kind's view type
// so that a refresh keeps it as it will keep the real one.
class PlaceholderLayerItem : public LayerItem {
public:
    PlaceholderLayerItem(GameElements element, Position position, UseLayerType type)
        : LayerItem(element, position), m_type(type) {}
    UseLayerType GetLayerType() const override { return m_type; }

private:
    UseLayerType m_type;
};

}  // namespace tovanest
