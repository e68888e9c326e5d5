#include "tools/make_art/RoomArt.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "tools/make_art/SpriteName.h"

namespace tovanest::art {

namespace {

using N = SpriteName;

// The three wall-and-floor schemes the rooms take in turn: wall, skirting, floor.
constexpr std::array<std::array<Rgb, 3>, 3> kWalls{{{Rgb{236, 214, 180}, Rgb{120, 80, 50}, Rgb{170, 120, 80}},
                                                    {Rgb{190, 215, 232}, Rgb{70, 80, 100}, Rgb{120, 130, 150}},
                                                    {Rgb{214, 236, 196}, Rgb{90, 60, 50}, Rgb{150, 110, 90}}}};
// Sofa styles (back, seat), turning one step per room.
constexpr std::array<std::array<Rgb, 2>, 3> kSofas{{{Rgb{200, 60, 60}, Rgb{150, 40, 40}},
                                                    {Rgb{60, 110, 200}, Rgb{40, 80, 150}},
                                                    {Rgb{90, 170, 90}, Rgb{60, 120, 60}}}};
// Two styles each of table (legs, top), lamp shade and rug (edge, middle); even rooms swap them.
constexpr std::array<std::array<Rgb, 2>, 2> kTables{{{Rgb{140, 90, 50}, Rgb{100, 60, 30}}, {Rgb{230, 230, 230}, Rgb{150, 150, 150}}}};
constexpr std::array<Rgb, 2> kShades{Rgb{120, 100, 40}, Rgb{120, 60, 100}};
constexpr std::array<std::array<Rgb, 2>, 2> kRugs{{{Rgb{180, 50, 90}, Rgb{230, 180, 80}}, {Rgb{40, 150, 150}, Rgb{230, 230, 200}}}};
constexpr Rgb kPole{40, 30, 30};

struct Piece {
    std::string kind;  // sofa, table, lamp, rug
    int style = 1;
    std::string part;  // back, seat, legs, top, pole, shade, edge, middle
};

// "sofa_2_seat" -> {sofa, 2, seat}; "sofa_2" -> {sofa, 2, ""}.
bool Split(const std::string& rest, Piece& out) {
    const auto a = rest.find('_');
    if (a == std::string::npos) return false;
    out.kind = rest.substr(0, a);
    const auto b = rest.find('_', a + 1);
    const std::string num = rest.substr(a + 1, b == std::string::npos ? std::string::npos : b - a - 1);
    if (num.empty() || num.size() > 2 || num.find_first_not_of("0123456789") != std::string::npos) return false;
    out.style = std::stoi(num);
    out.part = b == std::string::npos ? "" : rest.substr(b + 1);
    return true;
}

int Swap(int room, int style) { return (style - 1 + (room % 2 == 0 ? 1 : 0)) % 2; }

// A flat part of a piece of furniture, outlined, with a detail drawn clear of its middle.
void Part(Pen& p, Rgb fill) {
    const double o = p.Outline();
    p.Rect(o / 2, o / 2, p.W() - o, p.H() - o);
    p.Paint(fill);
}

bool Furniture(Pen& p, int room, const Piece& f) {
    const double w = p.W(), h = p.H(), o = p.Outline();
    if (f.kind == "sofa") {
        const auto& c = kSofas[static_cast<std::size_t>((f.style - 1 + room - 1) % 3)];
        if (f.part == "back") {
            p.RoundRect(o / 2, o / 2, w - o, h - o, h * 0.3);
            p.Paint(c[0]);
            for (int i = 1; i < 3; ++i) p.Line(w * i / 3, h * 0.2, w * i / 3, h * 0.8, Palette::Shade(c[0], -0.2), o * 0.6);
            return true;
        }
        if (f.part == "seat") {
            Part(p, c[1]);
            p.RoundRect(o, o, w * 0.12, h - 2 * o, h * 0.2);
            p.Paint(Palette::Shade(c[1], 0.15));
            p.RoundRect(w - o - w * 0.12, o, w * 0.12, h - 2 * o, h * 0.2);
            p.Paint(Palette::Shade(c[1], 0.15));
            return true;
        }
    } else if (f.kind == "table") {
        const auto& c = kTables[static_cast<std::size_t>(Swap(room, f.style))];
        if (f.part == "legs") { Part(p, c[0]); p.Line(w * 0.1, h * 0.25, w * 0.1, h * 0.75, Palette::Shade(c[0], -0.25), o * 0.6); return true; }
        if (f.part == "top") { Part(p, c[1]); return true; }
    } else if (f.kind == "lamp") {
        if (f.part == "pole") { p.Rect(0, 0, w, h); p.FillOnly(kPole); return true; }
        if (f.part == "shade") {
            const Rgb c = kShades[static_cast<std::size_t>(Swap(room, f.style))];
            p.Polygon({{w * 0.2 + o / 2, o / 2}, {w * 0.8 - o / 2, o / 2}, {w - o / 2, h - o / 2}, {o / 2, h - o / 2}});
            p.Paint(c);
            p.Rect(w * 0.25, h * 0.35, w * 0.5, h * 0.35);
            p.FillOnly(c);
            return true;
        }
    } else if (f.kind == "rug") {
        const auto& c = kRugs[static_cast<std::size_t>(Swap(room, f.style))];
        if (f.part == "edge") {
            p.RoundRect(o / 2, o / 2, w - o, h - o, h * 0.15);
            p.Paint(c[0]);
            p.RoundRect(w * 0.04, h * 0.1, w * 0.92, h * 0.8, h * 0.1);
            p.StrokeOnly(Palette::Gold, o * 0.6);
            return true;
        }
        if (f.part == "middle") { Part(p, c[1]); return true; }
    }
    return false;
}

// A small picture of a piece of furniture (icons, minis), drawn from its colours.
bool Mini(Pen& p, int room, const Piece& f, bool icon) {
    const double s = p.S();
    p.RoundRect(s * 0.04, s * 0.04, s * 0.92, s * 0.92, s * 0.16);
    p.Paint(icon ? Palette::Cream : Palette::Paper);
    if (f.kind == "sofa") {
        const auto& c = kSofas[static_cast<std::size_t>((f.style - 1 + room - 1) % 3)];
        p.RoundRect(s * 0.2, s * 0.3, s * 0.6, s * 0.24, s * 0.08); p.Paint(c[0]);
        p.RoundRect(s * 0.14, s * 0.5, s * 0.72, s * 0.2, s * 0.06); p.Paint(c[1]);
        p.Line(s * 0.2, s * 0.72, s * 0.2, s * 0.8, Palette::Ink, p.Outline());
        p.Line(s * 0.8, s * 0.72, s * 0.8, s * 0.8, Palette::Ink, p.Outline());
    } else if (f.kind == "table") {
        const auto& c = kTables[static_cast<std::size_t>(Swap(room, f.style))];
        p.Rect(s * 0.26, s * 0.45, s * 0.48, s * 0.3); p.Paint(c[0]);
        p.Rect(s * 0.14, s * 0.36, s * 0.72, s * 0.1); p.Paint(c[1]);
    } else if (f.kind == "lamp") {
        const Rgb c = kShades[static_cast<std::size_t>(Swap(room, f.style))];
        p.Rect(s * 0.46, s * 0.4, s * 0.08, s * 0.42); p.Paint(kPole);
        p.Polygon({{s * 0.36, s * 0.16}, {s * 0.64, s * 0.16}, {s * 0.76, s * 0.42}, {s * 0.24, s * 0.42}}); p.Paint(c);
    } else if (f.kind == "rug") {
        const auto& c = kRugs[static_cast<std::size_t>(Swap(room, f.style))];
        p.Ellipse(s / 2, s * 0.55, s * 0.38, s * 0.24); p.Paint(c[0]);
        p.Ellipse(s / 2, s * 0.55, s * 0.24, s * 0.13); p.Paint(c[1]);
    } else {
        return false;
    }
    return true;
}

// A vertical gradient over the current path (kept for the outline after it).
void GradientFill(Pen& p, double y0, double y1, Rgb top, Rgb bottom) {
    cairo_pattern_t* g = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgb(g, 0, top.r / 255.0, top.g / 255.0, top.b / 255.0);
    cairo_pattern_add_color_stop_rgb(g, 1, bottom.r / 255.0, bottom.g / 255.0, bottom.b / 255.0);
    cairo_set_source(p.Cairo(), g);
    cairo_fill(p.Cairo());
    cairo_pattern_destroy(g);
}

// The room seen from its open side: the back wall with a window and a picture, the two side walls
// and the ceiling running towards it, the floor's boards narrowing to the back. The back wall's
// foot stays where the room's layout stands its furniture.
void Background(Pen& p, int room) {
    const auto& c = kWalls[static_cast<std::size_t>((room - 1) % 3)];
    const auto& cloth = kSofas[static_cast<std::size_t>((room - 1) % 3)];
    cairo_t* cr = p.Cairo();
    const double w = p.W(), h = p.H();
    const double skirt = h * 60.0 / 117.0, floor = h * 62.0 / 117.0;
    // The back wall and where the eye looks (everything runs towards it). The home screen shows
    // the middle of the picture (about 0.125 to 0.875 across, 0.09 to 0.91 down), so the side
    // walls and the ceiling lie inside that.
    const double left = w * 0.22, right = w * 0.78, ceiling = h * 0.17;
    const double vx = w / 2, vy = h * 0.34;
    auto along = [&](double x, double y, double toX) {  // the line from the eye through (x, y), at toX
        return vy + (y - vy) * (toX - vx) / (x - vx);
    };
    auto down = [&](double x, double y, double toY) {  // the same line, at toY
        return vx + (x - vx) * (toY - vy) / (y - vy);
    };
    const Rgb wall = c[0], side = Palette::Shade(c[0], -0.14), ceil = Palette::Shade(c[0], 0.35);
    // Ceiling, down to where the side walls start.
    p.Polygon({{0, 0}, {w, 0}, {w, along(right, ceiling, w)}, {right, ceiling}, {left, ceiling}, {0, along(left, ceiling, 0)}});
    p.FillOnly(ceil);
    // Side walls, darker, and their skirting.
    for (int k = 0; k < 2; ++k) {
        const double x = k == 0 ? left : right, edge = k == 0 ? 0 : w;
        p.Polygon({{edge, along(x, ceiling, edge)}, {x, ceiling}, {x, floor}, {edge, along(x, floor, edge)}});
        cairo_pattern_t* g = cairo_pattern_create_linear(edge, 0, x, 0);
        const Rgb far = Palette::Shade(side, 0.08);
        cairo_pattern_add_color_stop_rgb(g, 0, side.r / 255.0, side.g / 255.0, side.b / 255.0);
        cairo_pattern_add_color_stop_rgb(g, 1, far.r / 255.0, far.g / 255.0, far.b / 255.0);
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
        p.Polygon({{edge, along(x, skirt, edge)}, {x, skirt}, {x, floor}, {edge, along(x, floor, edge)}});
        p.FillOnly(Palette::Shade(c[1], -0.1));
    }
    // The back wall: wallpaper stripes, a rail, the skirting.
    p.Rect(left, ceiling, right - left, skirt - ceiling);
    GradientFill(p, ceiling, skirt, Palette::Shade(wall, 0.08), Palette::Shade(wall, -0.04));
    for (int i = 0; i < 14; i += 2) {
        const double x = left + (right - left) * i / 14.0;
        p.Rect(x, ceiling, (right - left) / 14.0, skirt - ceiling);
        p.FillOnly(Palette::Shade(wall, -0.05), 0.6);
    }
    p.Rect(left, h * 0.4, right - left, h * 0.008);
    p.FillOnly(Palette::Shade(c[1], 0.25));
    p.Rect(left, skirt, right - left, floor - skirt);
    p.FillOnly(c[1]);
    p.Line(left, ceiling, right, ceiling, Palette::Shade(ceil, -0.2), w * 0.006);
    // The window: sky, a cross of bars, a sill, and curtains either side.
    const double wx = w * 0.33, wy = h * 0.22, ww = w * 0.22, wh = h * 0.14;
    p.Rect(wx, wy, ww, wh);
    GradientFill(p, wy, wy + wh, Rgb{140, 200, 245}, Rgb{210, 236, 250});
    p.Ellipse(wx + ww * 0.3, wy + wh * 0.7, ww * 0.2, wh * 0.08);
    p.FillOnly(Palette::Snow, 0.9);
    p.Ellipse(wx + ww * 0.72, wy + wh * 0.35, ww * 0.16, wh * 0.06);
    p.FillOnly(Palette::Snow, 0.9);
    p.Rect(wx, wy, ww, wh);
    p.StrokeOnly(Palette::Paper, w * 0.022);
    p.Line(wx + ww / 2, wy, wx + ww / 2, wy + wh, Palette::Paper, w * 0.014);
    p.Line(wx, wy + wh / 2, wx + ww, wy + wh / 2, Palette::Paper, w * 0.014);
    p.Rect(wx - w * 0.012, wy - w * 0.012, ww + w * 0.024, wh + w * 0.024);
    p.StrokeOnly(Palette::Shade(c[1], 0.1), w * 0.004);
    p.RoundRect(wx - w * 0.03, wy + wh, ww + w * 0.06, h * 0.014, h * 0.004);
    p.Paint(Palette::Paper);
    for (int k = 0; k < 2; ++k) {
        const double x = k == 0 ? wx - w * 0.07 : wx + ww + w * 0.01;
        cairo_new_path(cr);
        cairo_move_to(cr, x, wy - h * 0.015);
        cairo_line_to(cr, x + w * 0.06, wy - h * 0.015);
        cairo_curve_to(cr, x + w * (k == 0 ? 0.07 : 0.0), wy + wh * 0.6, x + w * (k == 0 ? 0.02 : 0.05), wy + wh, x + w * 0.06, wy + wh + h * 0.05);
        cairo_line_to(cr, x, wy + wh + h * 0.05);
        cairo_close_path(cr);
        // Pale cloth, unlike every piece colour: the board stands in front of this wall.
        p.Paint(Palette::Shade(cloth[0], 0.5));
        p.Line(x + w * 0.02, wy, x + w * 0.025, wy + wh + h * 0.04, Palette::Shade(cloth[0], 0.3), w * 0.005);
    }
    p.Line(wx - w * 0.09, wy - h * 0.016, wx + ww + w * 0.09, wy - h * 0.016, Palette::WoodDark, w * 0.012);
    // A framed picture: hills under the sun.
    const double fx = w * 0.64, fy = h * 0.245, fw = w * 0.11, fh = h * 0.07;
    cairo_save(cr);
    p.Rect(fx, fy, fw, fh);
    cairo_clip_preserve(cr);
    p.FillOnly(Rgb{200, 228, 245});
    p.Ellipse(fx + fw * 0.35, fy + fh, fw * 0.5, fh * 0.45);
    p.FillOnly(Palette::Green);
    p.Ellipse(fx + fw * 0.8, fy + fh, fw * 0.4, fh * 0.3);
    p.FillOnly(Palette::Shade(Palette::Green, -0.2));
    p.Circle(fx + fw * 0.75, fy + fh * 0.3, fh * 0.14);
    p.FillOnly(Palette::Gold);
    cairo_restore(cr);
    p.Rect(fx, fy, fw, fh);
    p.StrokeOnly(Palette::WoodDark, w * 0.014);
    // The corners where the walls meet.
    for (double x : {left, right}) p.Line(x, ceiling, x, floor, Palette::Ink, w * 0.003, 0.25);
    // The floor: darker at the back, its boards running towards the back wall.
    p.Polygon({{0, along(left, floor, 0)}, {left, floor}, {right, floor}, {w, along(right, floor, w)}, {w, h}, {0, h}});
    GradientFill(p, floor, h, Palette::Shade(c[2], -0.12), Palette::Shade(c[2], 0.08));
    cairo_save(cr);
    p.Polygon({{0, along(left, floor, 0)}, {left, floor}, {right, floor}, {w, along(right, floor, w)}, {w, h}, {0, h}});
    cairo_clip(cr);
    for (int i = -6; i <= 18; ++i) {
        const double x = left + (right - left) * i / 12.0;
        p.Line(x, floor, down(x, floor, h), h, Palette::Shade(c[2], -0.2), w * 0.003);
    }
    for (int i = 1; i < 9; ++i) {  // the boards' ends, closer together towards the back
        const double t = (i / 9.0) * (i / 9.0);
        const double y = floor + (h - floor) * t;
        p.Line(0, y, w, y, Palette::Shade(c[2], -0.14), w * 0.002, 0.6);
    }
    // The window's light on the floor.
    const double lx0 = wx, lx1 = wx + ww;
    p.Polygon({{lx0, floor}, {lx1, floor}, {down(lx1, floor, h * 0.8) + w * 0.1, h * 0.8}, {down(lx0, floor, h * 0.8) + w * 0.1, h * 0.8}});
    p.FillOnly(Palette::Shine, 0.08);
    cairo_restore(cr);
    p.Line(left, floor, right, floor, Palette::Shade(c[1], -0.2), w * 0.003);
}

}  // namespace

bool RoomArt::Draw(const std::string& n, Pen& p) {
    int room = 0;
    Piece f;
    if (N::Starts(n, "icon_room")) {
        room = N::First(n);
        const auto u = n.find('_', 9);
        if (room < 1 || u == std::string::npos) return false;
        f.kind = n.substr(u + 1);
        f.style = 1;
        return Mini(p, room, f, true);
    }
    if (n.size() > 9 && n[0] == 'r' && N::Ends(n, "_preview") && n[1] != 'o') {
        room = N::First(n);
        if (room < 1) return false;
        // The room as its background shows it, small: ceiling, side walls, back wall with its
        // window, the floor, and the sofa.
        const auto& c = kWalls[static_cast<std::size_t>((room - 1) % 3)];
        const double w = p.W(), h = p.H();
        const double l = w * 0.2, r = w * 0.8, t = h * 0.16, b = h * 0.62;
        p.SetOutline(std::max(1.5, p.S() * 0.025));
        p.Rect(0, 0, w, h);
        p.FillOnly(Palette::Shade(c[0], 0.35));
        p.Polygon({{0, 0}, {l, t}, {l, b}, {0, h * 0.8}});
        p.FillOnly(Palette::Shade(c[0], -0.14));
        p.Polygon({{w, 0}, {r, t}, {r, b}, {w, h * 0.8}});
        p.FillOnly(Palette::Shade(c[0], -0.14));
        p.Rect(l, t, r - l, b - t);
        p.FillOnly(c[0]);
        p.Polygon({{0, h * 0.8}, {l, b}, {r, b}, {w, h * 0.8}, {w, h}, {0, h}});
        p.FillOnly(c[2]);
        for (double x : {0.3, 0.5, 0.7}) p.Line(w * x, b, w * (0.5 + (x - 0.5) * 2.2), h, Palette::Shade(c[2], -0.2), 1.0);
        p.Rect(w * 0.4, h * 0.24, w * 0.2, h * 0.18);
        p.FillOnly(Rgb{150, 205, 245});
        p.Rect(w * 0.4, h * 0.24, w * 0.2, h * 0.18);
        p.StrokeOnly(Palette::Paper, 2.0);
        const auto& sofa = kSofas[static_cast<std::size_t>((room - 1) % 3)];
        p.RoundRect(w * 0.26, h * 0.5, w * 0.36, h * 0.2, h * 0.05);
        p.Paint(sofa[0]);
        p.Rect(0, 0, p.W(), p.H());
        p.StrokeOnly(Palette::Ink, p.Outline());
        return true;
    }
    if (!N::Starts(n, "room")) return false;
    room = N::First(n);
    const auto u = n.find('_');
    if (room < 1 || u == std::string::npos) return false;
    const std::string rest = n.substr(u + 1);
    if (rest == "bg_pic") return Background(p, room), true;
    if (N::Ends(rest, "_mini")) {
        if (!Split(rest.substr(0, rest.size() - 5), f) || !f.part.empty()) return false;
        return Mini(p, room, f, false);
    }
    if (!Split(rest, f)) return false;
    return Furniture(p, room, f);
}

}  // namespace tovanest::art
