/*
 * Measures styled glyphs and breaks them into lines, with real font faces when the metrics hold a
 * chain and with a fixed advance per glyph otherwise. shape() is the base: layoutLines() takes its
 * advances, and the preferred sizes, fits() and bestFitSize() are all read off the resulting
 * lines. Each per-glyph vector keeps the index of its input glyph, which lets a TextLine be a
 * plain begin..end range over any of them. Shaped runs are kept in one cache shared by all
 * metrics.
 */
#include "platform/ui/TextMetrics.h"

#include <algorithm>
#include <string>
#include <unordered_map>

#include "platform/render/Font.h"
#include "platform/render/FontFace.h"
#include "platform/ui/FaceChain.h"
#include "platform/ui/FontTable.h"

namespace platform {

namespace {

// Lets a block that is exactly as wide as its box fit despite float rounding.
constexpr float kFitTolerance = 1e-3f;

// Shaped runs in design units, by face and code points: a run's shape does not depend on its
// size, and the same texts are measured again every frame (and at every size best fit tries).
class RunCache {
public:
    static constexpr size_t kMaxRuns = 4096;

    // The returned reference holds until a later call empties the cache, so the caller must be
    // done with one run before it shapes the next.
    const std::vector<FaceGlyph>& shape(const FontFace& face, const std::u32string& run) {
        // Faces live as long as the process (FontLibrary), so their address names them.
        const FontFace* which = &face;
        // The key is the bytes of the face's address followed by those of the code points. The
        // address has a fixed length, so two different pairs cannot give the same key. Reusing
        // m_key spares an allocation on most lookups.
        m_key.assign(reinterpret_cast<const char*>(&which), sizeof(which));
        m_key.append(reinterpret_cast<const char*>(run.data()), run.size() * sizeof(char32_t));
        if (auto it = m_runs.find(m_key); it != m_runs.end()) return it->second;
        // A full cache is emptied as a whole instead of tracking which runs are old; runs still in
        // use are shaped again on their next request.
        if (m_runs.size() >= kMaxRuns) m_runs.clear();
        std::vector<FaceGlyph> glyphs;
        face.shape(run.data(), run.size(), glyphs);
        return m_runs.emplace(m_key, std::move(glyphs)).first->second;
    }

private:
    std::string m_key;
    std::unordered_map<std::string, std::vector<FaceGlyph>> m_runs;
};

// The cache has no lock, so shaping has to stay on one thread.
RunCache& runCache() {
    static RunCache cache;
    return cache;
}

}  // namespace

TextMetrics::TextMetrics(float advance, float lineHeight, float lineSpacing)
    : m_advance(advance), m_lineHeight(lineHeight), m_lineSpacing(lineSpacing) {}

TextMetrics TextMetrics::withFaces(std::shared_ptr<const FaceChain> faces, float lineSpacing) {
    // The line height is read from the chain before the next line moves it away. A null chain
    // leaves metrics with the default fixed measures.
    TextMetrics m(Font::kDefaultAdvance, faces ? faces->lineHeightFactor() : Font::kDefaultLineHeight, lineSpacing);
    m.m_faces = std::move(faces);
    return m;
}

TextMetrics TextMetrics::forFont(const Font* font, float lineSpacing) {
    // Faces found for the font come first; the font's own advance and line height count only when
    // there is no chain, and the defaults only when there is no font either.
    if (std::shared_ptr<const FaceChain> faces = FontTable::current().chainFor(font ? font->name() : std::string()))
        return withFaces(std::move(faces), lineSpacing);
    if (!font) return TextMetrics(Font::kDefaultAdvance, Font::kDefaultLineHeight, lineSpacing);
    return TextMetrics(font->advance(), font->lineHeight(), lineSpacing);
}

std::vector<ShapedGlyph> TextMetrics::shape(const std::vector<StyledGlyph>& glyphs) const {
    std::vector<ShapedGlyph> out(glyphs.size());
    if (!m_faces) {
        for (size_t i = 0; i < glyphs.size(); ++i) out[i].advance = glyphAdvance(glyphs[i].size);
        return out;
    }
    // A control character other than a line break shapes as a space.
    auto shaped = [](char32_t cp) { return cp < 0x20 || cp == 0x7F ? U' ' : cp; };
    std::u32string run;
    size_t i = 0;
    while (i < glyphs.size()) {
        const StyledGlyph& first = glyphs[i];
        // A line break ends the run and keeps its empty entry, with no face.
        if (first.codePoint == U'\n') {
            ++i;
            continue;
        }
        const ChainFace& face = m_faces->faceFor(shaped(first.codePoint), first.bold, first.italic);
        size_t end = i + 1;
        while (end < glyphs.size()) {
            const StyledGlyph& g = glyphs[end];
            // Shaping a whole run at once lets neighbouring letters kern or join. Colour is not
            // compared, so recolouring part of a word does not split it or change its width.
            if (g.codePoint == U'\n' || g.size != first.size || g.bold != first.bold || g.italic != first.italic) break;
            if (&m_faces->faceFor(shaped(g.codePoint), g.bold, g.italic) != &face) break;
            ++end;
        }
        run.clear();
        for (size_t k = i; k < end; ++k) run.push_back(shaped(glyphs[k].codePoint));
        const std::vector<FaceGlyph>& faceGlyphs = runCache().shape(*face.face, run);
        // Converts design units to text units: an advance of 1000 in a face with 2000 units per em
        // is 8 at size 16.
        const float scale = first.size / static_cast<float>(face.face->unitsPerEm());
        for (const FaceGlyph& fg : faceGlyphs) {
            if (fg.cluster >= run.size()) continue;
            // A cluster is the index in the run of the character a glyph belongs to. If one
            // character yields several glyphs, the first is kept for drawing and all their
            // advances add up. If several characters yield one glyph, the first gets it and the
            // others stay without face or width.
            ShapedGlyph& s = out[i + fg.cluster];
            if (s.face == nullptr) {
                // This is the address of the chain's entry, not a copy, so shaped glyphs must not
                // outlive the chain.
                s.face = &face;
                s.glyph = fg.glyph;
                s.xOffset = static_cast<float>(fg.xOffset) * scale;
                s.yOffset = static_cast<float>(fg.yOffset) * scale;
            }
            s.advance += static_cast<float>(fg.advance) * scale;
        }
        i = end;
    }
    return out;
}

std::vector<float> TextMetrics::advances(const std::vector<StyledGlyph>& glyphs) const {
    std::vector<ShapedGlyph> shaped = shape(glyphs);
    std::vector<float> out(shaped.size());
    for (size_t i = 0; i < shaped.size(); ++i) out[i] = shaped[i].advance;
    return out;
}

std::vector<TextLine> TextMetrics::layoutLines(const std::vector<StyledGlyph>& glyphs, float baseSize, bool wrap,
                                               float width) const {
    std::vector<TextLine> lines;
    if (glyphs.empty()) return lines;
    const std::vector<float> advance = advances(glyphs);
    auto emit = [&](size_t begin, size_t end) {
        TextLine line;
        line.begin = begin;
        line.end = end;
        float tallest = 0.0f;
        for (size_t k = begin; k < end; ++k) {
            line.width += advance[k];
            tallest = std::max(tallest, glyphs[k].size);
        }
        // An empty line has no glyph to take a height from, so it gets that of the base size.
        line.height = lineHeight(begin == end ? baseSize : tallest);
        lines.push_back(line);
    };
    const float limit = width + kFitTolerance;
    size_t lineStart = 0;
    float lineWidth = 0.0f;
    bool haveBreak = false;  // a space inside the current line
    size_t lastSpace = 0;
    for (size_t i = 0; i < glyphs.size(); ++i) {
        char32_t cp = glyphs[i].codePoint;
        if (cp == U'\n') {
            emit(lineStart, i);
            lineStart = i + 1;
            lineWidth = 0.0f;
            haveBreak = false;
            continue;
        }
        float a = advance[i];
        if (cp == U' ') {
            // Spaces never overflow a line; they are where it may break.
            haveBreak = true;
            lastSpace = i;
            lineWidth += a;
            continue;
        }
        // The test i > lineStart leaves at least one glyph on every line, so even a box narrower
        // than a glyph makes progress.
        if (wrap && i > lineStart && lineWidth + a > limit) {
            // The line ends before the last space, which belongs to neither line, and the part of
            // the word already passed is summed again for the new one. With advances of 10 and
            // width 45, "ab cd" overflows at d: "ab" is emitted, c carries over with width 10, and
            // d makes it 20.
            if (haveBreak && lastSpace > lineStart) {
                emit(lineStart, lastSpace);
                lineStart = lastSpace + 1;
                haveBreak = false;
                lineWidth = 0.0f;
                for (size_t k = lineStart; k < i; ++k) lineWidth += advance[k];
            }
            // What is left of the word may still be too long: break before this code point.
            if (i > lineStart && lineWidth + a > limit) {
                // With advances of 10 and width 25, "abcde" becomes "ab", "cd" and "e".
                emit(lineStart, i);
                lineStart = i;
                lineWidth = 0.0f;
            }
        }
        lineWidth += a;
    }
    // The last line is emitted even when empty, so text ending in a line break has an empty line
    // after it.
    emit(lineStart, glyphs.size());
    return lines;
}

float TextMetrics::blockHeight(const std::vector<TextLine>& lines) {
    float h = 0.0f;
    for (const TextLine& l : lines) h += l.height;
    return h;
}

float TextMetrics::blockWidth(const std::vector<TextLine>& lines) {
    float w = 0.0f;
    for (const TextLine& l : lines) w = std::max(w, l.width);
    return w;
}

float TextMetrics::preferredWidth(const std::vector<StyledGlyph>& glyphs, float baseSize) const {
    return blockWidth(layoutLines(glyphs, baseSize, false, 0.0f));
}

float TextMetrics::preferredHeight(const std::vector<StyledGlyph>& glyphs, float baseSize, bool wrap,
                                   float width) const {
    return blockHeight(layoutLines(glyphs, baseSize, wrap, width));
}

bool TextMetrics::fits(const std::vector<StyledGlyph>& glyphs, float baseSize, bool wrap, Vector2 box) const {
    auto lines = layoutLines(glyphs, baseSize, wrap, box.x);
    // Width is checked even when wrapping, because a single glyph can be wider than the box.
    return blockWidth(lines) <= box.x + kFitTolerance && blockHeight(lines) <= box.y + kFitTolerance;
}

std::vector<Vector2> TextMetrics::lineOrigins(const std::vector<TextLine>& lines, const Rect& box,
                                             TextAnchor anchor) {
    Vector2 f = textAnchorFraction(anchor);
    // y points up, so the block hangs from its top: in a box from 0 to 100, a block 40 high set to
    // the middle starts at 100 - 60 * 0.5 = 70. A block taller than the box makes the free space
    // negative, and a centred one then sticks out equally at both ends.
    float top = box.yMax() - (box.height - blockHeight(lines)) * f.y;
    std::vector<Vector2> out;
    out.reserve(lines.size());
    for (const TextLine& line : lines) {
        out.emplace_back(box.xMin() + (box.width - line.width) * f.x, top);
        top -= line.height;
    }
    return out;
}

int TextMetrics::bestFitSize(const std::function<std::vector<StyledGlyph>(float size)>& glyphsAt, int minSize,
                             int maxSize, bool wrap, Vector2 box) const {
    if (maxSize < minSize) maxSize = minSize;
    // Sizes are tried from the largest down, so the first that fits is the answer. minSize is
    // returned untested, as the fallback when nothing larger fits.
    for (int size = maxSize; size > minSize; --size) {
        float s = static_cast<float>(size);
        if (fits(glyphsAt(s), s, wrap, box)) return size;
    }
    return minSize;
}

}  // namespace platform
