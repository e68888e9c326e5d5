/*
 * Draws the board's sprites and the goal icons as vector shapes on a Pen, choosing the drawing
 * from the sprite's name. BoardArt::Draw tries names and prefixes in a fixed order and stops at
 * the first branch that settles the matter; false means that no drawing was found. Goal handles
 * the icon names: it sends part of them on to Draw under a board name and draws the others itself.
 * The helpers hold shapes used by one or more names, and Parcel calls back into Piece for its
 * label. Shapes are painted back to front, so the order of calls inside a drawing decides what
 * stays visible.
 */
#include "tools/make_art/BoardArt.h"

#include <algorithm>
#include <cmath>

#include "tools/make_art/SpriteName.h"

namespace tovanest::art {

namespace {

constexpr double kPi = 3.14159265358979323846;
using N = SpriteName;

// Layer marks: `layers` small dots along the bottom edge, so each hit-point layer reads apart.
void LayerDots(Pen& p, int layers) {
    const double r = p.S() * 0.06;
    const double y = p.H() - r * 2.2;
    for (int i = 0; i < layers; ++i) {
        // Centres the row on the sprite: three layers give offsets of -2.6, 0 and 2.6 times r, two
        // give -1.3 and 1.3. The step is larger than a dot's diameter of 2 r, so neighbours do not
        // touch. Zero layers draw nothing.
        const double x = p.W() / 2 + (i - (layers - 1) / 2.0) * r * 2.6;
        p.Circle(x, y, r);
        p.Paint(Palette::Snow);
    }
}

// A box obstacle: a rounded square in `fill`, with planks (or cracks) for its layers.
void Box(Pen& p, Rgb fill, int layers, double inset = 0.06) {
    const double m = p.S() * inset;
    p.RoundRect(m, m, p.W() - 2 * m, p.H() - 2 * m, p.S() * 0.14);
    p.Paint(fill);
    const double t = p.Outline() * 0.6;
    // The test on layers leaves a single layer without lines. From two up the lines divide the
    // face evenly: two layers put them at 1/3 and 2/3 of the inner height, three at 1/4, 2/4 and
    // 3/4.
    for (int i = 1; i < std::max(layers, 1) + 1 && layers > 1; ++i) {
        const double y = m + (p.H() - 2 * m) * i / (layers + 1.0);
        p.Line(m * 2, y, p.W() - m * 2, y, Palette::Shade(fill, -0.35), t);
    }
    p.Shine(p.W() * 0.3, p.H() * 0.22, p.S() * 0.14, p.S() * 0.06, 0.45);
}

// A bar along the sprite's long side (edges, strips, poles).
void Bar(Pen& p, Rgb fill) {
    // On a thin strip the usual outline could swallow the fill, so it is capped at a fifth of S().
    // The rectangle is inset by half the outline, which leaves room at the picture's edge for a
    // stroke centred on the path. The cap is set on the pen itself, so it has to come before the
    // shape is painted.
    const double o = std::min(p.Outline(), p.S() * 0.2);
    p.SetOutline(o);
    p.RoundRect(o / 2, o / 2, p.W() - o, p.H() - o, p.S() * 0.3);
    p.Paint(fill);
}

// Lays the arrow out along u, with its tip at len / 2 and its tail at -len / 2, then at() turns
// and moves each corner. As y grows downwards, a positive angle turns clockwise: 0 points right,
// kPi / 2 down and -kPi / 2 up. The shaft is 0.44 of len across and the head 0.88, so an arrow
// needs nearly as much room across as along.
void Arrow(Pen& p, double cx, double cy, double len, double angle, Rgb fill) {
    const double c = std::cos(angle), s = std::sin(angle);
    auto at = [&](double u, double v) { return std::pair<double, double>{cx + u * c - v * s, cy + u * s + v * c}; };
    const double w = len * 0.22;
    p.Polygon({at(len / 2, 0), at(len * 0.05, -w * 2), at(len * 0.05, -w), at(-len / 2, -w), at(-len / 2, w), at(len * 0.05, w),
               at(len * 0.05, w * 2)});
    p.Paint(fill);
}

// Painted as body, neck, fuse and spark, each over the end of the part before it, which hides the
// joins. The body sits left of the middle and low, to leave the top right corner for the fuse.
void Bomb(Pen& p) {
    const double s = p.S();
    p.Circle(s * 0.47, s * 0.56, s * 0.34);
    p.Paint(Palette::Dusk);
    p.RoundRect(s * 0.56, s * 0.16, s * 0.16, s * 0.14, s * 0.03);
    p.Paint(Palette::Stone);
    p.Line(s * 0.66, s * 0.16, s * 0.78, s * 0.06, Palette::Ink, p.Outline());
    p.Star(s * 0.8, s * 0.08, s * 0.1, s * 0.045, 5);
    p.Paint(Palette::Gold);
    p.Shine(s * 0.36, s * 0.44, s * 0.1, s * 0.06, 0.5);
}

void Rainbow(Pen& p) {
    const double s = p.S();
    cairo_t* cr = p.Cairo();
    // Six slices of 60 degrees, one in each piece colour. cairo_arc joins the current point to the
    // start of its arc, so starting at the centre and closing the path makes a slice. The slices
    // get no stroke of their own; the ring after the loop outlines the whole wheel, and the hub
    // covers the point where they meet.
    for (int i = 0; i < 6; ++i) {
        const Rgb c = Palette::Piece(i + 1);
        cairo_new_path(cr);
        cairo_move_to(cr, s / 2, s / 2);
        cairo_arc(cr, s / 2, s / 2, s * 0.42, 2 * kPi * i / 6, 2 * kPi * (i + 1) / 6);
        cairo_close_path(cr);
        p.FillOnly(c);
    }
    p.Circle(s / 2, s / 2, s * 0.42);
    p.StrokeOnly(Palette::Ink, p.Outline());
    p.Circle(s / 2, s / 2, s * 0.14);
    p.Paint(Palette::Snow);
    p.Shine(s * 0.36, s * 0.3, s * 0.1, s * 0.05, 0.6);
}

void FlyBomb(Pen& p) {
    const double s = p.S();
    p.Polygon({{s * 0.1, s * 0.55}, {s * 0.9, s * 0.2}, {s * 0.55, s * 0.88}, {s * 0.45, s * 0.62}});
    p.Paint(Palette::Snow);
    // The flap reuses two corners of the shape above, (0.45, 0.62) and (0.9, 0.2), so that it
    // folds along the line between them. Move these corners in both lists together.
    p.Polygon({{s * 0.45, s * 0.62}, {s * 0.9, s * 0.2}, {s * 0.38, s * 0.78}});
    p.Paint(Palette::Ice);
    p.Circle(s * 0.24, s * 0.26, s * 0.12);
    p.Paint(Palette::Red);
}

// A coloured ball with a motif (obstacles that take a colour).
void ColourBall(Pen& p, Rgb c, double r) {
    p.Circle(p.W() / 2, p.H() / 2, r);
    p.Paint(c);
    // The highlight is placed and sized from r, so it keeps its place on a ball of any radius.
    p.Shine(p.W() / 2 - r * 0.35, p.H() / 2 - r * 0.4, r * 0.3, r * 0.16);
}

void Bubble(Pen& p, int layers, Rgb tint) {
    const double s = p.S();
    p.Circle(s / 2, s / 2, s * 0.44);
    p.Paint(tint, 0.55);
    // The disc itself counts as the first layer, so the loop adds one ring fewer than there are
    // layers. Each ring lies 0.09 of S() further in: three layers show radii of 0.44, 0.35 and
    // 0.26.
    for (int i = 1; i < layers; ++i) {
        p.Circle(s / 2, s / 2, s * (0.44 - 0.09 * i));
        p.StrokeOnly(Palette::Snow, p.Outline() * 0.7, 0.9);
    }
    p.Shine(s * 0.34, s * 0.3, s * 0.12, s * 0.07, 0.8);
}

void Ice(Pen& p, int layers) {
    const double s = p.S();
    p.RoundRect(s * 0.04, s * 0.04, s * 0.92, s * 0.92, s * 0.12);
    // Each layer after the first moves the shade by another -0.12, and every layer adds a streak
    // 0.2 further right. Four streaks fit across the tile: the fourth starts at 0.8 of S() and
    // ends at 0.98.
    p.Paint(Palette::Shade(Palette::Ice, -0.12 * (layers - 1)), 0.8);
    for (int i = 0; i < layers; ++i) {
        const double k = 0.2 + 0.2 * i;
        p.Line(s * k, s * 0.12, s * (k + 0.18), s * 0.36, Palette::Snow, p.Outline() * 0.6);
    }
    LayerDots(p, layers);
}

void Plant(Pen& p, Rgb leaf, int leaves) {
    const double s = p.S();
    for (int i = 0; i < leaves; ++i) {
        const double a = 2 * kPi * i / leaves;
        // Sine for x and minus cosine for y put the first leaf straight up and the others
        // clockwise from it; five leaves stand 72 degrees apart. The leaves nearly meet in the
        // middle, so the gold centre has to be painted after them.
        p.Ellipse(s / 2 + std::sin(a) * s * 0.2, s / 2 - std::cos(a) * s * 0.2, s * 0.18, s * 0.18);
        p.Paint(leaf);
    }
    p.Circle(s / 2, s / 2, s * 0.14);
    p.Paint(Palette::Gold);
}

// The part is a column letter followed by a row letter. Only l, r, t and b ink an edge, so
// neighbouring pieces join with no line between them: lt gets its left and top edges, mm gets
// none. The folds at 1/4, 2/4 and 3/4 run the full height and so continue from one piece to the
// next below.
void Curtain(Pen& p, const std::string& part) {
    const double w = p.W(), h = p.H();
    const Rgb cloth{200, 70, 110};
    p.Rect(0, 0, w, h);
    p.FillOnly(cloth);
    for (int i = 1; i < 4; ++i) p.Line(w * i / 4.0, 0, w * i / 4.0, h, Palette::Shade(cloth, -0.25), p.Outline() * 0.6);
    if (part.find('t') != std::string::npos && part.size() == 2 && part[1] == 't') p.Line(0, 1, w, 1, Palette::Ink, p.Outline());
    if (part.size() == 2 && part[1] == 'b') p.Line(0, h - 1, w, h - 1, Palette::Ink, p.Outline());
    if (part.size() == 2 && part[0] == 'l') p.Line(1, 0, 1, h, Palette::Ink, p.Outline());
    if (part.size() == 2 && part[0] == 'r') p.Line(w - 1, 0, w - 1, h, Palette::Ink, p.Outline());
}

void Machine(Pen& p, Rgb body) {
    const double s = p.S();
    p.RoundRect(s * 0.06, s * 0.1, s * 0.88, s * 0.84, s * 0.1);
    p.Paint(body);
    p.RoundRect(s * 0.2, s * 0.22, s * 0.6, s * 0.4, s * 0.06);
    p.Paint(Palette::Night);
    // The lamps stand at 0.3, 0.5 and 0.7 of S(), centred below the window, which spans 0.2 to
    // 0.8.
    for (int i = 0; i < 3; ++i) {
        p.Circle(s * (0.3 + 0.2 * i), s * 0.78, s * 0.05);
        p.Paint(Palette::Piece(i + 1));
    }
}

// The board's frame, drawn in a quarter of an empty cell next to the board: which quarter (dx,
// dy: -1 left or up, +1 right or down) and where the board lies (beside it, above or below it,
// both, or only across the corner).
enum class FrameKind { Side, Vertical, Both, Diagonal };
struct FramePiece {
    int dx, dy;
    FrameKind kind;
};
// Indexed by the number in the sprite's name less one, so the order belongs to those names and the
// entries must not be sorted. Each kind appears once for each of the four quarters, which makes
// the 16 entries. For example angle5 is entry 4: the upper left quarter with the board beside it.
constexpr FramePiece kFrames[16] = {
    {+1, +1, FrameKind::Diagonal}, {-1, +1, FrameKind::Vertical}, {+1, +1, FrameKind::Vertical}, {-1, +1, FrameKind::Diagonal},
    {-1, -1, FrameKind::Side},     {-1, +1, FrameKind::Side},     {-1, -1, FrameKind::Diagonal}, {+1, -1, FrameKind::Vertical},
    {-1, -1, FrameKind::Vertical}, {+1, -1, FrameKind::Diagonal}, {+1, -1, FrameKind::Side},     {+1, +1, FrameKind::Side},
    {-1, -1, FrameKind::Both},     {+1, -1, FrameKind::Both},     {+1, +1, FrameKind::Both},     {-1, +1, FrameKind::Both},
};

// The number indexes kFrames without a check, so it must be 1 to 16; Draw tests that before
// calling.
void Frame(Pen& p, int n) {
    const FramePiece f = kFrames[n - 1];
    const double w = p.W(), h = p.H();
    const double t = p.S() * 0.36;
    const Rgb rim = Palette::Sand;
    const double line = std::max(1.5, p.S() * 0.08);
    // The strip's inner edge lies on the board's side of the quarter.
    const double xs = f.dx < 0 ? 0 : w - t;  // the strip along the side next to the board
    // The strip hugs the side that dx or dy names. With W(), H() and S() all 50, t is 18: dx -1
    // fills x from 0 to 18 and inks the line at 18, while dx +1 fills 32 to 50 and inks it at 32.
    // The y values follow dy in the same way.
    const double ys = f.dy < 0 ? 0 : h - t;
    const double xo = f.dx < 0 ? t : w - t;  // its outer edge, facing the empty cell
    const double yo = f.dy < 0 ? t : h - t;
    switch (f.kind) {
        case FrameKind::Side:
            p.Rect(xs, 0, t, h);
            p.FillOnly(rim);
            p.Line(xo, 0, xo, h, Palette::Ink, line);
            break;
        case FrameKind::Vertical:
            p.Rect(0, ys, w, t);
            p.FillOnly(rim);
            p.Line(0, yo, w, yo, Palette::Ink, line);
            break;
        case FrameKind::Both:
            p.Rect(xs, 0, t, h);
            p.FillOnly(rim);
            p.Rect(0, ys, w, t);
            p.FillOnly(rim);
            // Both lines stop where they meet, at (xo, yo), so no ink crosses the corner that the
            // two strips share. With dy -1 the upright line runs from yo to h, with dy +1 from 0
            // to yo. The overlap of the strips does not show, since both have the same fill.
            p.Line(xo, f.dy < 0 ? yo : 0, xo, f.dy < 0 ? h : yo, Palette::Ink, line);
            p.Line(f.dx < 0 ? xo : 0, yo, f.dx < 0 ? w : xo, yo, Palette::Ink, line);
            break;
        case FrameKind::Diagonal: {
            // Only the corner of the board touches it: a rounded corner piece.
            const double cx = f.dx < 0 ? 0 : w, cy = f.dy < 0 ? 0 : h;
            cairo_t* cr = p.Cairo();
            cairo_new_path(cr);
            cairo_move_to(cr, cx, cy);
            // The whole disc is drawn round a corner of the picture, and only the quarter inside
            // the picture remains. This path starts at the centre, so the ring below is made
            // afresh with Circle: stroking this one would also ink the line from the centre to the
            // arc.
            cairo_arc(cr, cx, cy, t, 0, 2 * kPi);
            p.FillOnly(rim);
            p.Circle(cx, cy, t);
            p.StrokeOnly(Palette::Ink, line);
            break;
        }
    }
}

void Token(Pen& p, Rgb fill) {
    const double s = p.S();
    p.Circle(s / 2, s / 2, s * 0.42);
    p.Paint(fill);
}


// A parcel (the box obstacle): cardboard with its tape across the lid. Each hit-point layer adds
// to it, so the layers read apart by shape as well as by the dots: a string tied round it, then
// a wooden crate's frame, then iron corners. A coloured parcel carries its colour's tape and the
// piece's own shape on a label.
void Parcel(Pen& p, int layers, int colour) {
    const double s = p.S();
    const Rgb card{206, 150, 92};
    const double m = s * 0.08;
    p.RoundRect(m, m, s - 2 * m, s - 2 * m, s * 0.08);
    p.Paint(card);
    // The lid is inset by half the outline on the left, right and top, so that its plain fill does
    // not paint over the ink round the box.
    p.Rect(m + p.Outline() / 2, m + p.Outline() / 2, s - 2 * m - p.Outline(), s * 0.2);
    p.FillOnly(Palette::Shade(card, 0.18));
    p.Line(m, m + s * 0.22, s - m, m + s * 0.22, Palette::Shade(card, -0.35), p.Outline() * 0.6);
    // Colour 0 means a parcel without a colour: it gets sand tape here and no label further down.
    const Rgb tape = colour >= 1 ? Palette::Piece(colour) : Palette::Sand;
    p.Rect(s * 0.42, m, s * 0.16, s - 2 * m);
    p.FillOnly(tape);
    p.Line(s * 0.42, m, s * 0.42, s - m, Palette::Shade(tape, -0.3), p.Outline() * 0.5);
    p.Line(s * 0.58, m, s * 0.58, s - m, Palette::Shade(tape, -0.3), p.Outline() * 0.5);
    // These tests are thresholds and not separate cases, so a parcel of four layers wears the
    // string, the frame and the corners together, and a lower number drops them from the last one
    // back.
    if (layers >= 2) {  // a string tied round it
        p.Line(m, s * 0.56, s - m, s * 0.56, Palette::Red, s * 0.05);
        p.Ellipse(s * 0.38, s * 0.5, s * 0.08, s * 0.05);
        p.StrokeOnly(Palette::Red, s * 0.035);
        p.Ellipse(s * 0.62, s * 0.5, s * 0.08, s * 0.05);
        p.StrokeOnly(Palette::Red, s * 0.035);
    }
    if (layers >= 3) {  // a crate's wooden frame
        const double t = s * 0.1;
        for (double x : {m, s - m - t}) {
            p.Rect(x, m, t, s - 2 * m);
            p.Paint(Palette::Wood);
        }
        p.Line(m + t, s - m - t * 0.5, s - m - t, m + t * 2.4, Palette::Wood, t * 0.7);
    }
    if (layers >= 4) {  // iron corners
        const double c = s * 0.16;
        for (int i = 0; i < 4; ++i) {
            // Goes through the corners row by row: 0 is top left, 1 top right, 2 bottom left and 3
            // bottom right.
            const double x = i % 2 == 0 ? m : s - m - c, y = i < 2 ? m : s - m - c;
            p.RoundRect(x, y, c, c, c * 0.25);
            p.Paint(Palette::Stone);
            p.Circle(x + c / 2, y + c / 2, c * 0.14);
            p.FillOnly(Palette::StoneDark);
        }
    }
    if (colour >= 1) {
        const double l = s * 0.36;
        p.RoundRect(s / 2 - l / 2, s * 0.32, l, l, l * 0.2);
        p.Paint(Palette::Paper);
        cairo_t* cr = p.Cairo();
        cairo_save(cr);
        // Piece draws at the size of a full sprite, so the context is moved and shrunk to fit the
        // label. The label is 0.36 of S() and the piece 0.8 of that, or 0.288; starting at 0.356
        // both ways it ends at 0.644, centred on the label. The restore has to come before
        // LayerDots, or the dots would be shrunk and moved as well.
        cairo_translate(cr, s / 2 - l * 0.4, s * 0.32 + l * 0.1);
        cairo_scale(cr, l * 0.8 / s, l * 0.8 / s);
        BoardArt::Piece(p, colour, true);
        cairo_restore(cr);
    }
    LayerDots(p, layers);
}

// Cracks across a stone or ice face: `n` zigzags from the rim inwards.
void Cracks(Pen& p, int n, Rgb colour) {
    const double s = p.S();
    static constexpr double kFrom[4][2] = {{0.18, 0.2}, {0.84, 0.3}, {0.24, 0.8}, {0.8, 0.78}};
    for (int i = 0; i < n && i < 4; ++i) {
        const double x = kFrom[i][0] * s, y = kFrom[i][1] * s;
        // The step is 0.3 of the way to the centre. The middle point is pushed sideways by 0.4 of
        // the step and the end point to the other side by 0.3, which makes the zigzag. Taking S()
        // as 1, the crack from (0.18, 0.2) passes (0.312, 0.252) and ends near (0.345, 0.409).
        // There are four starting points, so a larger n still draws four cracks.
        const double dx = (0.5 * s - x) * 0.3, dy = (0.5 * s - y) * 0.3;
        cairo_t* cr = p.Cairo();
        cairo_new_path(cr);
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x + dx + dy * 0.4, y + dy - dx * 0.4);
        cairo_line_to(cr, x + dx * 2 - dy * 0.3, y + dy * 2 + dx * 0.3);
        p.StrokeOnly(colour, std::max(1.0, p.Outline() * 0.6));
    }
}

// A stone statue on its plinth; it cracks as its layers go, and loses its head at the last.
void Statue(Pen& p, int layers) {
    const double s = p.S();
    p.RoundRect(s * 0.06, s * 0.06, s * 0.88, s * 0.88, s * 0.12);
    p.Paint(Palette::Shade(Palette::StoneDark, -0.15));
    p.RoundRect(s * 0.22, s * 0.72, s * 0.56, s * 0.14, s * 0.03);
    p.Paint(Palette::StoneDark);
    p.Polygon({{s * 0.34, s * 0.72}, {s * 0.38, s * 0.42}, {s * 0.62, s * 0.42}, {s * 0.66, s * 0.72}});
    p.Paint(Palette::Stone);
    p.Ellipse(s / 2, s * 0.42, s * 0.18, s * 0.07);
    p.Paint(Palette::Stone);
    if (layers >= 2) {
        p.Circle(s / 2, s * 0.26, s * 0.12);
        p.Paint(Palette::Stone);
        p.Shine(s * 0.46, s * 0.21, s * 0.04, s * 0.03, 0.6);
    } else {
        p.Polygon({{s * 0.42, s * 0.36}, {s * 0.46, s * 0.3}, {s * 0.52, s * 0.34}, {s * 0.58, s * 0.3}, {s * 0.6, s * 0.36}});
        p.Paint(Palette::Stone);
    }
    if (layers <= 2) {  // a chip broken off its shoulder and a piece of the plinth's corner
        // The chips are patches in the colour of the square behind the statue, which makes the
        // stone look cut away. This shade has to stay equal to the one used for that square, and
        // the patches get no outline for the same reason.
        const Rgb tile = Palette::Shade(Palette::StoneDark, -0.15);
        p.Polygon({{s * 0.6, s * 0.36}, {s * 0.72, s * 0.36}, {s * 0.72, s * 0.5}, {s * 0.6, s * 0.46}, {s * 0.56, s * 0.42}});
        p.FillOnly(tile);
        p.Polygon({{s * 0.62, s * 0.71}, {s * 0.8, s * 0.71}, {s * 0.8, s * 0.8}});
        p.FillOnly(tile);
    }
    // Cracks down its body, one for each layer it has lost.
    static constexpr double kCracks[2][4][2] = {{{0.44, 0.44}, {0.5, 0.52}, {0.46, 0.6}, {0.52, 0.7}},
                                                {{0.6, 0.46}, {0.55, 0.54}, {0.6, 0.6}, {0.57, 0.7}}};
    // Three layers give no crack, two give one and one gives two. The clamp keeps k inside the two
    // rows of kCracks; without it zero layers would ask for a third row.
    for (int k = 0; k < 3 - std::clamp(layers, 1, 3); ++k) {
        cairo_t* cr = p.Cairo();
        cairo_new_path(cr);
        cairo_move_to(cr, s * kCracks[k][0][0], s * kCracks[k][0][1]);
        for (int i = 1; i < 4; ++i) cairo_line_to(cr, s * kCracks[k][i][0], s * kCracks[k][i][1]);
        p.StrokeOnly(Palette::Ink, std::max(1.0, p.Outline() * 0.5));
    }
    p.Shine(s * 0.42, s * 0.52, s * 0.03, s * 0.08, 0.45);
    LayerDots(p, layers);
}

// Hard ice: a thick bevelled block, its rim wide enough to show round the piece it holds; two
// layers are two bevels, the last layer cracked.
void HardIce(Pen& p, int layers) {
    const double s = p.S();
    const Rgb ice{120, 186, 232};
    p.RoundRect(s * 0.03, s * 0.03, s * 0.94, s * 0.94, s * 0.1);
    p.Paint(ice, 0.45);
    // The thick rim is nearly opaque; the middle lets the piece frozen in it show through.
    cairo_t* cr = p.Cairo();
    cairo_new_path(cr);
    // Under the even-odd rule the inner rectangle becomes a hole in the outer one, so the fill
    // covers only a band from 0.05 to 0.15 of S() along each side. The rule stays set on the cairo
    // context, so it is put back right after the fill; otherwise it would carry over to later
    // shapes.
    cairo_rectangle(cr, s * 0.05, s * 0.05, s * 0.9, s * 0.9);
    cairo_rectangle(cr, s * 0.15, s * 0.15, s * 0.7, s * 0.7);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    p.FillOnly(ice, 0.55);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    // The bevels lie at margins of 0.13 and 0.23 of S(). The clamp means at least one is drawn and
    // never more than two.
    for (int i = 0; i < std::clamp(layers, 1, 2); ++i) {
        const double m = s * (0.13 + 0.1 * i);
        p.RoundRect(m, m, s - 2 * m, s - 2 * m, s * 0.07);
        p.StrokeOnly(Palette::Snow, p.Outline() * 0.8, 0.8);
    }
    // c chooses the side: 0 draws the left corner lines, from 0.06 to 0.14, and 1 the right ones,
    // from 0.94 to 0.86. The upper pair is snow and the lower pair a shade of the ice, as if light
    // fell from above.
    for (double c : {0.0, 1.0}) {
        p.Line(s * (0.06 + 0.88 * c), s * 0.06, s * (0.14 + 0.72 * c), s * 0.14, Palette::Snow, p.Outline() * 0.6, 0.8);
        p.Line(s * (0.06 + 0.88 * c), s * 0.94, s * (0.14 + 0.72 * c), s * 0.86, Palette::Shade(ice, -0.3), p.Outline() * 0.6);
    }
    if (layers <= 1) Cracks(p, 2, Palette::Snow);
    p.Shine(s * 0.26, s * 0.12, s * 0.12, s * 0.035, 0.7);
    LayerDots(p, layers);
}

// The paint can that spills under-cream: shut (its lid on, a handle over it), open (the cream
// showing, a drip down its side) or empty.
void PaintCan(Pen& p, const std::string& state) {
    const double s = p.S();
    const Rgb can = Palette::Blue;
    cairo_t* cr = p.Cairo();
    if (state == "close") {
        cairo_new_path(cr);
        // With y growing downwards, pi to 2 pi is the upper half of the circle. The handle is
        // drawn before the can so that the can hides its ends, which come down to 0.34 of S()
        // while the can begins at 0.3.
        cairo_arc(cr, s / 2, s * 0.34, s * 0.26, 3.14159265358979323846, 2 * 3.14159265358979323846);
        p.StrokeOnly(Palette::StoneDark, s * 0.05);
    }
    p.RoundRect(s * 0.2, s * 0.3, s * 0.6, s * 0.58, s * 0.06);
    p.Paint(can);
    p.Rect(s * 0.2 + p.Outline() / 2, s * 0.5, s * 0.6 - p.Outline(), s * 0.16);
    p.FillOnly(Palette::Paper);
    p.Drop(s * 0.5, s * 0.58, s * 0.14);
    p.FillOnly(Palette::Shade(can, -0.1));
    if (state == "close") {
        p.Ellipse(s / 2, s * 0.3, s * 0.32, s * 0.08);
        p.Paint(Palette::Stone);
        p.Ellipse(s / 2, s * 0.28, s * 0.2, s * 0.04);
        p.StrokeOnly(Palette::StoneDark, p.Outline() * 0.5);
    } else {
        // The open and the empty can share this rim and differ in the colour inside it. Only the
        // open one adds the heap above the rim and the drip, which ends at 0.5 of S(), where the
        // paper label begins.
        p.Ellipse(s / 2, s * 0.3, s * 0.3, s * 0.08);
        p.Paint(state == "empty" ? Palette::Night : Palette::Snow);
        if (state == "open") {
            p.Ellipse(s * 0.42, s * 0.26, s * 0.16, s * 0.09);
            p.Paint(Palette::Snow);
            p.RoundRect(s * 0.24, s * 0.3, s * 0.08, s * 0.2, s * 0.04);
            p.Paint(Palette::Snow);
        }
    }
    p.Shine(s * 0.3, s * 0.74, s * 0.04, s * 0.08, 0.45);
}

// The reward piece: a small chest banded in gold with a star on its lock.
void RewardChest(Pen& p) {
    const double s = p.S();
    p.RoundRect(s * 0.12, s * 0.42, s * 0.76, s * 0.44, s * 0.06);
    p.Paint(Palette::Wood);
    cairo_t* cr = p.Cairo();
    cairo_new_path(cr);
    cairo_move_to(cr, s * 0.12, s * 0.44);
    // The control points at 0.12 pull the lid upwards but are not reached: halfway along, the
    // curve stands at (0.44 + 3 * 0.12 + 3 * 0.12 + 0.44) / 8 = 0.2 of S(). Its ends at 0.44 lie a
    // little below the top of the box at 0.42, so lid and box overlap.
    cairo_curve_to(cr, s * 0.12, s * 0.12, s * 0.88, s * 0.12, s * 0.88, s * 0.44);
    cairo_close_path(cr);
    p.Paint(Palette::Shade(Palette::Wood, 0.15));
    // The bands are painted over both lid and box and end at 0.86, level with the foot of the box.
    // The lock plate after them spans 0.36 to 0.56 and so covers the seam at 0.44.
    for (double x : {0.26, 0.74}) {
        p.Rect(s * (x - 0.05), s * 0.22, s * 0.1, s * 0.64);
        p.Paint(Palette::Gold);
    }
    p.RoundRect(s * 0.4, s * 0.36, s * 0.2, s * 0.2, s * 0.04);
    p.Paint(Palette::Gold);
    p.Star(s / 2, s * 0.46, s * 0.07, s * 0.03, 5);
    p.FillOnly(Palette::Shade(Palette::Gold, -0.4));
    p.Shine(s * 0.36, s * 0.26, s * 0.08, s * 0.03, 0.6);
}

// The fruit a fruit box lets out: a pear with its leaf, so it reads apart from the round piece.
void Pear(Pen& p) {
    const double s = p.S();
    const Rgb pear{180, 210, 60};
    cairo_t* cr = p.Cairo();
    cairo_new_path(cr);
    // Four curves run clockwise from the top, two down the right side and two up the left. The
    // left control points mirror the right ones about x = 0.5, such as 0.66 with 0.34 and 0.92
    // with 0.08, so a change on one side needs its mirror on the other.
    cairo_move_to(cr, s * 0.5, s * 0.16);
    cairo_curve_to(cr, s * 0.66, s * 0.16, s * 0.62, s * 0.4, s * 0.76, s * 0.56);
    cairo_curve_to(cr, s * 0.92, s * 0.76, s * 0.76, s * 0.94, s * 0.5, s * 0.94);
    cairo_curve_to(cr, s * 0.24, s * 0.94, s * 0.08, s * 0.76, s * 0.24, s * 0.56);
    cairo_curve_to(cr, s * 0.38, s * 0.4, s * 0.34, s * 0.16, s * 0.5, s * 0.16);
    cairo_close_path(cr);
    p.Paint(pear);
    p.Line(s * 0.5, s * 0.17, s * 0.54, s * 0.05, Palette::WoodDark, s * 0.06);
    p.Ellipse(s * 0.66, s * 0.1, s * 0.11, s * 0.05);
    p.Paint(Palette::Green);
    p.Shine(s * 0.36, s * 0.66, s * 0.06, s * 0.1, 0.5);
}

}  // namespace

