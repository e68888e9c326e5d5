/*
 * Draws laid-out text through a rasterizer, as dot-matrix cells when the metrics have no faces and
 * otherwise as quads cut from glyph atlases. For real faces the glyphs are shaped once, and
 * FacePass::run() then goes over that same result for the shadow, each outline copy and the text
 * itself, later passes covering earlier ones. Glyphs, shaped glyphs and line ranges share one set
 * of indexes, so the lines must have been laid out from the very glyph vector in the block.
 */
#include "platform/ui/TextDrawing.h"

#include <algorithm>
#include <cmath>

#include "platform/render/FontFace.h"
#include "platform/render/FontLibrary.h"
#include "platform/render/GlyphAtlas.h"
#include "platform/render/GlyphDrawing.h"
#include "platform/render/Rasterizer.h"
#include "platform/ui/BuiltinFont.h"
#include "platform/ui/FaceChain.h"

namespace platform {

namespace {

constexpr double kSlant = 0.2;  // a synthetic italic's shear

// t is not clamped here, so callers keep it in 0..1; 0 gives a and 1 gives b.
Color lerp(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Color alphaTimes(Color c, float alpha) { return {c.r, c.g, c.b, c.a * alpha}; }

// Control characters leave no mark, but both drawing paths still move on by their advance, so
// drawing agrees with the measured width.
bool drawable(char32_t cp) { return cp >= 0x20 && cp != 0x7F; }

// The atlas size a glyph of `pixels` target pixels per em comes from. Above 32 the sizes go in
// steps (2 up to 64, 4 up to 128, 8 beyond) and the glyph is scaled the rest of the way, so that a
// text growing in a tween does not rasterise its glyphs afresh at every size it passes.
int atlasSize(int pixels) {
    if (pixels <= 32) return std::max(pixels, 1);
    // Adding half a step before the integer division rounds to the nearest multiple: 45 becomes 46
    // (step 2), 70 becomes 72 (step 4) and 130 becomes 128 (step 8).
    const int step = pixels <= 64 ? 2 : pixels <= 128 ? 4 : 8;
    return std::min((pixels + step / 2) / step * step, FontLibrary::kMaxPixelSize);
}

// The dot-matrix glyphs, each scaled into its advance × line-height cell.
void drawBuiltin(Rasterizer& raster, const TextBlock& block, const RasterAffine& toTarget) {
    const std::vector<StyledGlyph>& glyphs = *block.glyphs;
    const std::vector<TextLine>& lines = *block.lines;
    const TextMetrics& metrics = *block.metrics;
    std::vector<Vector2> origins = TextMetrics::lineOrigins(lines, block.box, block.anchor);
    for (size_t l = 0; l < lines.size() && l < origins.size(); ++l) {
        const TextLine& line = lines[l];
        float x = origins[l].x;
        // An origin is the line's top left corner with y pointing up. All cells of the line stand
        // on this common bottom, whatever their glyph size, so line spacing above 1 shows as room
        // over the glyphs.
        float bottom = origins[l].y - line.height;
        for (size_t i = line.begin; i < line.end && i < glyphs.size(); ++i) {
            const StyledGlyph& g = glyphs[i];
            float advance = metrics.glyphAdvance(g.size);
            if (drawable(g.codePoint)) {
                GlyphStyle style;
                Color base = g.color * block.tint;
                style.top = base * block.top;
                style.bottom = base * block.bottom;
                style.bold = g.bold;
                style.italic = g.italic;
                Rect cell(x, bottom, advance, metrics.lineHeightFactor() * g.size);
                GlyphDrawing::draw(raster, BuiltinFont::rows(g.codePoint), cell, toTarget, style);
            }
            x += advance;
        }
    }
}

// One pass over the glyphs of real faces: every glyph in `colour` (or its own colours when
// `own`), moved by (dx, dy) target pixels.
class FacePass {
public:
    FacePass(Rasterizer& raster, const TextBlock& block, const RasterAffine& toTarget)
        : m_raster(raster), m_block(block), m_toTarget(toTarget) {
        // The root of the determinant is the map's mean linear scale: a map that doubles both axes
        // has determinant 4 and scale 2. Turning or mirroring does not change it.
        m_scale = std::sqrt(std::abs(toTarget.determinant()));
        // Snapping to whole pixels works on each axis by itself, so it needs a map without turn,
        // slant or mirroring.
        m_aligned = toTarget.b == 0.0 && toTarget.c == 0.0 && toTarget.a > 0.0 && toTarget.d > 0.0;
    }

    void run(const std::vector<ShapedGlyph>& shaped, double dx, double dy, const Color* colour) {
        // A map that collapses the text has scale 0, and glyph() divides by the scale. Written
        // this way round, the test also stops a NaN.
        if (!(m_scale > 0.0)) return;
        const std::vector<StyledGlyph>& glyphs = *m_block.glyphs;
        const std::vector<TextLine>& lines = *m_block.lines;
        const TextMetrics& metrics = *m_block.metrics;
        const FaceChain& faces = *metrics.faces();
        const float lineFactor = metrics.lineHeightFactor() * metrics.lineSpacing();
        std::vector<Vector2> origins = TextMetrics::lineOrigins(lines, m_block.box, m_block.anchor);
        for (size_t l = 0; l < lines.size() && l < origins.size(); ++l) {
            const TextLine& line = lines[l];
            // Undoes the line height to get back the largest glyph size in the line, which places
            // the baseline shared by all its glyphs. With height 24, factor 1.5, ascent 0.75 and
            // descent -0.25, tallest is 16, the band is 16, and the baseline lies 4 + 12 = 16
            // below the line's top.
            const float tallest = lineFactor > 0.0f ? line.height / lineFactor : 0.0f;
            const float band = (faces.ascentFactor() - faces.descentFactor()) * tallest;
            const float baseline = origins[l].y - (line.height - band) * 0.5f - faces.ascentFactor() * tallest;
            float pen = origins[l].x;
            for (size_t i = line.begin; i < line.end && i < glyphs.size() && i < shaped.size(); ++i) {
                const StyledGlyph& g = glyphs[i];
                const ShapedGlyph& s = shaped[i];
                // shape() leaves the face null for line breaks and for characters merged into an
                // earlier glyph, such as the second letter of a ligature.
                if (s.face != nullptr && drawable(g.codePoint)) {
                    // A decoration pass takes over only the alpha of the glyph and the tint, so
                    // faded text fades its shadow and outline too; the gradient is left out.
                    Color base = colour != nullptr ? alphaTimes(*colour, g.color.a * m_block.tint.a) : g.color * m_block.tint;
                    Color top = colour != nullptr ? base : base * m_block.top;
                    Color bottom = colour != nullptr ? base : base * m_block.bottom;
                    const float cellTop = baseline + faces.ascentFactor() * g.size;
                    const float cellHeight = (faces.ascentFactor() - faces.descentFactor()) * g.size;
                    // The second pass of a synthetic bold is shifted by one target pixel, but the
                    // pen's advance stays the same, so bold text keeps its measured width.
                    for (int pass = 0; pass < (s.face->syntheticBold ? 2 : 1); ++pass) {
                        glyph(s, g.size, pen + s.xOffset, baseline + s.yOffset, dx + pass, dy, top, bottom, cellTop,
                              cellHeight);
                    }
                }
                pen += s.advance;
            }
        }
    }

private:
    void glyph(const ShapedGlyph& s, float size, float penX, float baseline, double dx, double dy, Color top,
               Color bottom, float cellTop, float cellHeight) {
        const int exact = static_cast<int>(std::lround(size * m_scale));
        GlyphAtlas& atlas = FontLibrary::atlas(*s.face->face, atlasSize(exact));
        const AtlasGlyph& at = atlas.glyph(s.glyph);
        if (at.empty()) return;
        // Atlas pixels per target pixel. Size 20 at scale 2.25 needs 45 pixels and gets the 46
        // pixel atlas, so this is about 1.02.
        const double px = static_cast<double>(atlas.pixelSize()) / (static_cast<double>(size) * m_scale);
        RasterAffine map = m_toTarget;
        Rect local;
        // A slanted glyph or one from a stepped atlas size has to be resampled anyway, so only an
        // exact, upright match is snapped.
        bool snapped = m_aligned && !s.face->syntheticItalic && atlas.pixelSize() == exact;
        if (snapped) {
            // The pen on whole target pixels; the glyph's pixels then fall on the target's.
            const double penTx = std::round(m_toTarget.a * penX + m_toTarget.tx + dx);
            const double penTy = std::round(m_toTarget.d * baseline + m_toTarget.ty + dy);
            const double x0 = penTx + at.left, y0 = penTy + at.top - at.height;
            // The snapped corner is taken back to local units because the quad goes through the
            // map again. dx and dy are already in the pen here, so this branch must not translate
            // the map as well.
            local = Rect(static_cast<float>((x0 - m_toTarget.tx) / m_toTarget.a),
                         static_cast<float>((y0 - m_toTarget.ty) / m_toTarget.d),
                         static_cast<float>(at.width / m_toTarget.a), static_cast<float>(at.height / m_toTarget.d));
        } else {
            // This comes to size / atlas pixel size, so the glyph keeps its true size whatever
            // atlas step was picked.
            const double perPixel = 1.0 / (m_scale * px);  // local units per atlas pixel
            local = Rect(static_cast<float>(penX + at.left * perPixel), static_cast<float>(baseline + (at.top - at.height) * perPixel),
                         static_cast<float>(at.width * perPixel), static_cast<float>(at.height * perPixel));
            if (s.face->syntheticItalic) {
                // x' = x + 0.2·(y − baseline), in the text's own space.
                map = m_toTarget * RasterAffine{1.0, 0.0, kSlant, 1.0, -kSlant * baseline, 0.0};
            }
            // The translation is applied last, after scale and slant, so dx and dy stay in target
            // pixels.
            map = RasterAffine::translate(dx, dy) * map;
        }
        // Snapped atlas pixels match target pixels one to one and can be copied as they are; other
        // placements need filtering.
        const RasterSource source = atlas.source(snapped ? FilterMode::Point : FilterMode::Bilinear);
        const float w = static_cast<float>(source.width), h = static_cast<float>(source.height);
        const float u0 = static_cast<float>(at.x) / w, u1 = static_cast<float>(at.x + at.width) / w;
        // Atlas rows count down from the top while v counts up. In an atlas 256 high, a glyph at
        // row 10 with height 20 covers v from 226/256 to 246/256.
        const float v0 = (h - static_cast<float>(at.y + at.height)) / h, v1 = (h - static_cast<float>(at.y)) / h;
        RasterQuad quad;
        quad.toTarget = map;
        const bool gradient = !(top == bottom) && cellHeight > 0.0f;
        // Each quad has a single tint, so a gradient is built from horizontal strips: one per
        // atlas row for small glyphs, at most 16 for tall ones.
        const int bands = gradient ? std::clamp(at.height, 1, 16) : 1;
        for (int b = 0; b < bands; ++b) {
            // Band b from the glyph's top; its colour is the gradient's at the band's middle.
            const float f0 = static_cast<float>(b) / static_cast<float>(bands);
            const float f1 = static_cast<float>(b + 1) / static_cast<float>(bands);
            const float yTop = local.y + local.height * (1.0f - f0);
            const float yBottom = local.y + local.height * (1.0f - f1);
            quad.local = Rect(local.x, yBottom, local.width, yTop - yBottom);
            quad.uv = Rect(u0, v0 + (v1 - v0) * (1.0f - f1), u1 - u0, (v1 - v0) * (f1 - f0));
            // The gradient is measured over the ascent-to-descent cell and not the glyph's own
            // height, so low and tall letters of one size have the same colour at the same height.
            // With the cell's top at 12 and height 16, a band centred on 4 gets t = 0.5.
            const float t = gradient ? std::clamp((cellTop - (yTop + yBottom) * 0.5f) / cellHeight, 0.0f, 1.0f) : 0.0f;
            quad.tint = lerp(top, bottom, t);
            m_raster.drawQuad(quad, source);
        }
    }

    // The pass keeps references only, so the rasterizer, block and map must outlive it.
    Rasterizer& m_raster;
    const TextBlock& m_block;
    const RasterAffine& m_toTarget;
    double m_scale = 1.0;
    bool m_aligned = false;
};

}  // namespace

void TextDrawing::draw(Rasterizer& raster, const TextBlock& block, const RasterAffine& toTarget) {
    if (block.glyphs == nullptr || block.lines == nullptr || block.metrics == nullptr) return;
    if (block.metrics->faces() == nullptr) {
        drawBuiltin(raster, block, toTarget);
        return;
    }
    const std::vector<ShapedGlyph> shaped = block.metrics->shape(*block.glyphs);
    FacePass pass(raster, block, toTarget);
    const double scale = std::sqrt(std::abs(toTarget.determinant()));
    // Sizes of a decoration are fractions of the font size: the first glyph's (the text's own).
    const float size = block.glyphs->empty() ? 0.0f : block.glyphs->front().size;
    const TextDecoration& d = block.decoration;
    if (d.shadow) {
        const RasterAffine& m = toTarget;
        // The offset is a displacement, so it goes through the linear part of the map without tx
        // and ty. An offset of (0.1, -0.1) at size 20 under a scale of 2 moves the shadow by (4,
        // -4) target pixels.
        const double lx = d.shadowOffset.x * size, ly = d.shadowOffset.y * size;
        pass.run(shaped, m.a * lx + m.c * ly, m.b * lx + m.d * ly, &d.shadowColor);
    }
    if (d.outline) {
        // The radius is at least one pixel, so a thin outline still shows on small text. A width
        // of 0.05 at size 20 and scale 2 gives 2 pixels and 8 copies; at scale 3 it gives 3 pixels
        // and 16, as a wider ring needs more copies to close.
        const double r = std::max(1.0, d.outlineWidth * size * scale);
        const int steps = r > 2.5 ? 16 : 8;
        for (int k = 0; k < steps; ++k) {
            const double angle = 6.283185307179586 * k / steps;
            // Rounding keeps the copies on whole pixels. At radius 1 the eight angles give exactly
            // the eight neighbouring pixels, since 0.707 rounds to 1.
            pass.run(shaped, std::round(r * std::cos(angle)), std::round(r * std::sin(angle)), &d.outlineColor);
        }
    }
    // The text itself goes last, over its decorations, and the null colour selects each glyph's
    // own colour and the gradient.
    pass.run(shaped, 0.0, 0.0, nullptr);
}

}  // namespace platform
