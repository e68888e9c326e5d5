#pragma once

#include "platform/render/RasterAffine.h"
#include "platform/scene/Color.h"
#include "platform/scene/Rect.h"

namespace platform {

// One quad to draw: a rectangle in local coordinates, the map from local coordinates to target
// pixels, the part of the texture it shows and its tint.
//
// `uv` is in normalised texture coordinates (bottom-left origin): uv.min lands on local.min and
// uv.max on local.max. Coordinates beyond 0..1 follow the source's wrap mode. Flips mirror the
// quad about its own centre (the picture, slices and tiles alike), so the quad keeps its place.
struct RasterQuad {
    Rect local{0.0f, 0.0f, 1.0f, 1.0f};
    RasterAffine toTarget;
    Rect uv{0.0f, 0.0f, 1.0f, 1.0f};
    Color tint = Color::white();  // renderer colour x material colour
    bool flipX = false;
    bool flipY = false;
};

}  // namespace platform
