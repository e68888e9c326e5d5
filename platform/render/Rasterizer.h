#pragma once

#include <cstdint>
#include <optional>

#include "platform/render/RasterFill.h"
#include "platform/render/RasterCommand.h"
#include "platform/render/RasterMask.h"
#include "platform/render/RasterPiece.h"
#include "platform/render/RasterQuad.h"
#include "platform/render/RasterSource.h"
#include "platform/render/RasterTarget.h"
#include "platform/scene/Color.h"
#include "platform/scene/Rect.h"

namespace platform {

class GpuBatcher;
class RasterFrame;

// Texture borders of a 9-slice, in texture pixels: left, bottom, right, top.
struct RasterBorder {
    float left = 0.0f;
    float bottom = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
};

// The software rasteriser: draws quads into one target, deterministically.
//
// Coverage: a pixel belongs to a quad when its centre (x + 0.5, y + 0.5) is inside the quad's
// transformed outline. A centre exactly on an edge belongs to the quad to the right of it, or,
// for a horizontal edge, to the quad above it (y up): an upright quad covers the centres in
// [xMin, xMax) x [yMin, yMax), and two quads that share an edge (the same corner values, as the
// pieces of one sliced or tiled draw do) neither overlap nor leave a gap. All maths is IEEE double
// in a fixed order, so the same input gives the same pixels on every run.
//
// Colour: texel (nearest or bilinear, with the source's wrap mode) x tint, each channel clamped to
// 0..1, then blended with straight alpha a: rgb = src·a + dst·(1 − a) and alpha = a + dst·(1 − a)
// (so a drawing over an opaque picture stays opaque), rounded to the nearest byte.
//
// Every draw obeys the clip rectangle and the mask set on the rasteriser. The pixel count goes up
// by one for every pixel a draw blends into (coverage, fill, clip and mask passed), whatever its
// alpha; clearing is not counted.
class Rasterizer {
public:
    explicit Rasterizer(RasterTarget target) : m_target(target) {}

    const RasterTarget& target() const { return m_target; }

    // Sets every pixel (or those whose centre is inside `region`, in target pixels) to `color`,
    // ignoring clip and mask.
    void clear(Color color);
    void clear(Color color, Rect region);

    // Draws only pixels whose centre lies in `clip` (target pixels, min inclusive, max exclusive);
    // none draws everywhere.
    void setClip(std::optional<Rect> clip) { m_clip = clip; }
    const std::optional<Rect>& clip() const { return m_clip; }

    // The mask later draws test; the mask is not owned and must outlive its use. A null mask with
    // VisibleInside draws nothing (nothing covers), with VisibleOutside draws everywhere.
    void setMask(const RasterMask* mask, RasterMaskMode mode) {
        m_mask = mask;
        m_maskMode = mode;
    }

    // A textured quad: the whole local rectangle shows quad.uv of the source.
    void drawQuad(const RasterQuad& quad, const RasterSource& source);
    // A quad of one colour (quad.tint); uv is ignored.
    void drawSolid(const RasterQuad& quad);
    // A 9-slice: the corners keep their size (border texels x unitsPerTexel local units), the edges
    // stretch along one axis and the centre along both. When the quad is too small for two
    // borders, both shrink in proportion. quad.uv is the sprite's rectangle in the texture.
    void drawSliced(const RasterQuad& quad, const RasterSource& source, RasterBorder border, float unitsPerTexel);
    // Repeats quad.uv of the source from the local rectangle's bottom-left corner, one tile being
    // the uv rectangle's texel size x unitsPerTexel local units; the last row and column are cut.
    // More than kMaxTiles tiles log a warning and draw one stretched quad instead.
    void drawTiled(const RasterQuad& quad, const RasterSource& source, float unitsPerTexel);
    // A textured quad cut by a fill (RasterFill).
    void drawFilled(const RasterQuad& quad, const RasterSource& source, const RasterFill& fill);

    // Marks in `mask` the pixels of the quad where the source's sampled alpha exceeds alphaCutoff
    // (tint, clip and the rasteriser's mask are ignored; nothing is counted).
    void drawIntoMask(RasterMask& mask, const RasterQuad& quad, const RasterSource& source, float alphaCutoff = 0.2f) const;
    // The number drawIntoMask notes into the mask for that draw (RasterMask::noteDraw).
    static uint64_t maskDrawHash(const RasterQuad& quad, const RasterSource& source, float alphaCutoff = 0.2f);

    // Sends the pieces of later draws to the GPU (GpuBatcher) instead of rasterising them; none
    // rasterises again. The target must then be transparent black: it keeps the pieces the GPU
    // cannot draw as they are (a fill's cut, a mask that is no rectangle, a repeating texture
    // beyond its edge), which are rasterised into it, laid over the GPU's picture in their place
    // and wiped again. A clear becomes a GPU fill. Pixels drawn on the GPU are not counted.
    void setGpu(GpuBatcher* gpu) { m_gpu = gpu; }
    GpuBatcher* gpu() const { return m_gpu; }

    // Records later draws and clears into `frame` (as RasterCommand) instead of drawing them, for
    // the frame to draw them later, tile by tile (RasterFrame); none draws again. Marks made into
    // a mask are not recorded: they are made at once. Nothing recorded is counted here.
    void setRecorder(RasterFrame* frame) { m_recorder = frame; }
    // Draws a recorded command, with the clip and mask it was recorded with, as it would have
    // been drawn then.
    void draw(const RasterCommand& command);
    // Draws only into the pixels [x0, x1) x [y0, y1) (a tile of the target), whatever the clip,
    // and keeps every draw on this thread. Within the region the pixels come out as without it.
    void setRegion(int x0, int y0, int x1, int y1);

    // Pixels blended since construction or the last reset.
    int64_t pixelsWritten() const { return m_pixels; }
    void resetPixelCount() { m_pixels = 0; }

    static constexpr int64_t kMaxTiles = 65536;

private:
    using Piece = RasterPiece;
    enum class Shade { Texture, Solid, Mask };
    // Draws one quad piece and answers how many pixels it blended (or marked, for Shade::Mask).
    int64_t drawPiece(const Piece& piece, Shade shade, const RasterSource* source, const RasterFill* fill,
                      RasterMask* maskOut, float alphaCutoff) const;
    int64_t rasterPiece(const Piece& piece, Shade shade, const RasterSource* source, const RasterFill* fill,
                        RasterMask* maskOut, float alphaCutoff) const;
    // Sends a piece to the GPU; false when it must be rasterised.
    bool gpuPiece(const Piece& piece, Shade shade, const RasterSource* source, const RasterFill* fill) const;
    // Rasterises a piece into the transparent target and lays it over the GPU's picture.
    int64_t compositePiece(const Piece& piece, Shade shade, const RasterSource* source, const RasterFill* fill) const;
    static Piece pieceOf(const RasterQuad& quad);

    RasterTarget m_target;
    std::optional<Rect> m_clip;
    const RasterMask* m_mask = nullptr;
    RasterMaskMode m_maskMode = RasterMaskMode::None;
    int64_t m_pixels = 0;
    GpuBatcher* m_gpu = nullptr;
    RasterFrame* m_recorder = nullptr;
    bool m_region = false;  // draws are cut to [m_regionX0, m_regionX1) x [m_regionY0, m_regionY1)
    int m_regionX0 = 0, m_regionY0 = 0, m_regionX1 = 0, m_regionY1 = 0;
};

}  // namespace platform
