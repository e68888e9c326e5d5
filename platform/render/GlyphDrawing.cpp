#include "platform/render/GlyphDrawing.h"

#include "platform/render/Rasterizer.h"

namespace platform {

namespace {

Color lerp(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

}  // namespace

void GlyphDrawing::draw(Rasterizer& raster, const Rows& rows, const Rect& cell, const RasterAffine& toTarget,
                        const GlyphStyle& style) {
    const double dotW = static_cast<double>(cell.width) / (kColumns + 1);
    const double dotH = static_cast<double>(cell.height) / (kRows + 2);
    RasterAffine map = toTarget;
    if (style.italic) {
        // x' = x + 0.2·(y − cell bottom), in the glyph's own space.
        const double k = 0.2;
        RasterAffine shear{1.0, 0.0, k, 1.0, -k * cell.y, 0.0};
        map = toTarget * shear;
    }
    for (int pass = 0; pass < (style.bold ? 2 : 1); ++pass) {
        RasterAffine passMap = pass == 0 ? map : RasterAffine::translate(1.0, 0.0) * map;
        for (int row = 0; row < kRows; ++row) {
            uint8_t bits = rows[static_cast<size_t>(row)];
            if (bits == 0) continue;
            float t = (static_cast<float>(row) + 0.5f) / static_cast<float>(kRows);
            Color color = lerp(style.top, style.bottom, t);
            // Row 0 is the top row of the glyph, one margin row below the cell's top.
            double y0 = cell.y + cell.height - dotH * (row + 2);
            int column = 0;
            while (column < kColumns) {
                if (((bits >> (kColumns - 1 - column)) & 1u) == 0) {
                    ++column;
                    continue;
                }
                // One quad for a run of set dots: no seams inside a stroke.
                int end = column;
                while (end < kColumns && ((bits >> (kColumns - 1 - end)) & 1u) != 0) ++end;
                RasterQuad quad;
                quad.local = Rect(static_cast<float>(cell.x + dotW * column), static_cast<float>(y0),
                                  static_cast<float>(dotW * (end - column)), static_cast<float>(dotH));
                quad.toTarget = passMap;
                quad.tint = color;
                raster.drawSolid(quad);
                column = end;
            }
        }
    }
}

}  // namespace platform