// Looks up what follows co_ in kSame first, then as a numbered piece, then among the drawings
// below. The name tiles has no prefix and goes straight to Draw. A name that matches none of these
// returns false with nothing painted.
bool BoardArt::Goal(const std::string& n, Pen& p) {
    if (!N::Starts(n, "co_") && n != "tiles") return false;
    if (n == "tiles") return Draw("tiles_roof", p);
    const std::string e = n.substr(3);
    static const std::pair<const char*, const char*> kSame[] = {
        {"basket", "basket_full"}, {"bird", "hat_bird"}, {"bubble", "bubble1"}, {"cups", "cups_cup"},
        {"curtain_middle_3", "curtain_preview"}, {"dogfood", "dogfood_bowl"}, {"emitter", "emitter_pad"},
        {"explodebox", "explodebox_bg"}, {"fruit", "fruitbox_fruit"}, {"fruitbox", "fruitbox_bg"}, {"hardice", "hardice2"},
        {"hardmachine", "hardmachine_body"}, {"hardpipe", "hardpipe_head"}, {"icebox", "icebox_body"}, {"icecage", "icecage1"},
        {"icecube", "icecube1"}, {"juicebox", "juicebox_bg"}, {"molebox", "molebox3"}, {"neonbox", "neonbox_1_9"},
        {"package", "package1"}, {"package_color", "package1_color5"}, {"phonograph", "phonograph"}, {"reward", "reward1"},
        {"rocket", "rocket1"}, {"seed", "seed2"}, {"seedbox", "fruitbox_bg"},
        {"softsweets", "softsweets_small"}, {"statue", "statue3"}, {"tapeline_1", "tapeline_1_1"},
        {"undercreamcan", "paintcan_open"}, {"wardrobe", "wardrobe_door"},
    };
    // The whole remainder has to match, so package does not catch package_color. Draw's answer is
    // returned at once, without trying the branches below, so the second name of each pair must be
    // one that Draw knows.
    for (const auto& [goal, board] : kSame)
        if (e == goal) return Draw(board, p);
    // Piece returns nothing; the comma runs it and then yields true, a form used throughout Goal
    // and Draw. Numbers outside 1 to 6 fall through to the names below.
    if (int c = N::After(e, "item"); c >= 1 && c <= 6) return Piece(p, c, false), true;
    const double s = p.S();
    if (e == "colormachine") return Draw("colormachine_body", p);
    if (e == "fourflower") return Plant(p, Palette::Snow, 4), true;
    if (e == "bowtiebox" || e == "luckybag") {
        // Both names share this block for the choice of colour. The lucky bag returns from inside
        // its own branch, so the box and ribbon after it belong to bowtiebox alone.
        const Rgb c = e == "luckybag" ? Palette::Red : Palette::Piece(5);
        if (e == "luckybag") {
            p.Ellipse(s / 2, s * 0.6, s * 0.36, s * 0.32); p.Paint(c);
            p.Polygon({{s * 0.36, s * 0.14}, {s * 0.64, s * 0.14}, {s * 0.56, s * 0.3}, {s * 0.44, s * 0.3}}); p.Paint(c);
            p.Line(s * 0.4, s * 0.3, s * 0.6, s * 0.3, Palette::Gold, p.Outline());
            return true;
        }
        p.RoundRect(s * 0.14, s * 0.3, s * 0.72, s * 0.58, s * 0.08); p.Paint(c);
        p.Rect(s * 0.44, s * 0.3, s * 0.12, s * 0.58); p.Paint(Palette::Snow);
        p.Ellipse(s * 0.38, s * 0.22, s * 0.12, s * 0.08); p.Paint(Palette::Snow);
        p.Ellipse(s * 0.62, s * 0.22, s * 0.12, s * 0.08); p.Paint(Palette::Snow);
        return true;
    }
    if (e == "button") { Token(p, Palette::Red); p.Circle(s / 2, s / 2, s * 0.26); p.Paint(Palette::Shade(Palette::Red, 0.25)); return true; }
    if (e == "cake") {
        p.RoundRect(s * 0.14, s * 0.44, s * 0.72, s * 0.42, s * 0.06); p.Paint(Rgb{250, 220, 170});
        // The icing spans 0.36 to 0.52 of S() and so covers the top edge of the sponge at 0.44.
        p.RoundRect(s * 0.14, s * 0.36, s * 0.72, s * 0.16, s * 0.08); p.Paint(Rgb{250, 170, 200});
        p.Circle(s / 2, s * 0.26, s * 0.08); p.Paint(Palette::Red);
        return true;
    }
    if (e == "chess") {
        p.Circle(s / 2, s * 0.26, s * 0.12); p.Paint(Palette::Snow);
        // The body starts above the lower edge of the head and ends below the top of the foot, so
        // painting head, body and foot in this order leaves no gaps.
        p.Polygon({{s * 0.4, s * 0.36}, {s * 0.6, s * 0.36}, {s * 0.68, s * 0.78}, {s * 0.32, s * 0.78}}); p.Paint(Palette::Snow);
        p.RoundRect(s * 0.24, s * 0.76, s * 0.52, s * 0.12, s * 0.04); p.Paint(Palette::Snow);
        return true;
    }
    if (e == "crystal") { p.Regular(s / 2, s / 2, s * 0.42, 6); p.Paint(Rgb{150, 220, 250}); p.Shine(s * 0.4, s * 0.34, s * 0.1, s * 0.06); return true; }
    if (e == "duckling") {
        p.Ellipse(s * 0.5, s * 0.62, s * 0.34, s * 0.24); p.Paint(Palette::Gold);
        p.Circle(s * 0.62, s * 0.36, s * 0.16); p.Paint(Palette::Gold);
        p.Polygon({{s * 0.76, s * 0.36}, {s * 0.92, s * 0.4}, {s * 0.76, s * 0.46}}); p.Paint(Palette::Orange);
        p.Circle(s * 0.64, s * 0.32, s * 0.03); p.FillOnly(Palette::Ink);
        return true;
    }
    if (e == "egg") { p.Ellipse(s / 2, s * 0.54, s * 0.3, s * 0.38); p.Paint(Palette::Snow); p.Shine(s * 0.4, s * 0.36, s * 0.08, s * 0.12); return true; }
    if (e == "lantern") {
        p.Ellipse(s / 2, s / 2, s * 0.32, s * 0.34); p.Paint(Palette::Red);
        // The caps overlap the body slightly: it spans 0.16 to 0.84 of S(), and they reach in to
        // 0.18 and 0.82.
        p.Rect(s * 0.36, s * 0.1, s * 0.28, s * 0.08); p.Paint(Palette::Gold);
        p.Rect(s * 0.36, s * 0.82, s * 0.28, s * 0.08); p.Paint(Palette::Gold);
        return true;
    }
    if (e == "nut") { p.Ellipse(s / 2, s * 0.58, s * 0.32, s * 0.3); p.Paint(Palette::Wood); p.Ellipse(s / 2, s * 0.32, s * 0.34, s * 0.14); p.Paint(Palette::WoodDark); return true; }
    if (e == "piggy") {
        p.Ellipse(s / 2, s * 0.56, s * 0.38, s * 0.3); p.Paint(Rgb{250, 170, 190});
        p.Polygon({{s * 0.26, s * 0.36}, {s * 0.3, s * 0.18}, {s * 0.42, s * 0.3}}); p.Paint(Rgb{250, 170, 190});
        p.Ellipse(s * 0.8, s * 0.56, s * 0.08, s * 0.1); p.Paint(Rgb{240, 140, 170});
        p.Rect(s * 0.44, s * 0.3, s * 0.16, s * 0.04); p.FillOnly(Palette::Ink);
        return true;
    }
    if (e == "pumpkin") {
        // The middle lobe comes last in the list so that it lies over the two side lobes and the
        // shape reads as ribbed.
        for (double dx : {-0.16, 0.16, 0.0}) { p.Ellipse(s * (0.5 + dx), s * 0.58, s * 0.2, s * 0.28); p.Paint(Palette::Orange); }
        p.RoundRect(s * 0.46, s * 0.16, s * 0.08, s * 0.16, s * 0.03); p.Paint(Palette::Green);
        return true;
    }
    if (e == "undercream") { p.Ellipse(s / 2, s * 0.6, s * 0.4, s * 0.24); p.Paint(Palette::Snow); p.Ellipse(s / 2, s * 0.44, s * 0.26, s * 0.16); p.Paint(Palette::Snow); return true; }
    if (e == "vase") {
        p.Ellipse(s / 2, s * 0.6, s * 0.3, s * 0.3); p.Paint(Palette::Blue);
        // The neck reaches down to 0.38 of S(), past the top of the body at 0.3, so that the two
        // parts join.
        p.Rect(s * 0.38, s * 0.14, s * 0.24, s * 0.24); p.Paint(Palette::Blue);
        p.Line(s * 0.26, s * 0.62, s * 0.74, s * 0.62, Palette::Snow, p.Outline());
        return true;
    }
    return false;
}

