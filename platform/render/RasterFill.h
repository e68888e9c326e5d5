#pragma once

namespace platform {

// How a filled quad is cut.
enum class RasterFillMethod { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };

// The cut of a filled quad, decided per pixel in the quad's own 0..1 coordinates (s across the
// local x axis, t across the local y axis).
//
// `origin` depends on the method, as UI images number it:
// - Horizontal: 0 left, 1 right (the side the fill grows from);
// - Vertical: 0 bottom, 1 top;
// - Radial90 (pivot at a corner): 0 bottom-left, 1 top-left, 2 top-right, 3 bottom-right;
// - Radial180 (pivot at the middle of an edge): 0 bottom, 1 left, 2 top, 3 right;
// - Radial360 (pivot at the centre, sweep starting towards): 0 bottom, 1 right, 2 top, 3 left.
// Other origins read 0.
//
// A radial sweep covers `amount` of its angle (90, 180 or 360 degrees). Clockwise: Radial360
// starts at the origin direction and turns clockwise; Radial90 and Radial180 start at the edge
// that a clockwise turn leaves from (bottom-left clockwise starts along the left edge, going up,
// and turns towards the bottom edge). Counter-clockwise is the mirror image. `amount` is clamped
// to 0..1: 0 draws nothing, 1 draws the whole quad.
struct RasterFill {
    RasterFillMethod method = RasterFillMethod::Horizontal;
    int origin = 0;
    float amount = 1.0f;
    bool clockwise = true;

    // Whether the point (s, t) of the quad is inside the fill.
    bool covers(double s, double t) const;
};

}  // namespace platform
