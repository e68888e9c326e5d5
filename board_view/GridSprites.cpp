/*
 * Holds the view objects of one grid cell, one slot per layer, next to the cell's tile image and
 * anchor node. SetView stores a view and copies its scene object reference into the slot, View
 * looks it up, and ClearView tears it down. Destory empties the slots, then gives the tile and the
 * anchor to the pool.
 */
#include "board/GridSprites.h"

#include <cstddef>
#include <utility>

#include "board_view/BoardViewPool.h"
#include "board_view/LayerItem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/SceneObject.h"

namespace tovanest {

GridSprites::Layer::Layer(platform::SceneObject* object) : item(object) {}

GridSprites::GridSprites() : layers(LayerCount) {}

LayerItem* GridSprites::View(int layer) const {
    if (layer < 0 || static_cast<std::size_t>(layer) >= layers.size()) return nullptr;
    return layers[static_cast<std::size_t>(layer)].view.get();
}

void GridSprites::SetView(int layer, std::unique_ptr<LayerItem> view) {
    if (layer < 0) return;
    if (static_cast<std::size_t>(layer) >= layers.size()) layers.resize(static_cast<std::size_t>(layer) + 1);
    Layer& slot = layers[static_cast<std::size_t>(layer)];
    // Read before the move below, which leaves view null.
    slot.item = view != nullptr ? view->item : platform::Ref<platform::SceneObject>();
    slot.view = std::move(view);
}

void GridSprites::ClearView(int layer) {
    if (layer < 0 || static_cast<std::size_t>(layer) >= layers.size()) return;
    Layer& slot = layers[static_cast<std::size_t>(layer)];
    // Runs while the slot still owns the view; the reset below drops it.
    if (slot.view != nullptr) slot.view->DestroyLayer();
    slot = Layer{};
}

void GridSprites::Destory() {
    for (std::size_t i = 0; i < layers.size(); ++i) ClearView(static_cast<int>(i));
    if (platform::SpriteRenderer* tile = gridImg.get()) BoardViewPool::Dispose(tile->gameObject());
    gridImg.reset();
    if (platform::SceneObject* anchor = trans.get()) BoardViewPool::Dispose(*anchor);
    trans.reset();
}

}  // namespace tovanest
