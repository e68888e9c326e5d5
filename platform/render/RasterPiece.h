#pragma once

#include "platform/render/RasterAffine.h"
#include "platform/scene/Color.h"

namespace platform {

// A quad in the rasteriser's working form: a local rectangle in double, the texture rectangle it
// shows and the full local-to-target map (flips folded in). Sliced and tiled draws are cut into
// several of these.
struct RasterPiece {
    double x0 = 0.0, y0 = 0.0, x1 = 0.0, y1 = 0.0;  // local rectangle, x0 < x1, y0 < y1
    double u0 = 0.0, v0 = 0.0, u1 = 1.0, v1 = 1.0;  // uv at (x0, y0) and (x1, y1)
    RasterAffine toTarget;
    Color tint = Color::white();
};

}  // namespace platform
