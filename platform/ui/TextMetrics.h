#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/scene/Rect.h"
#include "platform/scene/Vector2.h"
#include "platform/ui/RichText.h"
#include "platform/ui/TextAnchor.h"

namespace platform {

class FaceChain;
class Font;
struct ChainFace;

// One laid-out line: glyphs [begin, end) of the glyph list, its width and its height.
struct TextLine {
    size_t begin = 0;
    size_t end = 0;
    float width = 0.0f;
    float height = 0.0f;
};

// One glyph as shaped: the face that draws it (none for a line break, for a code point merged
// into the one before it, and in the built-in font), its glyph there and its advance and offset
// in the text's units.
struct ShapedGlyph {
    const ChainFace* face = nullptr;
    uint32_t glyph = 0;
    float advance = 0.0f;
    float xOffset = 0.0f;
    float yOffset = 0.0f;
};

// Exact text measurement, with the real faces of the font's chain (FontTable) or, where it has
// none, the built-in bitmap font:
//  - with faces, a glyph advances what HarfBuzz shapes it to (each run of one face, size and
//    style shaped whole, so kerning applies), and a line is the first face's line height ·
//    size · lineSpacing high;
//  - with the built-in font, a glyph advances advance·size (0.6 by default) and a line is
//    lineHeight·size·lineSpacing high (lineHeight 1.2 by default);
//  - size is the largest glyph size on the line (the base size for an empty line);
//  - lines wrap greedily at spaces (the space at a break is dropped), a word longer than the
//    line breaks before the code point that would overflow, and "\n" always breaks.
class TextMetrics {
public:
    explicit TextMetrics(float advance = 0.6f, float lineHeight = 1.2f, float lineSpacing = 1.0f);
    // Metrics that measure with `faces` (null: the built-in font's defaults).
    static TextMetrics withFaces(std::shared_ptr<const FaceChain> faces, float lineSpacing = 1.0f);
    // The metrics of `font`: its faces in the font table, else its own built-in metrics (the
    // defaults when there is no font).
    static TextMetrics forFont(const Font* font, float lineSpacing = 1.0f);

    // The faces measured with; null for the built-in font.
    const FaceChain* faces() const { return m_faces.get(); }
    // Every glyph's shape, one per glyph of `glyphs`.
    std::vector<ShapedGlyph> shape(const std::vector<StyledGlyph>& glyphs) const;
    // The advances of shape().
    std::vector<float> advances(const std::vector<StyledGlyph>& glyphs) const;

    float advance() const { return m_advance; }
    float lineHeightFactor() const { return m_lineHeight; }
    float lineSpacing() const { return m_lineSpacing; }

    // The built-in font's advance at a size.
    float glyphAdvance(float size) const { return m_advance * size; }
    float lineHeight(float size) const { return m_lineHeight * size * m_lineSpacing; }

    // The lines of `glyphs`; with `wrap` they break to fit `width`. `baseSize` sizes empty lines.
    // An empty text has no lines.
    std::vector<TextLine> layoutLines(const std::vector<StyledGlyph>& glyphs, float baseSize, bool wrap,
                                      float width) const;
    static float blockHeight(const std::vector<TextLine>& lines);
    static float blockWidth(const std::vector<TextLine>& lines);

    // The widest line without wrapping.
    float preferredWidth(const std::vector<StyledGlyph>& glyphs, float baseSize) const;
    // The height of the lines wrapped at `width` (unwrapped when `wrap` is false).
    float preferredHeight(const std::vector<StyledGlyph>& glyphs, float baseSize, bool wrap, float width) const;

    // Whether the block of `glyphs`, wrapped at box.x when `wrap`, fits inside `box`.
    bool fits(const std::vector<StyledGlyph>& glyphs, float baseSize, bool wrap, Vector2 box) const;

    // The top-left corner of each line inside `box` (y up): each line aligned across by
    // `anchor`, the block as a whole aligned down. A block larger than the box overflows it
    // evenly for middle alignments, and from its top or bottom edge otherwise.
    static std::vector<Vector2> lineOrigins(const std::vector<TextLine>& lines, const Rect& box, TextAnchor anchor);

    // Best fit / auto-size: the largest integer size in [minSize, maxSize] whose block fits in
    // `box`, else minSize. `glyphsAt(size)` gives the text's glyphs at a base size. A maximum
    // below the minimum is read as the minimum.
    int bestFitSize(const std::function<std::vector<StyledGlyph>(float size)>& glyphsAt, int minSize, int maxSize,
                    bool wrap, Vector2 box) const;

private:
    std::shared_ptr<const FaceChain> m_faces;
    float m_advance;
    float m_lineHeight;
    float m_lineSpacing;
};

}  // namespace platform
