#pragma once

#include <cstdint>
#include <unordered_map>

#include "platform/render/Image.h"
#include "platform/render/RasterSource.h"

namespace platform {

class FontFace;

// Where a glyph sits in its atlas: a rectangle of the atlas picture (x, y from its top row) and
// the bearings that place it against the pen (left: pixels right of it, top: pixels above the
// baseline). An empty glyph (a space) has no rectangle.
struct AtlasGlyph {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    int left = 0;
    int top = 0;
    bool empty() const { return width <= 0 || height <= 0; }
};

// The glyphs of one face at one pixel size, each rasterised once, on first use, into one
// picture (white, the glyph's coverage as alpha) packed in shelves 1024 pixels wide that grows
// downwards. A glyph already in the atlas costs a lookup; a frame whose text did not change
// rasterises nothing.
class GlyphAtlas {
public:
    static constexpr int kWidth = 1024;

    GlyphAtlas(const FontFace& face, int pixelSize);
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    int pixelSize() const { return m_pixelSize; }
    // The glyph's place, rasterising it now when it is new (a glyph FreeType cannot draw is
    // kept as empty).
    const AtlasGlyph& glyph(uint32_t glyph);
    // The picture as the rasteriser samples it. Valid until the next glyph() that adds a glyph.
    RasterSource source(FilterMode filter) const;
    const Image& image() const { return m_image; }
    size_t glyphCount() const { return m_glyphs.size(); }

    // Glyphs rasterised by every atlas since the process started.
    static int64_t rasterisations();

private:
    void grow(int height);

    const FontFace& m_face;
    int m_pixelSize;
    Image m_image;
    std::unordered_map<uint32_t, AtlasGlyph> m_glyphs;
    int m_shelfX = 0;
    int m_shelfY = 0;
    int m_shelfHeight = 0;
    uint64_t m_version;  // PixelVersion of the picture
};

}  // namespace platform
