#pragma once

#include <array>

#include "board_view/LayerItem.h"
#include "platform/scene/Ref.h"

namespace platform {
class SceneObject;
}

namespace tovanest {

// One cell of glass: its layers by hit points, the item it may hold, and its share of the
// outline around the joined glass area, drawn from which of its eight neighbours are glass.
// Neighbouring glass views overlap, so the order grows with row and column.
class LayerItemGlassBox : public LayerItem {
public:
    explicit LayerItemGlassBox(Position position);

    UseLayerType GetLayerType() const override { return UseLayerType::GlassBox; }
    void SetSortOrder(int sort) override { LayerItem::SetSortOrder(sort); }
    // Row + the glass layer's depth + 2 x column.
    void RefreshOrder(int y) override;
    void RefreshGraphics(GameElements element, TBlockColor color, int hp) override;
    // Redraws the outlines of the glass around it (itself included), then shows or hides.
    void SetActive(bool active) override;

    void ProcessAngles();
    // The cell is on the board and its glass slot holds glass.
    bool HasElement(int x, int y) const;
    void SetAngleActive(int index, bool active);

    // Outline part 2 to 16, layer part 2 to 5.
    platform::SceneObject* Angle(int index) const { return angles[static_cast<std::size_t>(index - 2)].get(); }
    platform::SceneObject* Layer(int index) const { return hps[static_cast<std::size_t>(index - 2)].get(); }
    platform::SceneObject* Item() const { return collectItem.get(); }
    platform::SceneObject* ItemAtOne() const { return collectItem1.get(); }

private:
    platform::Ref<platform::SceneObject> collectItem;
    platform::Ref<platform::SceneObject> collectItem1;
    bool hasItem = false;
    std::array<platform::Ref<platform::SceneObject>, 15> angles;
    std::array<platform::Ref<platform::SceneObject>, 4> hps;
};

}  // namespace tovanest
