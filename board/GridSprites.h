#pragma once

#include <memory>
#include <vector>

#include "platform/scene/Ref.h"

namespace platform {
class SceneObject;
class SpriteRenderer;
}  // namespace platform

namespace tovanest {

class LayerItem;

// What is drawn for one board cell: its anchor (the node whose world position is the cell's),
// its floor tile and one obstacle view per cell layer. Made empty for every cell the level
// defines; the anchor and the floor tile come with the cell's first view refresh. The holder owns
// all of them until Destory. The board logic holds one per cell. Not there yet: the class is
// defined with the other board views (board_view/GridSprites.cpp), found at link time.
class GridSprites {
public:
    static constexpr int LayerCount = 11;

    // One cell layer: the obstacle view drawing it and the scene object it draws with (the view's
    // instance; a bare object where something else hosts the layer's drawing).
    struct Layer {
        Layer() = default;
        // A layer drawn by a bare object, without a view of its own.
        Layer(platform::SceneObject* object);  // NOLINT(google-explicit-constructor): slot lists read as {&object}
        platform::Ref<platform::SceneObject> item;
        std::shared_ptr<LayerItem> view;
    };

    GridSprites();

    // The cell's anchor, under the board's "EmptyZone".
    platform::Ref<platform::SceneObject> trans;
    // The floor tile, under the board's "RuntimeZone".
    platform::Ref<platform::SpriteRenderer> gridImg;
    // Indexed by cell layer.
    std::vector<Layer> layers;

    // The view of the layer, or none.
    LayerItem* View(int layer) const;
    // Puts a view in the layer's slot (the slot must be empty or its view already destroyed).
    void SetView(int layer, std::unique_ptr<LayerItem> view);
    // Destroys the layer's view and empties the slot.
    void ClearView(int layer);

    // Destroys every layer view in layer order, then gives the floor tile and the anchor back to
    // the state's pool for good; the holder is empty afterwards.
    void Destory();
};

}  // namespace tovanest
