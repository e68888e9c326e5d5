#pragma once

#include <array>
#include <cstdint>

#include "platform/render/RasterAffine.h"
#include "platform/scene/Color.h"
#include "platform/scene/Rect.h"

namespace platform {

class Rasterizer;

// How one dot-matrix glyph is drawn.
struct GlyphStyle {
    Color top = Color::white();     // colour of the top row (a vertical gradient runs to bottom)
    Color bottom = Color::white();
    bool bold = false;    // every stroke one target pixel thicker, to the right
    bool italic = false;  // sheared by 0.2 (x moves right by 0.2 of the height above the cell bottom)
};

// Draws the 5 x 7 dot-matrix glyphs of the built-in font. The glyph is scaled into its cell (a
// local rectangle, advance wide and one line high): the cell is split into 6 columns and 9 rows,
// the glyph takes columns 0..4 and rows 1..7 (counted from the top), leaving a column between
// letters and a row above and below. Each set dot is one solid quad, so a glyph is as crisp as
// the target's pixel grid allows.
class GlyphDrawing {
public:
    static constexpr int kColumns = 5;
    static constexpr int kRows = 7;
    // Rows top first; in a row, bit (kColumns - 1 - column) is the dot of that column.
    using Rows = std::array<uint8_t, kRows>;

    // `cell` is in the local space that `toTarget` maps to target pixels.
    static void draw(Rasterizer& raster, const Rows& rows, const Rect& cell, const RasterAffine& toTarget,
                     const GlyphStyle& style);
};

}  // namespace platform
