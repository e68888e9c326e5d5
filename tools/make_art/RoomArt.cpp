#include "tools/make_art/RoomArt.h"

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

void Background(Pen& p, int room) {
    const auto& c = kWalls[static_cast<std::size_t>((room - 1) % 3)];
    const double w = p.W(), h = p.H();
    const double skirt = h * 60.0 / 117.0, floor = h * 62.0 / 117.0;
    p.Rect(0, 0, w, skirt);
    p.FillOnly(c[0]);
    // A wallpaper border along the top of the wall, clear of what stands in front of it.
    for (int i = 0; i < 8; ++i) p.Line(w * (i + 0.5) / 8.0, h * 0.02, w * (i + 0.5) / 8.0, h * 0.08, Palette::Shade(c[0], -0.06), w * 0.01);
    p.Line(0, h * 0.1, w, h * 0.1, Palette::Shade(c[0], -0.08), h * 0.006);
    p.Rect(0, skirt, w, floor - skirt);
    p.FillOnly(c[1]);
    p.Rect(0, floor, w, h - floor);
    p.FillOnly(c[2]);
    // Floor boards along the bottom edge.
    for (int i = 0; i < 3; ++i) p.Line(0, h * (0.94 + 0.02 * i), w, h * (0.94 + 0.02 * i), Palette::Shade(c[2], -0.12), w * 0.004);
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
        const auto& c = kWalls[static_cast<std::size_t>((room - 1) % 3)];
        p.Rect(0, 0, p.W(), p.H() * 0.55);
        p.FillOnly(c[0]);
        p.Rect(0, p.H() * 0.55, p.W(), p.H() * 0.45);
        p.FillOnly(c[2]);
        const auto& sofa = kSofas[static_cast<std::size_t>((room - 1) % 3)];
        p.RoundRect(p.W() * 0.2, p.H() * 0.45, p.W() * 0.4, p.H() * 0.22, p.H() * 0.05);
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
