#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// One glyph as FreeType draws it: 8-bit coverage rows, top row first, placed by its bearings
// (left: pixels right of the pen, top: pixels above the baseline).
struct GlyphBitmap {
    int width = 0;
    int height = 0;
    int left = 0;
    int top = 0;
    std::vector<uint8_t> coverage;  // width * height
};

// One glyph out of HarfBuzz's shaping, in the face's design units; `cluster` is the index of the
// code point it came from.
struct FaceGlyph {
    uint32_t glyph = 0;
    uint32_t cluster = 0;
    int32_t advance = 0;
    int32_t xOffset = 0;
    int32_t yOffset = 0;
};

// A font file opened twice over: HarfBuzz shapes text with it (unhinted, in design units, so
// advances scale linearly with the size) and FreeType rasterises its glyphs at a pixel size.
// Not copyable; faces are shared through FontLibrary.
class FontFace {
public:
    // Opens face `index` of the file at `path` (a .ttf, .otf or .ttc); nullptr and *error when
    // the file is missing or is not a font.
    static std::shared_ptr<FontFace> open(const std::string& path, int index = 0, std::string* error = nullptr);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    const std::string& path() const { return m_path; }
    int unitsPerEm() const { return m_unitsPerEm; }
    // Above the baseline (positive), below it (negative) and the gap between lines, design units.
    int ascender() const { return m_ascender; }
    int descender() const { return m_descender; }
    int lineGap() const { return m_lineGap; }

    // The glyph of a code point; 0 (the face's "missing" glyph) when it has none.
    uint32_t glyphFor(char32_t codePoint) const;
    // HarfBuzz's own advance of a glyph, design units.
    int32_t advanceOf(uint32_t glyph) const;
    // Shapes `count` code points left to right (kerning on, ligatures off, so that every code
    // point keeps a glyph of its own); `out` is cleared first.
    void shape(const char32_t* codePoints, size_t count, std::vector<FaceGlyph>& out) const;
    // The glyph's coverage at `pixelSize` pixels per em; false when FreeType cannot draw it.
    bool rasterize(uint32_t glyph, int pixelSize, GlyphBitmap& out) const;

private:
    FontFace() = default;
    struct Handles;
    std::unique_ptr<Handles> m_handles;
    std::string m_path;
    int m_unitsPerEm = 1000;
    int m_ascender = 800;
    int m_descender = -200;
    int m_lineGap = 0;
};

}  // namespace platform