// Colour picks the fill and, through (colour - 1) % 6, the shape: 1 is the circle and 6 the
// clover. The first five cases only lay a path and share the Paint after the switch, while the
// clover strokes and fills itself and returns early. With plain set the small highlight is left
// out, as Parcel's label and the item sprites ending in _color need. The callers here pass 1 to 6.
void BoardArt::Piece(Pen& p, int colour, bool plain) {
    const double s = p.S();
    const double c = s / 2;
    const Rgb fill = Palette::Piece(colour);
    switch ((colour - 1) % 6) {
        case 0: p.Circle(c, c, s * 0.41); break;                                   // red: a round
        case 1: p.Polygon({{c, s * 0.05}, {s * 0.95, s * 0.88}, {s * 0.05, s * 0.88}}); break;  // green: a triangle
        case 2: p.RoundRect(s * 0.15, s * 0.15, s * 0.7, s * 0.7, s * 0.06); break;      // blue: a square
        case 3: p.Star(c, c * 1.04, s * 0.47, s * 0.3, 5); break;                  // yellow: a star
        case 4: p.Polygon({{c, s * 0.04}, {s * 0.88, c}, {c, s * 0.96}, {s * 0.12, c}}); break;  // purple: a diamond
        default: {                                                                  // orange: a clover
            cairo_t* cr = p.Cairo();
            cairo_new_path(cr);
            for (int i = 0; i < 4; ++i) {
                const double a = kPi / 2 * i;
                // A new sub-path keeps cairo from joining one circle to the next with a line. The
                // circles all run the same way round, so under the winding rule their overlaps
                // fill solid instead of leaving holes. Each leaf reaches 0.23 + 0.19 = 0.42 of S()
                // from the centre.
                cairo_new_sub_path(cr);
                cairo_arc(cr, c + std::cos(a) * s * 0.23, c + std::sin(a) * s * 0.23, s * 0.19, 0, 2 * kPi);
            }
            cairo_new_sub_path(cr);
            cairo_arc(cr, c, c, s * 0.2, 0, 2 * kPi);
            // One outline round the four leaves: the doubled stroke under the fill leaves only
            // its outer half.
            cairo_set_source_rgb(cr, Palette::Ink.r / 255.0, Palette::Ink.g / 255.0, Palette::Ink.b / 255.0);
            // With an outline of 3 the line is 6 wide, and 3 of that stays visible outside the
            // fill. The fill also hides the arcs inside the clover, so the stroke has to come
            // first, and it must preserve the path for the fill to use.
            cairo_set_line_width(cr, p.Outline() * 2);
            cairo_stroke_preserve(cr);
            p.FillOnly(fill);
            if (!plain) p.Shine(s * 0.3, s * 0.24, s * 0.08, s * 0.045, 0.6);
            return;
        }
    }
    p.Paint(fill);
    if (plain) return;
    // The shine stays near the top-left rim, clear of the flat middle.
    if ((colour - 1) % 6 == 1) p.Shine(s * 0.38, s * 0.5, s * 0.07, s * 0.04, 0.6);
    else p.Shine(s * 0.3, s * 0.24, s * 0.08, s * 0.045, 0.6);
}

