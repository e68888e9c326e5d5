/*
 * Packs glyph coverage left to right on shelves of one growing RGBA picture. A request for a new
 * glyph rasterises it, opens a shelf if needed, grows the picture, takes a new version and then
 * writes alpha. Samplers get that version with the pixels, so a changed picture can be told from
 * an old one.
 */
#include "platform/render/GlyphAtlas.h"

#include <algorithm>
#include <atomic>

#include "platform/render/FontFace.h"
#include "platform/render/PixelVersion.h"

namespace platform {

namespace {

std::atomic<int64_t> g_rasterisations{0};

constexpr int kPadding = 1;  // clear pixels around each glyph, so bilinear sampling stays inside it

}  // namespace

GlyphAtlas::GlyphAtlas(const FontFace& face, int pixelSize)
    : m_face(face), m_pixelSize(pixelSize), m_version(PixelVersion::next()) {}

int64_t GlyphAtlas::rasterisations() { return g_rasterisations.load(); }

void GlyphAtlas::grow(int height) {
    if (height <= m_image.height) return;
    // Heights double from 64, so 300 rows give 64, 128, 256, then 512.
    int next = std::max(m_image.height, 64);
    while (next < height) next *= 2;
    // The new number first: whoever watches the versions still finds the old pixels.
    m_version = PixelVersion::next();
    m_image.width = kWidth;
    // Rows are stored top first, so the new rows go at the end and every glyph keeps its place.
    m_image.rgba.resize(static_cast<size_t>(kWidth) * static_cast<size_t>(next) * 4, 0);
    // New pixels are white with zero alpha, so filtering at a glyph's edge fades it without
    // darkening it.
    for (size_t i = static_cast<size_t>(m_image.height) * kWidth * 4; i < m_image.rgba.size(); i += 4) {
        m_image.rgba[i] = m_image.rgba[i + 1] = m_image.rgba[i + 2] = 255;
    }
    m_image.height = next;
}

const AtlasGlyph& GlyphAtlas::glyph(uint32_t glyph) {
    if (auto it = m_glyphs.find(glyph); it != m_glyphs.end()) return it->second;
    ++g_rasterisations;
    GlyphBitmap bitmap;
    AtlasGlyph placed;
    if (m_face.rasterize(glyph, m_pixelSize, bitmap) && bitmap.width > 0 && bitmap.height > 0 &&
        bitmap.width + 2 * kPadding <= kWidth) {
        const int w = bitmap.width + 2 * kPadding;
        const int h = bitmap.height + 2 * kPadding;
        // With the shelf at x 1000, a padded width of 30 would reach 1030, so the glyph starts a
        // new shelf below the tallest one here.
        if (m_shelfX + w > kWidth) {
            m_shelfY += m_shelfHeight;
            m_shelfX = 0;
            m_shelfHeight = 0;
        }
        grow(m_shelfY + h);
        m_version = PixelVersion::next();  // before the pixels change
        placed.x = m_shelfX + kPadding;
        placed.y = m_shelfY + kPadding;
        placed.width = bitmap.width;
        placed.height = bitmap.height;
        for (int row = 0; row < bitmap.height; ++row) {
            for (int col = 0; col < bitmap.width; ++col) {
                const size_t at = (static_cast<size_t>(placed.y + row) * kWidth + static_cast<size_t>(placed.x + col)) * 4;
                m_image.rgba[at + 3] = bitmap.coverage[static_cast<size_t>(row) * static_cast<size_t>(bitmap.width) +
                                                       static_cast<size_t>(col)];
            }
        }
        m_shelfX += w;
        m_shelfHeight = std::max(m_shelfHeight, h);
    }
    placed.left = bitmap.left;
    placed.top = bitmap.top;
    // Failures are stored too. The reference outlives later insertions, as unordered_map never
    // moves its elements.
    return m_glyphs.emplace(glyph, placed).first->second;
}

RasterSource GlyphAtlas::source(FilterMode filter) const {
    RasterSource out = RasterSource::of(m_image, filter, TextureWrapMode::Clamp);
    out.version = m_version;
    return out;
}

}  // namespace platform
