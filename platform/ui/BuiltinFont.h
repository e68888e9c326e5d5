#pragma once

#include <array>
#include <cstdint>

namespace platform {

// The glyphs of the bitmap font that draws text where no face file is found (FontTable): a
// 5 x 7 dot matrix for every printable ASCII character (U+0020..U+007E); every other code point
// shows a hollow box. The drawing code scales a glyph into its advance x line-height cell.
class BuiltinFont {
public:
    static constexpr int kColumns = 5;
    static constexpr int kRows = 7;
    using Rows = std::array<uint8_t, kRows>;

    // True for printable ASCII, the characters with a glyph of their own.
    static bool hasGlyph(char32_t codePoint) { return codePoint >= 0x20 && codePoint <= 0x7E; }
    // The glyph's rows, top first; in a row, bit (kColumns - 1 - column) is the dot of that
    // column, column 0 being the left one.
    static Rows rows(char32_t codePoint);
    // Whether the dot at (column, row), row 0 at the top, is set; false outside the matrix.
    static bool dot(char32_t codePoint, int column, int row);
};

}  // namespace platform
