#pragma once

#include <array>
#include <memory>
#include <vector>

namespace platform {

class FontFace;

// One face of a chain in one style. A style the family has no file for draws its regular file
// with a synthetic bold (every stroke one pixel thicker) or slant.
struct ChainFace {
    std::shared_ptr<FontFace> face;
    bool syntheticBold = false;
    bool syntheticItalic = false;
};

// The faces a font draws with, first choice first: a code point takes the first face that has
// a glyph for it (Latin from one family, Chinese from the next, ...). Each of the four styles
// has the same families in the same order. The line metrics are those of the first face.
class FaceChain {
public:
    // `styles` by FontStyle order (normal, bold, italic, bold and italic); none may be empty.
    explicit FaceChain(std::array<std::vector<ChainFace>, 4> styles);

    const std::vector<ChainFace>& faces(bool bold, bool italic) const;
    // The face that draws `codePoint` in that style: the first with a glyph for it, else the first.
    const ChainFace& faceFor(char32_t codePoint, bool bold, bool italic) const;

    // Relative to the font size: a line's height (ascender to descender plus the line gap), the
    // ascender and the descender (below 0).
    float lineHeightFactor() const { return m_lineHeight; }
    float ascentFactor() const { return m_ascent; }
    float descentFactor() const { return m_descent; }

private:
    std::array<std::vector<ChainFace>, 4> m_styles;
    float m_lineHeight = 1.2f;
    float m_ascent = 0.8f;
    float m_descent = -0.2f;
};

}  // namespace platform
