/*
 * Turns shape and text calls into cairo operations on a context the caller supplies. The shape
 * methods replace the context's current path and paint nothing; Paint, FillOnly and StrokeOnly
 * then colour that path and use it up, so a second painting needs the shape built again. Line,
 * Shine, Text and Gradient do both steps themselves, discarding any path still pending. Joins and
 * caps are set once at construction, while colour and line width are set at each painting.
 */
#include "tools/make_art/Pen.h"

#include <algorithm>
#include <cmath>

namespace tovanest::art {

namespace {
constexpr double kPi = 3.14159265358979323846;
}

// The context is borrowed: no reference is taken, so it must outlive the Pen. The outline is 6% of
// the smaller side within 1 to 6 pixels: 50 gives 3, 100 or more gives 6.
Pen::Pen(cairo_t* cr, int width, int height) : m_cr(cr), m_w(width), m_h(height) {
    m_outline = std::clamp(S() * 0.06, 1.0, 6.0);
    cairo_set_line_join(m_cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(m_cr, CAIRO_LINE_CAP_ROUND);
}

void Pen::Source(Rgb c, double alpha) { cairo_set_source_rgba(m_cr, c.r / 255.0, c.g / 255.0, c.b / 255.0, alpha); }

void Pen::Circle(double cx, double cy, double r) {
    cairo_new_path(m_cr);
    cairo_arc(m_cr, cx, cy, std::max(r, 0.1), 0, 2 * kPi);
    cairo_close_path(m_cr);
}

void Pen::Ellipse(double cx, double cy, double rx, double ry) {
    cairo_new_path(m_cr);
    cairo_save(m_cr);
    cairo_translate(m_cr, cx, cy);
    // A zero scale would put the context into an error state, hence the floor of 0.1.
    cairo_scale(m_cr, std::max(rx, 0.1), std::max(ry, 0.1));
    cairo_arc(m_cr, 0, 0, 1, 0, 2 * kPi);
    // Restoring before any stroke keeps the outline evenly thick; the path itself survives the
    // restore.
    cairo_restore(m_cr);
    cairo_close_path(m_cr);
}

void Pen::Rect(double x, double y, double w, double h) {
    cairo_new_path(m_cr);
    cairo_rectangle(m_cr, x, y, w, h);
}

void Pen::RoundRect(double x, double y, double w, double h, double r) {
    // Corners can't overlap: a 10 by 4 box asked for radius 5 gets 2.
    r = std::max(0.0, std::min({r, w / 2, h / 2}));
    cairo_new_path(m_cr);
    // Cairo joins each arc to the previous one with a straight line, which supplies the sides.
    cairo_arc(m_cr, x + w - r, y + r, r, -kPi / 2, 0);
    cairo_arc(m_cr, x + w - r, y + h - r, r, 0, kPi / 2);
    cairo_arc(m_cr, x + r, y + h - r, r, kPi / 2, kPi);
    cairo_arc(m_cr, x + r, y + r, r, kPi, 3 * kPi / 2);
    cairo_close_path(m_cr);
}

void Pen::Polygon(const std::vector<std::pair<double, double>>& points) {
    cairo_new_path(m_cr);
    // With no current point, the first line_to acts as a move_to.
    for (const auto& [x, y] : points) cairo_line_to(m_cr, x, y);
    cairo_close_path(m_cr);
}

void Pen::Regular(double cx, double cy, double r, int n, double turn) {
    std::vector<std::pair<double, double>> pts;
    for (int i = 0; i < n; ++i) {
        const double a = 2 * kPi * (turn + static_cast<double>(i) / n);
        // Sine for x and minus cosine for y start at the top and run clockwise, since y grows
        // downwards.
        pts.emplace_back(cx + r * std::sin(a), cy - r * std::cos(a));
    }
    Polygon(pts);
}

void Pen::Star(double cx, double cy, double outer, double inner, int points, double turn) {
    std::vector<std::pair<double, double>> pts;
    for (int i = 0; i < 2 * points; ++i) {
        const double a = 2 * kPi * (turn + static_cast<double>(i) / (2 * points));
        // Even corners are tips, odd ones notches: 5 points make 10 corners, 36° apart.
        const double r = i % 2 == 0 ? outer : inner;
        pts.emplace_back(cx + r * std::sin(a), cy - r * std::cos(a));
    }
    Polygon(pts);
}

void Pen::Heart(double cx, double cy, double s) {
    cairo_new_path(m_cr);
    cairo_move_to(m_cr, cx, cy + 0.45 * s);
    cairo_curve_to(m_cr, cx - 0.55 * s, cy + 0.05 * s, cx - 0.55 * s, cy - 0.45 * s, cx - 0.25 * s, cy - 0.42 * s);
    cairo_curve_to(m_cr, cx - 0.08 * s, cy - 0.40 * s, cx, cy - 0.28 * s, cx, cy - 0.22 * s);
    cairo_curve_to(m_cr, cx, cy - 0.28 * s, cx + 0.08 * s, cy - 0.40 * s, cx + 0.25 * s, cy - 0.42 * s);
    cairo_curve_to(m_cr, cx + 0.55 * s, cy - 0.45 * s, cx + 0.55 * s, cy + 0.05 * s, cx, cy + 0.45 * s);
    cairo_close_path(m_cr);
}

void Pen::Drop(double cx, double cy, double s) {
    cairo_new_path(m_cr);
    cairo_move_to(m_cr, cx, cy - 0.48 * s);
    cairo_curve_to(m_cr, cx + 0.12 * s, cy - 0.25 * s, cx + 0.40 * s, cy - 0.02 * s, cx + 0.40 * s, cy + 0.16 * s);
    cairo_curve_to(m_cr, cx + 0.40 * s, cy + 0.40 * s, cx + 0.20 * s, cy + 0.48 * s, cx, cy + 0.48 * s);
    cairo_curve_to(m_cr, cx - 0.20 * s, cy + 0.48 * s, cx - 0.40 * s, cy + 0.40 * s, cx - 0.40 * s, cy + 0.16 * s);
    cairo_curve_to(m_cr, cx - 0.40 * s, cy - 0.02 * s, cx - 0.12 * s, cy - 0.25 * s, cx, cy - 0.48 * s);
    cairo_close_path(m_cr);
}

void Pen::Paint(Rgb fill, double alpha) {
    Source(fill, alpha);
    // The path is kept for the stroke, which straddles the edge: half the outline falls outside
    // the shape.
    cairo_fill_preserve(m_cr);
    Source(Palette::Ink, alpha);
    cairo_set_line_width(m_cr, m_outline);
    cairo_stroke(m_cr);
}

void Pen::FillOnly(Rgb fill, double alpha) {
    Source(fill, alpha);
    cairo_fill(m_cr);
}

void Pen::StrokeOnly(Rgb colour, double width, double alpha) {
    Source(colour, alpha);
    cairo_set_line_width(m_cr, width);
    cairo_stroke(m_cr);
}

void Pen::Line(double x1, double y1, double x2, double y2, Rgb colour, double width, double alpha) {
    cairo_new_path(m_cr);
    cairo_move_to(m_cr, x1, y1);
    cairo_line_to(m_cr, x2, y2);
    StrokeOnly(colour, width, alpha);
}

void Pen::Shine(double cx, double cy, double rx, double ry, double alpha) {
    Ellipse(cx, cy, rx, ry);
    FillOnly(Palette::Shine, alpha);
}

void Pen::Text(const std::string& text, double cx, double cy, double size, Rgb fill, bool outlined) {
    cairo_select_font_face(m_cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(m_cr, size);
    cairo_text_extents_t ext;
    cairo_text_extents(m_cr, text.c_str(), &ext);
    cairo_new_path(m_cr);
    // Centres the visible ink, not the advance box: with cx 50, width 20 and bearing 2, the pen
    // starts at 38 and ink spans 40 to 60.
    cairo_move_to(m_cr, cx - ext.width / 2 - ext.x_bearing, cy - ext.height / 2 - ext.y_bearing);
    cairo_text_path(m_cr, text.c_str());
    if (outlined) {
        Source(Palette::Ink, 1.0);
        cairo_set_line_width(m_cr, std::max(1.0, size * 0.12));
        // Stroked before the fill, so the fill covers the outline's inner half and thin letters
        // stay readable.
        cairo_stroke_preserve(m_cr);
    }
    Source(fill, 1.0);
    cairo_fill(m_cr);
}

void Pen::Gradient(Rgb top, Rgb bottom, double alpha) {
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, m_h);
    cairo_pattern_add_color_stop_rgba(g, 0, top.r / 255.0, top.g / 255.0, top.b / 255.0, alpha);
    cairo_pattern_add_color_stop_rgba(g, 1, bottom.r / 255.0, bottom.g / 255.0, bottom.b / 255.0, alpha);
    cairo_new_path(m_cr);
    cairo_rectangle(m_cr, 0, 0, m_w, m_h);
    cairo_set_source(m_cr, g);
    cairo_fill(m_cr);
    // The context holds its own reference to the pattern, so this releases only ours.
    cairo_pattern_destroy(g);
}

}  // namespace tovanest::art
