/*
 * Draws portraits, their frames and team badges from nothing but the number in the sprite's name.
 * Draw reads that number and hands it to one of three painters, which turn it into table indexes
 * with remainders. The same number therefore gives the same picture, and numbers past the end of a
 * table wrap round. The painters keep no state between calls, but they change the pen's cairo
 * context and must put back the clip and fill rule they set.
 */
#include "tools/make_art/TeamArt.h"

#include <array>
#include <cmath>

#include "tools/make_art/SpriteName.h"

namespace tovanest::art {

namespace {

using N = SpriteName;

constexpr std::array<Rgb, 4> kSkins{Rgb{250, 214, 180}, Rgb{228, 176, 130}, Rgb{176, 120, 84}, Rgb{120, 80, 56}};
constexpr std::array<Rgb, 5> kHair{Rgb{60, 40, 30}, Rgb{150, 90, 40}, Rgb{240, 200, 110}, Rgb{200, 70, 40},
                                   Rgb{90, 90, 100}};

// A head and shoulders on a round coloured ground. `n` picks the ground, skin, hair and its cut;
// `social` puts a small dot badge on the social-network set.
void Portrait(Pen& p, int n, bool social) {
    const double s = p.S();
    const int k = n < 0 ? -n : n;
    p.Circle(s / 2, s / 2, s * 0.46);
    p.Paint(Palette::Shade(Palette::Piece(k % 6 + 1), social ? -0.15 : 0.25));
    cairo_t* cr = p.Cairo();
    cairo_save(cr);
    // The clip stops half an outline inside the ground's edge, so the shoulders cannot paint over
    // its rim.
    p.Circle(s / 2, s / 2, s * 0.46 - p.Outline() / 2);
    cairo_clip(cr);
    // Each trait steps at its own pace. For 8 the ground is piece 3, the skin entry 1, the hair
    // entry 58 % 5 = 3 and the cut a top knot. The shirt is three colours on from the ground, so
    // the two indexes differ.
    const Rgb skin = kSkins[static_cast<std::size_t>(k / 6 % kSkins.size())];
    const Rgb hair = kHair[static_cast<std::size_t>((k * 7 + k / 3) % kHair.size())];
    const Rgb shirt = Palette::Shade(Palette::Piece((k + 3) % 6 + 1), -0.1);
    p.Ellipse(s / 2, s * 0.98, s * 0.36, s * 0.28);
    p.Paint(shirt);
    p.Circle(s / 2, s * 0.44, s * 0.2);
    p.Paint(skin);
    switch (k % 3) {
        case 0:  // short
            p.Ellipse(s / 2, s * 0.3, s * 0.2, s * 0.09);
            break;
        case 1:  // a fringe to one side
            p.Polygon({{s * 0.3, s * 0.4}, {s * 0.34, s * 0.26}, {s * 0.5, s * 0.2}, {s * 0.68, s * 0.26}, {s * 0.7, s * 0.36},
                       {s * 0.45, s * 0.32}});
            break;
        default:  // a top knot
            p.Ellipse(s / 2, s * 0.29, s * 0.19, s * 0.08);
            p.Paint(hair);
            p.Circle(s / 2, s * 0.18, s * 0.07);
            break;
    }
    // This paints the path the switch left behind; the top knot paints its first ellipse itself
    // because it has two.
    p.Paint(hair);
    p.Circle(s * 0.43, s * 0.45, s * 0.025);
    p.FillOnly(Palette::Ink);
    p.Circle(s * 0.57, s * 0.45, s * 0.025);
    p.FillOnly(Palette::Ink);
    p.Line(s * 0.45, s * 0.53, s * 0.55, s * 0.53, Palette::Ink, s * 0.02);
    // The clip must end here: the social badge reaches past the round ground and would be cut.
    cairo_restore(cr);
    if (social) {
        p.Circle(s * 0.8, s * 0.2, s * 0.11);
        p.Paint(Palette::Blue);
        p.Text(std::to_string(k), s * 0.8, s * 0.2, s * 0.11, Palette::Snow, false);
    }
}

// A ring around the portrait's place, its middle left clear: plain, silver, gold, and gold with
// stars.
void Frame(Pen& p, int n) {
    const double s = p.S();
    const std::array<Rgb, 4> rings{Palette::Wood, Palette::Stone, Palette::Gold, Palette::Gold};
    // The double remainder keeps the index in 0 to 3 for n = 0 as well: 0 gives 3, 1 gives 0, 5
    // gives 0 again.
    const Rgb ring = rings[static_cast<std::size_t>(((n - 1) % 4 + 4) % 4)];
    cairo_t* cr = p.Cairo();
    cairo_new_path(cr);
    cairo_arc(cr, s / 2, s / 2, s * 0.47, 0, 2 * M_PI);
    // Without a new sub-path cairo would join the two circles with a straight line.
    cairo_new_sub_path(cr);
    cairo_arc_negative(cr, s / 2, s / 2, s * 0.39, 2 * M_PI, 0);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    p.Paint(ring);
    // The fill rule stays in the context, so it is set back for later shapes.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    p.Shine(s * 0.3, s * 0.16, s * 0.1, s * 0.03);
    if (n >= 4) {
        for (int i = 0; i < 3; ++i) {
            const double a = -M_PI / 2 + (i - 1) * 0.5;
            p.Star(s / 2 + std::cos(a) * s * 0.43, s / 2 + std::sin(a) * s * 0.43, s * 0.08, s * 0.035, 5);
            p.Paint(Palette::Shade(Palette::Gold, 0.3));
        }
    }
}

// A shield in one of the piece colours with a simple mark: the badge of a team.
void Logo(Pen& p, int n) {
    const double s = p.S();
    const Rgb fill = Palette::Piece(n % 6 + 1);
    p.Polygon({{s * 0.16, s * 0.14}, {s * 0.84, s * 0.14}, {s * 0.84, s * 0.5}, {s * 0.5, s * 0.9}, {s * 0.16, s * 0.5}});
    p.Paint(fill);
    p.Polygon({{s * 0.16, s * 0.14}, {s * 0.5, s * 0.14}, {s * 0.5, s * 0.9}, {s * 0.16, s * 0.5}});
    p.FillOnly(Palette::Shine, 0.2);
    const Rgb mark = Palette::Snow;
    switch (n % 5) {
        case 0: p.Star(s / 2, s * 0.44, s * 0.2, s * 0.09, 5); break;
        case 1: p.Heart(s / 2, s * 0.46, s * 0.36); break;
        case 2: p.Regular(s / 2, s * 0.44, s * 0.18, 6); break;
        case 3: p.Circle(s / 2, s * 0.44, s * 0.16); break;
        default: p.Regular(s / 2, s * 0.44, s * 0.19, 3); break;
    }
    p.Paint(mark);
    // Colour and mark repeat after 30 numbers; the gold bar also sets 5 and up apart from the
    // first five.
    if (n >= 5) {
        p.Line(s * 0.24, s * 0.22, s * 0.76, s * 0.22, Palette::Gold, s * 0.05);
    }
}

}  // namespace

bool TeamArt::Draw(const std::string& name, Pen& pen) {
    // After accepts digits alone behind the prefix, so a name fits one test at most:
    // "portrait_frame2" fails "portrait_" at its f.
    if (int n = N::After(name, "portrait_frame"); n >= 0) return Frame(pen, n), true;
    if (int n = N::After(name, "portrait_"); n >= 0) return Portrait(pen, n, true), true;
    if (int n = N::After(name, "portrait"); n >= 0) return Portrait(pen, n, false), true;
    if (int n = N::After(name, "team_logo_"); n >= 0) return Logo(pen, n), true;
    return false;
}

}  // namespace tovanest::art
