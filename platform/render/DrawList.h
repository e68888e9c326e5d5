#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace platform {

class Camera;
class Rasterizer;
class RasterMask;

// Where one item sorts among the others of a camera: sorting layer index, then sorting order,
// then view distance (farther first), then creation order.
struct DrawKey {
    int sortingLayer = 0;
    int sortingOrder = 0;
    double viewDistance = 0.0;
    int64_t creation = 0;
};

// What a draw callback gets: the rasteriser of the camera's target (its clip set to the
// camera's viewport) and the sprite-mask coverage of this camera.
struct DrawContext {
    Rasterizer& raster;
    const Camera& camera;
    const RasterMask& masks;
};

// One thing a camera draws: a sprite, a whole canvas, a world label. `outer` places it among the
// camera's items; items with equal outer keys (the members of one sorting group) are ordered
// by `inner`.
struct DrawItem {
    DrawKey outer;
    DrawKey inner;
    std::function<void(DrawContext&)> draw;
};

// The items of one camera, in the order they are added; Renderer sorts them.
using DrawList = std::vector<DrawItem>;

// Whether a sorts before b (is drawn first).
bool drawKeyBefore(const DrawKey& a, const DrawKey& b);
// Sorts a list into draw order (stable).
void sortDrawList(DrawList& list);
// The same with a scratch list of the caller's (a merge sort: it takes list's size, and the
// sorted items may come back in either list's storage, the lists swapping their buffers), so a
// renderer that keeps both lists sorts every frame without allocating.
void sortDrawList(DrawList& list, DrawList& scratch);

}  // namespace platform
