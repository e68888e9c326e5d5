#pragma once

#include <optional>

#include "platform/render/RasterFill.h"
#include "platform/render/RasterMask.h"
#include "platform/render/RasterPiece.h"
#include "platform/render/RasterSource.h"
#include "platform/scene/Color.h"
#include "platform/scene/Rect.h"

namespace platform {

// One draw of the screen as a rasteriser recorded it (Rasterizer::setRecorder), with the state it
// was made in, so that it can be drawn later, into any part of the target, and give the very
// pixels it would have given at once. The source's pixels and the mask must then still be as they
// were (RasterFrame sees to it).
struct RasterCommand {
    enum class Kind { Clear, Texture, Solid };
    Kind kind = Kind::Clear;
    RasterPiece piece;
    RasterSource source;             // Texture
    std::optional<RasterFill> fill;  // Texture: a filled draw
    std::optional<Rect> clip;        // the rasteriser's clip (a clear's region)
    const RasterMask* mask = nullptr;
    RasterMaskMode maskMode = RasterMaskMode::None;
    Color color;  // Clear
};

}  // namespace platform
