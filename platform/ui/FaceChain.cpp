/*
 * Picks the face that draws a code point in a given style, and derives size-relative line metrics
 * from the first normal face.
 */
#include "platform/ui/FaceChain.h"

#include <stdexcept>

#include "platform/render/FontFace.h"

namespace platform {

FaceChain::FaceChain(std::array<std::vector<ChainFace>, 4> styles) : m_styles(std::move(styles)) {
    for (const auto& faces : m_styles) {
        if (faces.empty() || faces.front().face == nullptr) throw std::logic_error("FaceChain: a style without a face");
    }
    const FontFace& first = *m_styles[0].front().face;
    const float em = static_cast<float>(first.unitsPerEm());
    m_ascent = static_cast<float>(first.ascender()) / em;
    m_descent = static_cast<float>(first.descender()) / em;
    // The descender is negative, so subtracting it adds: 800, -200 and a gap of 90 at 1000 units
    // per em give 1.09.
    m_lineHeight = static_cast<float>(first.ascender() - first.descender() + first.lineGap()) / em;
}

const std::vector<ChainFace>& FaceChain::faces(bool bold, bool italic) const {
    return m_styles[(bold ? 1u : 0u) + (italic ? 2u : 0u)];
}

const ChainFace& FaceChain::faceFor(char32_t codePoint, bool bold, bool italic) const {
    const std::vector<ChainFace>& list = faces(bold, italic);
    for (const ChainFace& f : list) {
        // Glyph 0 means that the face lacks the code point.
        if (f.face->glyphFor(codePoint) != 0) return f;
    }
    return list.front();
}

}  // namespace platform
