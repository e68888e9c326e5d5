#pragma once

#include <optional>

#include "platform/render/GpuVertex.h"
#include "platform/render/RasterSource.h"
#include "platform/render/RasterTarget.h"

namespace platform {

class GpuBatcher;

// What a GPU drawing path needs from the graphics API (the window's renderer fills it in): its
// textures, kept in step with the pictures they copy, and triangles drawn with them. Textures are
// opaque handles owned by the device.
class GpuDevice {
public:
    virtual ~GpuDevice();

    // The texture that shows `source` with its filter, uploaded when it is new or its version
    // changed; before an upload that replaces a texture's pixels the device flushes `batcher`, so
    // triangles queued with the old pixels keep them. Null when no texture can be made (logged
    // by the device).
    virtual const void* texture(const RasterSource& source, GpuBatcher& batcher) = 0;
    // A texture holding the pixels of `picture` inside [x0, x1] x [y0, y1] (target pixels,
    // bottom-left origin, inclusive) at the same places: a piece drawn on the CPU, premultiplied.
    // The batcher has been flushed. Null when it cannot be made.
    virtual const void* composite(const RasterTarget& picture, int x0, int y0, int x1, int y1) = 0;
    // Draws triangles into the current target; `texture` null draws the vertices' colours.
    virtual void drawTriangles(const void* texture, GpuBlend blend, const std::optional<GpuClip>& clip,
                               const GpuVertex* vertices, int vertexCount, const int* indices, int indexCount) = 0;
};

}  // namespace platform
