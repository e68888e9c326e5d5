#pragma once

#include <cairo.h>

#include <string>
#include <utility>
#include <vector>

#include "tools/make_art/Palette.h"

namespace tovanest::art {

// Draws one sprite on a cairo surface in the game's one stroke style: shapes filled flat from
// the palette, outlined in Palette::Ink with round joins, a line as thick as Outline() (a share
// of the sprite's smaller side), highlights in half-transparent white. Coordinates are pixels
// from the top-left corner.
class Pen {
public:
    Pen(cairo_t* cr, int width, int height);

    double W() const { return m_w; }
    double H() const { return m_h; }
    double S() const { return m_w < m_h ? m_w : m_h; }
    double Outline() const { return m_outline; }
    void SetOutline(double width) { m_outline = width; }
    cairo_t* Cairo() const { return m_cr; }

    // Paths (each starts a new path).
    void Circle(double cx, double cy, double r);
    void Ellipse(double cx, double cy, double rx, double ry);
    void Rect(double x, double y, double w, double h);
    void RoundRect(double x, double y, double w, double h, double r);
    void Polygon(const std::vector<std::pair<double, double>>& points);
    // A regular polygon of n corners (the first at angle `turn` × 360° from straight up).
    void Regular(double cx, double cy, double r, int n, double turn = 0.0);
    void Star(double cx, double cy, double outer, double inner, int points, double turn = 0.0);
    void Heart(double cx, double cy, double size);
    void Drop(double cx, double cy, double size);

    // Fills the current path and outlines it (keeps nothing).
    void Paint(Rgb fill, double alpha = 1.0);
    void FillOnly(Rgb fill, double alpha = 1.0);
    void StrokeOnly(Rgb colour, double width, double alpha = 1.0);
    // A straight stroke with round caps.
    void Line(double x1, double y1, double x2, double y2, Rgb colour, double width, double alpha = 1.0);
    // A soft white highlight (an ellipse at half opacity).
    void Shine(double cx, double cy, double rx, double ry, double alpha = 0.5);
    // Text centred on (cx, cy), in the game's bold face, filled and outlined.
    void Text(const std::string& text, double cx, double cy, double size, Rgb fill, bool outlined = true);
    // A vertical gradient fill over the whole sprite, from `top` to `bottom`.
    void Gradient(Rgb top, Rgb bottom, double alpha = 1.0);

private:
    void Source(Rgb c, double alpha);

    cairo_t* m_cr;
    double m_w, m_h;
    double m_outline;
};

}  // namespace tovanest::art