// The first test that fits decides, so a narrower name has to stand before a wider prefix, as
// neonbox_shadow does before neonbox_. Several families, such as cups_, glass_ and hat_, end in
// their own return false, which closes the search; a new name of such a family belongs inside its
// block.
bool BoardArt::Draw(const std::string& n, Pen& p) {
    const double s = p.S();
    const double w = p.W(), h = p.H();
    if (int c = N::After(n, "item"); c >= 1 && c <= 6) return Piece(p, c, false), true;
    if (N::Starts(n, "item") && N::Ends(n, "_color")) {
        const int c = N::First(n);
        if (c < 1 || c > 6) return false;
        // This form uses the plain piece and lays one broad shine over its middle, in place of the
        // small highlight near the rim.
        Piece(p, c, true);
        p.Shine(s / 2, s / 2, s * 0.3, s * 0.3, 0.35);
        return true;
    }
    // Zero is a real number here, so the test names 0 and 1 where other branches ask for at least
    // 1. The edge line is 1 wide and inset by 1, which keeps all of it inside the cell.
    if (int g = N::After(n, "grid"); g == 0 || g == 1) {
        const Rgb floor = g == 0 ? Rgb{70, 84, 140} : Rgb{60, 72, 124};
        p.Rect(0, 0, w, h);
        p.FillOnly(floor);
        p.Rect(1, 1, w - 2, h - 2);
        p.StrokeOnly(Palette::Shade(floor, 0.15), 1.0);
        return true;
    }
    if (int a = N::After(n, "angle"); a >= 1 && a <= 16) return Frame(p, a), true;
    if (N::Starts(n, "package")) {
        // "package<layers>" and "package<layers>_color<colour>".
        const int layers = N::First(n), colour = n.find("_color") != std::string::npos ? N::Last(n) : 0;
        // Colour 0 stands for no colour and is accepted only in a name without an underscore. So
        // package2 passes with layers 2 and colour 0, package2_color5 with 2 and 5, and
        // package2_color0 is refused. Four is the highest layer for which Parcel has a stage.
        if (layers < 1 || layers > 4 || colour < 0 || colour > 6 || (colour == 0 && n.find('_') != std::string::npos)) return false;
        return Parcel(p, layers, colour), true;
    }
    if (int l = N::After(n, "statue"); l >= 1 && l <= 3) return Statue(p, l), true;
    if (int l = N::After(n, "hardice"); l >= 1 && l <= 2) return HardIce(p, l), true;
    // The prefix paintcan_ is nine characters long, so PaintCan receives open, close or empty.
    if (n == "paintcan_open" || n == "paintcan_close" || n == "paintcan_empty") return PaintCan(p, n.substr(9)), true;
    if (n == "reward1") return RewardChest(p), true;
    if (n == "fruit" || n == "fruitbox_fruit") return Pear(p), true;
    if (n == "bomb_horizontal" || n == "bomb_vertical") {
        const bool hor = n == "bomb_horizontal";
        p.Circle(s / 2, s / 2, s * 0.4);
        p.Paint(Palette::Snow);
        // Two arrows with the same centre and length point opposite ways; the vertical sprite is
        // the same pair turned by a quarter.
        Arrow(p, s * 0.5, s * 0.5, s * 0.78, hor ? 0.0 : kPi / 2, Palette::Red);
        Arrow(p, s * 0.5, s * 0.5, s * 0.78, hor ? kPi : -kPi / 2, Palette::Red);
        return true;
    }
    if (n == "bomb_big") return Bomb(p), true;
    if (n == "bomb_fly") return FlyBomb(p), true;
    if (n == "rainbow") return Rainbow(p), true;
    if (N::Starts(n, "bubble")) {
        // The layer count is held to 1 to 3 and used only by names without an underscore. A name
        // with one is a coloured bubble: it is drawn with a single layer, and its last number is
        // the colour, where 0 gives snow.
        const int layers = std::clamp(N::First(n, 1), 1, 3);
        if (n.find('_') == std::string::npos) return Bubble(p, layers, Palette::Ice), true;
        const int c = N::Last(n);
        Bubble(p, 1, c == 0 ? Palette::Snow : Palette::Piece(c));
        return true;
    }
    if (N::Starts(n, "basket_")) {
        // Counts the balls to show: half has one at 0.35 of S(), and full adds another at 0.65.
        // The value 3 is no count but stands for any other basket_ name, which gets a lid; the
        // second test in the loop then keeps the balls out.
        const int fill = n == "basket_empty" ? 0 : n == "basket_half" ? 1 : n == "basket_full" ? 2 : 3;
        p.RoundRect(s * 0.1, s * 0.4, s * 0.8, s * 0.5, s * 0.1);
        p.Paint(Palette::Wood);
        for (int i = 0; i < fill && fill < 3; ++i) {
            p.Circle(s * (0.35 + 0.3 * i), s * 0.36, s * 0.12);
            p.Paint(Palette::Pieces[static_cast<std::size_t>(i)]);
        }
        if (fill == 3) { p.RoundRect(s * 0.08, s * 0.3, s * 0.84, s * 0.16, s * 0.05); p.Paint(Palette::WoodDark); }
        p.Line(s * 0.2, s * 0.62, s * 0.8, s * 0.62, Palette::WoodDark, p.Outline() * 0.6);
        return true;
    }
    if (int l = N::After(n, "carpet"); l >= 1) {
        p.Rect(0, 0, w, h);
        p.FillOnly(Rgb{190, 70, 90}, 0.85);
        for (int i = 0; i < l; ++i) {
            // Each border lies 0.12 of S() further in: 0.1, 0.22, 0.34, 0.46. The margin is taken
            // off both sides, so on a square sprite it must stay below half, which leaves room for
            // four layers.
            const double m = s * (0.1 + 0.12 * i);
            p.Rect(m, m, w - 2 * m, h - 2 * m);
            p.StrokeOnly(Palette::Gold, p.Outline() * 0.6);
        }
        return true;
    }
    if (n == "chain_ring") { p.Circle(s / 2, s / 2, s * 0.38); p.StrokeOnly(Palette::Stone, s * 0.18); return true; }
    if (n == "chainleft" || n == "chainright") {
        const bool left = n == "chainleft";
        for (int i = 0; i < 3; ++i) {
            // The links sit at 0.2, 0.5 and 0.8 along a diagonal, falling to the right for
            // chainleft and rising for chainright. Each is stroked twice, with ink 0.1 wide and
            // stone 0.06 wide over it, so 0.02 of ink shows along both edges of the ring.
            const double t = 0.2 + 0.3 * i;
            p.Ellipse(s * t, s * (left ? t : 1 - t), s * 0.16, s * 0.1);
            p.StrokeOnly(Palette::Ink, s * 0.1);
            p.Ellipse(s * t, s * (left ? t : 1 - t), s * 0.16, s * 0.1);
            p.StrokeOnly(Palette::Stone, s * 0.06);
        }
        return true;
    }
    if (int c = N::After(n, "colormachine"); c >= 1) { ColourBall(p, Palette::Piece(c), s * 0.4); return true; }
    if (n == "colormachine_body" || n == "machine_body") return Machine(p, n == "machine_body" ? Palette::Stone : Palette::Sand), true;
    if (n == "hardmachine_body") return Machine(p, Palette::StoneDark), true;
    if (n == "machine_drum") { p.Circle(s / 2, s / 2, s * 0.42); p.Paint(Palette::Stone); p.Circle(s / 2, s / 2, s * 0.2); p.Paint(Palette::Night); return true; }
    if (n == "machine_hp" || n == "hardmachine_hp" || n == "machine_light") {
        p.RoundRect(1, 1, w - 2, h - 2, s * 0.4);
        p.Paint(n == "machine_light" ? Palette::Gold : Palette::Green);
        return true;
    }
    if (N::Starts(n, "cups_")) {
        if (n == "cups_cup") { p.Polygon({{s * 0.15, s * 0.2}, {s * 0.85, s * 0.2}, {s * 0.72, s * 0.9}, {s * 0.28, s * 0.9}}); p.Paint(Palette::Snow); return true; }
        if (n == "cups_add") { p.Circle(s / 2, s / 2, s * 0.4); p.Paint(Palette::Green); return true; }
        if (n == "cups_bg") { Box(p, Palette::Sand, 1); return true; }
        if (n == "cups_corner") { p.Circle(s / 2, s / 2, s * 0.4); p.Paint(Palette::WoodDark); return true; }
        if (n == "cups_edge_h" || n == "cups_edge_v" || n == "cups_strip") return Bar(p, Palette::WoodDark), true;
        return false;
    }
    if (N::Starts(n, "curtain_")) {
        const std::string part = n.substr(8);
        if (part == "bar_l" || part == "bar_m" || part == "bar_r") return Bar(p, Palette::Gold), true;
        if (part == "finished") { p.Star(s / 2, s / 2, s * 0.45, s * 0.22, 5); p.Paint(Palette::Gold); return true; }
        // The mm piece has no inked edge, so the preview strokes all four sides itself.
        if (part == "preview") { Curtain(p, "mm"); p.Rect(0, 0, w, h); p.StrokeOnly(Palette::Ink, p.Outline()); return true; }
        if (part.size() == 2) return Curtain(p, part), true;
        return false;
    }
    if (n == "dogfood_bowl") { p.Ellipse(s / 2, s * 0.62, s * 0.42, s * 0.24); p.Paint(Palette::Red); p.Ellipse(s / 2, s * 0.52, s * 0.3, s * 0.1); p.Paint(Palette::Wood); return true; }
    if (n == "emitter_pad") { p.RoundRect(s * 0.08, s * 0.6, s * 0.84, s * 0.32, s * 0.1); p.Paint(Palette::Stone); Arrow(p, s / 2, s * 0.34, s * 0.44, -kPi / 2, Palette::Gold); return true; }
    if (n == "explodebox_bg") return Box(p, Palette::Red, 1), true;
    // Measured in w and h, so that the candle stretches with a sprite that is taller than it is
    // wide. The flame is centred at 0.16 of h, above the wax, which begins at 0.3.
    if (n == "explodebox_candle") { p.RoundRect(w * 0.2, h * 0.3, w * 0.6, h * 0.66, w * 0.2); p.Paint(Palette::Snow); p.Drop(w / 2, h * 0.16, w * 0.5); p.Paint(Palette::Gold); return true; }
    if (int c = N::After(n, "flower"); c >= 1) { Plant(p, Palette::Piece(c), 5); return true; }
    if (n == "fourflower_centre") { Plant(p, Palette::Snow, 4); return true; }
    if (n == "fruit_exit") { Arrow(p, w / 2, h / 2, h * 0.9, kPi / 2, Palette::Green); return true; }
    if (n == "fruitbox_bg") return Box(p, Palette::Wood, 2), true;
    if (N::Starts(n, "glass_")) {
        if (n == "glass_edge_h" || n == "glass_edge_v") return Bar(p, Palette::Ice), true;
        if (n == "glass_corner") { p.Circle(s / 2, s / 2, s * 0.4); p.Paint(Palette::Ice); return true; }
        if (n == "glass_fill") { p.Rect(0, 0, w, h); p.FillOnly(Palette::Ice, 0.45); return true; }
        if (n == "glass_layer") { p.RoundRect(s * 0.04, s * 0.04, s * 0.92, s * 0.92, s * 0.1); p.Paint(Palette::Ice, 0.5); p.Shine(s * 0.3, s * 0.25, s * 0.2, s * 0.06); return true; }
        if (n == "glass_item" || n == "glass_item1") { p.Drop(s / 2, s / 2, s * 0.9); p.Paint(n == "glass_item" ? Palette::Blue : Palette::Gold); return true; }
        return false;
    }
    if (n == "growgrass_leaf") { Plant(p, Palette::Green, 6); return true; }
    if (n == "growgrass_root") { p.Ellipse(s / 2, s * 0.6, s * 0.4, s * 0.3); p.Paint(Palette::WoodDark); return true; }
    if (N::Starts(n, "hardpipe_")) {
        // The segment runs over the full height of the sprite, so that stacked segments meet
        // without a gap.
        if (n == "hardpipe_body") { p.Rect(s * 0.2, 0, s * 0.6, h); p.Paint(Palette::Stone); return true; }
        if (n == "hardpipe_end") { p.RoundRect(w * 0.1, 0, w * 0.8, h, w * 0.3); p.Paint(Palette::StoneDark); return true; }
        if (n == "hardpipe_head") { p.Circle(s / 2, s / 2, s * 0.42); p.Paint(Palette::StoneDark); p.Circle(s / 2, s / 2, s * 0.2); p.Paint(Palette::Night); return true; }
        if (n == "hardpipe_mask") { p.Rect(0, 0, w, h); p.FillOnly(Palette::Night, 0.6); return true; }
        if (n == "hardpipe_shadow") { p.Ellipse(w / 2, h / 2, w * 0.48, h * 0.4); p.FillOnly(Palette::Ink, 0.35); return true; }
        if (n == "hardpipe_star") { p.Star(s / 2, s / 2, s * 0.48, s * 0.22, 5); p.Paint(Palette::Gold); return true; }
        return false;
    }
    if (N::Starts(n, "hat_")) {
        if (n == "hat_bird") { p.Ellipse(s / 2, s * 0.55, s * 0.34, s * 0.28); p.Paint(Palette::Gold); p.Circle(s * 0.62, s * 0.45, s * 0.05); p.FillOnly(Palette::Ink); p.Polygon({{s * 0.8, s * 0.5}, {s * 0.95, s * 0.56}, {s * 0.8, s * 0.62}}); p.Paint(Palette::Orange); return true; }
        // The brim is painted after the crown and covers its foot: the crown ends at 0.78 of S(),
        // and the brim spans 0.68 to 0.92.
        if (n == "hat_body") { p.RoundRect(s * 0.22, s * 0.12, s * 0.56, s * 0.66, s * 0.06); p.Paint(Palette::Dusk); p.Ellipse(s / 2, s * 0.8, s * 0.46, s * 0.12); p.Paint(Palette::Dusk); return true; }
        if (n == "hat_down" || n == "hat_up") { p.Ellipse(w / 2, h / 2, w * 0.48, h * 0.4); p.Paint(Palette::Dusk); return true; }
        return false;
    }
    if (n == "icebox_body") return Box(p, Palette::Stone, 1), true;
    if (n == "icebox_ice") { p.RoundRect(s * 0.04, s * 0.04, s * 0.92, s * 0.92, s * 0.1); p.Paint(Palette::Ice, 0.7); return true; }
    if (n == "icecage1" || n == "icecage1_back") {
        p.RoundRect(s * 0.04, s * 0.04, s * 0.92, s * 0.92, s * 0.1);
        p.Paint(Palette::Ice, n == "icecage1" ? 0.45 : 0.3);
        // Only the front of the cage has bars, at 1/4, 2/4 and 3/4; the back shares the block
        // shape and is laid on fainter, at 0.3 against 0.45.
        for (int i = 1; i < 4 && n == "icecage1"; ++i) p.Line(s * i / 4, s * 0.06, s * i / 4, s * 0.94, Palette::Snow, p.Outline() * 0.7);
        return true;
    }
    if (int l = N::After(n, "icecube"); l >= 1) return Ice(p, l), true;
    if (N::Starts(n, "juicebox_")) {
        if (n == "juicebox_bg") return Box(p, Palette::Orange, 1), true;
        if (n == "juicebox_box") { p.RoundRect(1, 1, w - 2, h - 2, s * 0.2); p.Paint(Palette::Gold); return true; }
        if (n == "juicebox_cover") { p.RoundRect(s * 0.04, s * 0.04, s * 0.92, s * 0.92, s * 0.12); p.Paint(Palette::Shade(Palette::Orange, 0.3), 0.85); return true; }
        return false;
    }
    // Box draws lines only from two layers up, so the dots are what marks a single layer.
    if (int l = N::After(n, "link"); l >= 1) { Box(p, Palette::Shade(Palette::Green, -0.1), l); LayerDots(p, l); return true; }
    if (n == "link_bg") return Box(p, Palette::Sand, 1), true;
    if (n == "link_corner") { p.Circle(s / 2, s / 2, s * 0.4); p.Paint(Palette::Green); return true; }
    if (n == "link_edge_h" || n == "link_edge_v") return Bar(p, Palette::Green), true;
    if (N::Starts(n, "link_wave")) {
        cairo_t* cr = p.Cairo();
        cairo_new_path(cr);
        // With no current point the first cairo_line_to acts as a move, so the path needs no
        // separate start. The last number in the name is the count of full waves. With one wave,
        // step 5 of 20 is a quarter turn and lies at h / 2 + 0.3 h = 0.8 h. The step count is
        // fixed, so more waves get fewer points each.
        for (int i = 0; i <= 20; ++i) cairo_line_to(cr, w * i / 20.0, h / 2 + std::sin(i / 20.0 * 2 * kPi * N::Last(n, 1)) * h * 0.3);
        p.StrokeOnly(Palette::Snow, h * 0.25);
        return true;
    }
    if (int st = N::After(n, "molebox"); st >= 0) {
        Box(p, Palette::Wood, 1);
        // The hole opens with the stage, and the animal rises in it: stage 3 gives a hole 0.17 of
        // S() high from its centre and a head at 0.48. Stage 0 is only a slit with nobody in it.
        p.Ellipse(s / 2, s * 0.55, s * 0.28, s * (0.05 + 0.04 * st));
        p.Paint(Palette::Night);
        if (st > 0) { p.Circle(s / 2, s * (0.6 - 0.04 * st), s * 0.14); p.Paint(Palette::Sand); }
        return true;
    }
    // Has to stand before the neonbox_ test, which would also match this name and read its numbers
    // as a colour and a brightness.
    if (N::Starts(n, "neonbox_shadow")) { p.RoundRect(s * 0.05, s * 0.05, s * 0.9, s * 0.9, s * 0.12); p.FillOnly(Palette::Ink, 0.25 + 0.05 * N::Last(n)); return true; }
    if (N::Starts(n, "neonbox_")) {
        const int c = N::First(n), k = N::Last(n);
        if (c < 1 || c > 6) return false;
        const Rgb col = Palette::Piece(c);
        p.RoundRect(s * 0.08, s * 0.08, s * 0.84, s * 0.84, s * 0.16);
        p.Paint(Palette::Night);
        p.RoundRect(s * 0.16, s * 0.16, s * 0.68, s * 0.68, s * 0.1);
        // The second number sets how strongly the tube glows: 0 gives 0.35 and 9 gives 0.935, the
        // step that the goal icon uses.
        p.StrokeOnly(col, s * 0.08, 0.35 + 0.065 * k);
        return true;
    }
    if (n == "palette_disc") { p.Ellipse(s / 2, s / 2, s * 0.44, s * 0.36); p.Paint(Palette::Sand); return true; }
    if (int c = N::After(n, "palette_well"); c >= 1) { ColourBall(p, Palette::Piece(c), s * 0.4); return true; }
    if (n == "phonograph") { p.RoundRect(s * 0.12, s * 0.55, s * 0.76, s * 0.36, s * 0.06); p.Paint(Palette::Wood); p.Polygon({{s * 0.45, s * 0.55}, {s * 0.9, s * 0.1}, {s * 0.6, s * 0.58}}); p.Paint(Palette::Gold); return true; }
    if (n == "phonograph_note") { p.Circle(s * 0.35, s * 0.72, s * 0.2); p.Paint(Palette::Ink); p.Line(s * 0.52, s * 0.72, s * 0.52, s * 0.12, Palette::Ink, s * 0.1); return true; }
    if (n == "portal_up" || n == "portal_down") {
        p.Ellipse(s / 2, s / 2, s * 0.46, s * 0.22);
        p.Paint(n == "portal_up" ? Palette::Blue : Palette::Orange);
        p.Ellipse(s / 2, s / 2, s * 0.3, s * 0.12);
        p.Paint(Palette::Night);
        return true;
    }
    if (int c = N::After(n, "rocket"); c >= 1) {
        const Rgb col = Palette::Piece(c);
        // The body and the flame share the line at 0.8 of h, so a change of that height has to be
        // made in both polygons.
        p.Polygon({{w / 2, h * 0.04}, {w * 0.82, h * 0.3}, {w * 0.82, h * 0.8}, {w * 0.18, h * 0.8}, {w * 0.18, h * 0.3}});
        p.Paint(col);
        p.Circle(w / 2, h * 0.4, w * 0.16);
        p.Paint(Palette::Snow);
        p.Polygon({{w * 0.3, h * 0.8}, {w * 0.7, h * 0.8}, {w / 2, h * 0.97}});
        p.Paint(Palette::Gold);
        return true;
    }
    if (n == "juan") {  // a seed in flight from its box: rolled up, its tip curled
        p.Ellipse(s / 2, s * 0.55, s * 0.18, s * 0.3);
        p.Paint(Palette::Wood);
        p.Line(s / 2, s * 0.3, s * 0.58, s * 0.16, Palette::Green, s * 0.08);
        return true;
    }
    if (int v = N::After(n, "seed"); v >= 1) { p.Ellipse(s / 2, s * 0.55, s * 0.2, s * 0.3); p.Paint(v == 1 ? Palette::Wood : Palette::Green); return true; }
    if (N::Starts(n, "softsweets_")) {
        // Every softsweets_ name gets this one drawing, stretched to its sprite. The margin and
        // the rounding come from s but the size from w and h, so a long sweet keeps an even
        // border.
        p.RoundRect(s * 0.05, s * 0.05, w - s * 0.1, h - s * 0.1, s * 0.3);
        p.Paint(Rgb{250, 170, 200});
        p.Shine(w * 0.3, h * 0.25, w * 0.14, h * 0.06);
        return true;
    }
    if (N::Starts(n, "susliks_")) {
        if (n == "susliks_item") { p.Circle(s / 2, s / 2, s * 0.4); p.Paint(Palette::Gold); return true; }
        // Every susliks_ name except the item is a box; susliks_open shows the animal, and the
        // others get a closed slit.
        Box(p, Palette::WoodDark, 1);
        if (n == "susliks_open") { p.Circle(s / 2, s * 0.5, s * 0.26); p.Paint(Palette::Sand); }
        else { p.Line(s * 0.25, s * 0.5, s * 0.75, s * 0.5, Palette::Ink, p.Outline()); }
        return true;
    }
    if (N::Starts(n, "tapeline_")) {
        if (n == "tapeline_head") { p.Circle(s / 2, s / 2, s * 0.36); p.Paint(Palette::Red); return true; }
        if (n == "tapeline_leaf") { p.Ellipse(s / 2, s / 2, s * 0.4, s * 0.2); p.Paint(Palette::Green); return true; }
        // The last number is the layer count, so tapeline_1_1 has one layer; it sets both the
        // shade of the band and the number of dots. The words up and down are matched with an
        // underscore on each side, so they count only in the middle of a name.
        const int l = N::Last(n, 1);
        const bool up = n.find("_up_") != std::string::npos, down = n.find("_down_") != std::string::npos;
        p.Rect(0, s * 0.36, w, s * 0.28);
        p.Paint(Palette::Shade(Palette::Red, 0.1 * l));
        if (up || down) { Arrow(p, s / 2, s / 2, s * 0.4, up ? -kPi / 2 : kPi / 2, Palette::Snow); }
        LayerDots(p, l);
        return true;
    }
    // Goal also draws this roof, for the name tiles.
    if (n == "tiles_roof") { p.Rect(0, 0, w, h); p.FillOnly(Palette::Red); for (int i = 1; i < 4; ++i) p.Line(0, h * i / 4, w, h * i / 4, Palette::Ink, p.Outline() * 0.6); return true; }
    if (n == "wardrobe_bg") return Box(p, Palette::WoodDark, 1), true;
    if (n == "wardrobe_door") { p.RoundRect(s * 0.04, s * 0.04, s * 0.92, s * 0.92, s * 0.06); p.Paint(Palette::Wood); p.Line(s / 2, s * 0.08, s / 2, s * 0.92, Palette::Ink, p.Outline()); return true; }
    if (n == "wardrobe_mark") { p.Circle(s / 2, s / 2, s * 0.4); p.Paint(Palette::Gold); return true; }
    return false;
}

}  // namespace tovanest::art
