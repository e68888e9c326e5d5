#pragma once

#include <vector>

#include "platform/render/RasterAffine.h"
#include "platform/scene/Color.h"
#include "platform/scene/Rect.h"
#include "platform/ui/RichText.h"
#include "platform/ui/TextAnchor.h"
#include "platform/ui/TextDecoration.h"
#include "platform/ui/TextMetrics.h"

namespace platform {

class Rasterizer;

// How a block of text is drawn: lines of styled glyphs in `box` (the label's local rect),
// aligned by `anchor`, each glyph in its colour × `tint`, with a vertical gradient from `top` to
// `bottom` (both white: none) over each line.
//  - With faces, each glyph comes out of the glyph atlas of its face at its size in target
//    pixels (rasterised once; above 32 pixels the sizes go in steps and the glyph is scaled the
//    rest of the way), placed on the line's baseline (the ascent-to-descent band sits in the
//    middle of the line's height); where the map to the target neither turns nor slants and the
//    atlas has the exact size, every glyph lands on whole target pixels. A face's missing bold
//    or italic is synthetic: drawn twice one target pixel apart, or slanted by 0.2.
//  - With the built-in font, each glyph is its 5 × 7 dot matrix scaled into its cell.
//  - A decoration's shadow draws first, then its outline (the glyphs drawn again all round at
//    the outline's width), then the glyphs.
struct TextBlock {
    const std::vector<StyledGlyph>* glyphs = nullptr;
    const std::vector<TextLine>* lines = nullptr;
    const TextMetrics* metrics = nullptr;
    Rect box;
    TextAnchor anchor = TextAnchor::UpperLeft;
    Color tint = Color::white();
    Color top = Color::white();
    Color bottom = Color::white();
    TextDecoration decoration;
};

class TextDrawing {
public:
    static void draw(Rasterizer& raster, const TextBlock& block, const RasterAffine& toTarget);
};

}  // namespace platform
