#pragma once

#include <cstdint>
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
    // Whether every texel of `texture` that a quad showing texture coordinates [u0, u1] x [v0, v1]
    // (v down from the top row) samples is opaque, its bilinear neighbours included. False when
    // not known.
    virtual bool opaque(const void* /*texture*/, float /*u0*/, float /*v0*/, float /*u1*/, float /*v1*/) const {
        return false;
    }
    // The longest band of rows [vTop, vBottom] within [v0, v1] in which every texel the quad
    // samples across [u0, u1] is opaque; false when there is none or it is not known.
    virtual bool opaqueRows(const void* /*texture*/, float /*u0*/, float /*v0*/, float /*u1*/, float /*v1*/,
                            float& /*vTop*/, float& /*vBottom*/) const {
        return false;
    }
    // The part of [u0, u1] x [v0, v1] that holds every texel of `texture` that is not fully
    // transparent, its bilinear neighbours included ([su0, su1] x [sv0, sv1]; empty when all are
    // transparent); false when not known.
    virtual bool seenPart(const void* /*texture*/, float /*u0*/, float /*v0*/, float /*u1*/, float /*v1*/, float& /*su0*/,
                          float& /*sv0*/, float& /*su1*/, float& /*sv1*/) const {
        return false;
    }
    // A number that changes whenever the pixels of `texture` change; 0 when not known.
    virtual uint64_t stamp(const void* /*texture*/) const { return 0; }
    // A picture of width x height pixels kept by the device that the batcher draws into and then
    // draws from (a render target), made or remade at that size; null when there is none.
    virtual const void* layer(int /*width*/, int /*height*/) { return nullptr; }
    // Draws go into `layer` from now on, cleared first when `clear`; null: back into the frame's
    // own target. False when they cannot (they still go where they went).
    virtual bool drawInto(const void* /*layer*/, bool /*clear*/) { return false; }
    // Draws triangles into the current target; `texture` null draws the vertices' colours.
    virtual void drawTriangles(const void* texture, GpuBlend blend, const std::optional<GpuClip>& clip,
                               const GpuVertex* vertices, int vertexCount, const int* indices, int indexCount) = 0;
};

}  // namespace platform
