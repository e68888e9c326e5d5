/*
 * Draws the interface's sprites by name: plates, buttons, icons, counters and reward pictures.
 * Draw tries TeamArt, a table of plain plates, a few exact names, then Skin, and last its long
 * list of icons; the first match decides. Skin takes names whose look follows from a prefix or
 * number, and often calls Draw again with an icon's name, which Skin itself declines, so the call
 * ends in the icon list. Board pieces and room previews go on to BoardArt and RoomArt. The
 * painters share no state but the pen and mostly measure in shares of its size.
 */
#include "tools/make_art/UiArt.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

#include "tools/make_art/BoardArt.h"
#include "tools/make_art/RoomArt.h"
#include "tools/make_art/SpriteName.h"
#include "tools/make_art/TeamArt.h"

namespace tovanest::art {

namespace {

constexpr double kPi = 3.14159265358979323846;
using N = SpriteName;

void Coin(Pen& p) {
    const double s = p.S();
    p.Circle(s / 2, s / 2, s * 0.42);
    p.Paint(Palette::Gold);
    p.Circle(s / 2, s / 2, s * 0.3);
    p.StrokeOnly(Palette::Shade(Palette::Gold, -0.25), p.Outline() * 0.7);
    p.Star(s / 2, s / 2, s * 0.18, s * 0.08, 5);
    p.FillOnly(Palette::Shade(Palette::Gold, -0.25));
    p.Shine(s * 0.35, s * 0.28, s * 0.1, s * 0.05);
}

void Diamond(Pen& p) {
    const double s = p.S();
    p.Polygon({{s * 0.2, s * 0.3}, {s * 0.35, s * 0.14}, {s * 0.65, s * 0.14}, {s * 0.8, s * 0.3}, {s * 0.5, s * 0.88}});
    p.Paint(Rgb{90, 210, 250});
    // This line joins the two widest corners of the stone; the pale facet below hangs from it,
    // with its top edge at the same height of 0.3.
    p.Line(s * 0.2, s * 0.3, s * 0.8, s * 0.3, Palette::Ink, p.Outline() * 0.5);
    p.Polygon({{s * 0.35, s * 0.3}, {s * 0.65, s * 0.3}, {s * 0.5, s * 0.8}});
    p.FillOnly(Palette::Shine, 0.35);
}

void Heart(Pen& p, Rgb c) {
    const double s = p.S();
    p.Heart(s / 2, s * 0.52, s * 0.9);
    p.Paint(c);
    p.Shine(s * 0.33, s * 0.34, s * 0.08, s * 0.05);
}

void Star(Pen& p, bool filled) {
    const double s = p.S();
    p.Star(s / 2, s * 0.53, s * 0.46, s * 0.22, 5);
    p.Paint(filled ? Palette::Gold : Palette::Grey);
}

void Cross(Pen& p, Rgb c) {
    const double s = p.S();
    // Both dark strokes go down before either coloured one. If each arm were finished in turn, the
    // second arm's dark edge would cut across the first arm's colour. The widths 0.2 and 0.12
    // leave a rim of 0.04 on each side.
    p.Line(s * 0.3, s * 0.3, s * 0.7, s * 0.7, Palette::Ink, s * 0.2);
    p.Line(s * 0.7, s * 0.3, s * 0.3, s * 0.7, Palette::Ink, s * 0.2);
    p.Line(s * 0.3, s * 0.3, s * 0.7, s * 0.7, c, s * 0.12);
    p.Line(s * 0.7, s * 0.3, s * 0.3, s * 0.7, c, s * 0.12);
}

void Check(Pen& p, Rgb c) {
    const double s = p.S();
    cairo_t* cr = p.Cairo();
    // The tick is one path stroked twice, wide in ink and then narrow in colour, so its corner is
    // a real join and the rim runs unbroken round it. The path is built again for each pass.
    for (int pass = 0; pass < 2; ++pass) {
        cairo_new_path(cr);
        cairo_move_to(cr, s * 0.22, s * 0.52);
        cairo_line_to(cr, s * 0.42, s * 0.72);
        cairo_line_to(cr, s * 0.8, s * 0.28);
        p.StrokeOnly(pass == 0 ? Palette::Ink : c, pass == 0 ? s * 0.2 : s * 0.12);
    }
}

void Plus(Pen& p, Rgb c) {
    const double s = p.S();
    // Same order as in Cross: both dark bars first, so the coloured bars meet in the middle with
    // no dark line between them.
    p.Line(s / 2, s * 0.25, s / 2, s * 0.75, Palette::Ink, s * 0.22);
    p.Line(s * 0.25, s / 2, s * 0.75, s / 2, Palette::Ink, s * 0.22);
    p.Line(s / 2, s * 0.25, s / 2, s * 0.75, c, s * 0.13);
    p.Line(s * 0.25, s / 2, s * 0.75, s / 2, c, s * 0.13);
}

// The round back of many icons. Callers draw it first and put their sign on top, since it covers
// the middle of the image.
void Round(Pen& p, Rgb c) {
    const double s = p.S();
    p.Circle(s / 2, s / 2, s * 0.44);
    p.Paint(c);
}

// The champion league's trophy: a gold cup with two handles on a stem and a dark base.
void Trophy(Pen& p) {
    const double s = p.S();
    // The handles are whole circles, dark and then gold. They come before the cup because its
    // body, painted later, hides their inner halves and leaves two loops at the sides.
    p.Circle(s * 0.27, s * 0.34, s * 0.12);
    p.StrokeOnly(Palette::Ink, s * 0.09);
    p.Circle(s * 0.73, s * 0.34, s * 0.12);
    p.StrokeOnly(Palette::Ink, s * 0.09);
    p.Circle(s * 0.27, s * 0.34, s * 0.12);
    p.StrokeOnly(Palette::Gold, s * 0.045);
    p.Circle(s * 0.73, s * 0.34, s * 0.12);
    p.StrokeOnly(Palette::Gold, s * 0.045);
    p.Polygon({{s * 0.25, s * 0.14}, {s * 0.75, s * 0.14}, {s * 0.68, s * 0.5}, {s * 0.56, s * 0.6}, {s * 0.44, s * 0.6}, {s * 0.32, s * 0.5}});
    p.Paint(Palette::Gold);
    p.Rect(s * 0.45, s * 0.6, s * 0.1, s * 0.16);
    p.Paint(Palette::Shade(Palette::Gold, -0.2));
    // The base starts at 0.74 while the stem runs down to 0.76, so the base covers the stem's
    // lower end and no gap shows.
    p.RoundRect(s * 0.3, s * 0.74, s * 0.4, s * 0.12, s * 0.03);
    p.Paint(Palette::WoodDark);
    p.Star(s / 2, s * 0.34, s * 0.12, s * 0.055, 5);
    p.FillOnly(Palette::Snow);
    p.Shine(s * 0.34, s * 0.22, s * 0.05, s * 0.08);
}

// The league's achievement points: a purple medal with a white star.
void Medal(Pen& p) {
    const double s = p.S();
    p.Polygon({{s * 0.3, s * 0.04}, {s * 0.44, s * 0.04}, {s * 0.54, s * 0.4}, {s * 0.4, s * 0.4}});
    p.Paint(Palette::Red);
    p.Polygon({{s * 0.56, s * 0.04}, {s * 0.7, s * 0.04}, {s * 0.6, s * 0.4}, {s * 0.46, s * 0.4}});
    p.Paint(Palette::Blue);
    // The disc comes after the two ribbons: its top edge lies at 0.62 - 0.3 = 0.32, and the
    // ribbons end at 0.4, so their cut ends disappear behind it.
    p.Circle(s / 2, s * 0.62, s * 0.3);
    p.Paint(Palette::Piece(5));
    p.Star(s / 2, s * 0.63, s * 0.19, s * 0.085, 5);
    p.Paint(Palette::Snow);
}

void Lock(Pen& p) {
    const double s = p.S();
    // The shackle is a full rounded rectangle down to 0.64, stroked in ink and then in stone. The
    // body starts at 0.42 and is painted afterwards, which hides the lower part and leaves an
    // arch.
    p.RoundRect(s * 0.3, s * 0.14, s * 0.4, s * 0.5, s * 0.2);
    p.StrokeOnly(Palette::Ink, s * 0.14);
    p.RoundRect(s * 0.3, s * 0.14, s * 0.4, s * 0.5, s * 0.2);
    p.StrokeOnly(Palette::Stone, s * 0.07);
    p.RoundRect(s * 0.2, s * 0.42, s * 0.6, s * 0.46, s * 0.08);
    p.Paint(Palette::Gold);
    p.Circle(s / 2, s * 0.62, s * 0.06);
    p.FillOnly(Palette::Ink);
}

void Gear(Pen& p, Rgb c) {
    const double s = p.S();
    p.Star(s / 2, s / 2, s * 0.44, s * 0.34, 8);
    p.Paint(c);
    // The hole is a disc in the paper colour, not a gap: on another background it stays
    // paper-coloured.
    p.Circle(s / 2, s / 2, s * 0.14);
    p.Paint(Palette::Paper);
}

void Speaker(Pen& p, bool on, bool music) {
    const double s = p.S();
    Round(p, on ? Palette::Blue : Palette::Grey);
    if (music) {
        p.Circle(s * 0.4, s * 0.66, s * 0.1);
        p.Paint(Palette::Snow);
        // The stem stands at 0.49, just inside the right edge of the note's head (0.4 + 0.1), so
        // the two join.
        p.Line(s * 0.49, s * 0.66, s * 0.49, s * 0.26, Palette::Snow, s * 0.06);
        p.Line(s * 0.49, s * 0.26, s * 0.64, s * 0.34, Palette::Snow, s * 0.06);
    } else {
        p.Polygon({{s * 0.28, s * 0.42}, {s * 0.4, s * 0.42}, {s * 0.54, s * 0.28}, {s * 0.54, s * 0.72}, {s * 0.4, s * 0.58}, {s * 0.28, s * 0.58}});
        p.Paint(Palette::Snow);
        p.Line(s * 0.64, s * 0.4, s * 0.64, s * 0.6, Palette::Snow, s * 0.05);
    }
    // The slash comes last so that it crosses the sign, whichever of the two was drawn.
    if (!on) p.Line(s * 0.24, s * 0.24, s * 0.76, s * 0.76, Palette::Red, s * 0.08);
}

void Hammer(Pen& p) {
    const double s = p.S();
    p.Line(s * 0.3, s * 0.8, s * 0.62, s * 0.38, Palette::Ink, s * 0.16);
    p.Line(s * 0.3, s * 0.8, s * 0.62, s * 0.38, Palette::Wood, s * 0.1);
    cairo_t* cr = p.Cairo();
    // The head is drawn round its own centre in a turned system. Save and restore keep the shift
    // and turn away from whatever the caller draws next, and also let the home screen's build
    // button call this under a scale of its own.
    cairo_save(cr);
    cairo_translate(cr, s * 0.62, s * 0.34);
    // The sum is a turn of 45 degrees, clockwise on the image since y points down. That sets the
    // head roughly square across the handle, which rises to the right.
    cairo_rotate(cr, -kPi / 4 + kPi / 2);
    p.RoundRect(-s * 0.3, -s * 0.13, s * 0.6, s * 0.26, s * 0.05);
    p.Paint(Palette::Stone);
    cairo_restore(cr);
}

void LineBooster(Pen& p, bool vertical, bool both) {
    const double s = p.S();
    Round(p, Palette::Paper);
    auto arrows = [&](bool v) {
        const double a = v ? kPi / 2 : 0;
        // Two heads, half a turn apart. With (c, sn) as the pointing direction, (-sn, c) is the
        // sideways one. For the right-hand head, c = 1 and sn = 0: its tip is at (0.84, 0.5) of
        // the side and its back corners at (0.66, 0.62) and (0.66, 0.38).
        for (double dir : {0.0, kPi}) {
            const double c = std::cos(a + dir), sn = std::sin(a + dir);
            const double tx = s / 2 + c * s * 0.34, ty = s / 2 + sn * s * 0.34;
            p.Polygon({{tx, ty}, {tx - c * s * 0.18 - sn * s * 0.12, ty - sn * s * 0.18 + c * s * 0.12},
                       {tx - c * s * 0.18 + sn * s * 0.12, ty - sn * s * 0.18 - c * s * 0.12}});
            p.Paint(Palette::Red);
        }
        // The shaft reaches 0.2 to either side of the centre, so it ends at 0.7, slightly inside
        // the head whose back is at 0.66. The conditions pick which axis it runs along.
        p.Line(s / 2 - (v ? 0 : s * 0.2), s / 2 - (v ? s * 0.2 : 0), s / 2 + (v ? 0 : s * 0.2), s / 2 + (v ? s * 0.2 : 0), Palette::Red, s * 0.1);
    };
    arrows(vertical);
    // The second call draws the other axis over the first, which gives the four-way cross.
    if (both) arrows(!vertical);
}

void Resort(Pen& p) {
    const double s = p.S();
    Round(p, Palette::Paper);
    cairo_t* cr = p.Cairo();
    for (int k = 0; k < 2; ++k) {
        // cairo_arc draws a line from the current point to its start, so a path left over from the
        // earlier shape would add a stray stroke.
        cairo_new_path(cr);
        cairo_arc(cr, s / 2, s / 2, s * 0.26, kPi * k + 0.3, kPi * k + kPi - 0.3);
        p.StrokeOnly(Palette::Green, s * 0.09);
        // The same angle as the arc's end, so the dot sits on the tip. Each arc is cut by 0.3
        // radians at both ends, which leaves a gap of 0.6 between one arc and the next. Change
        // both places together.
        const double a = kPi * k + kPi - 0.3;
        const double x = s / 2 + std::cos(a) * s * 0.26, y = s / 2 + std::sin(a) * s * 0.26;
        p.Circle(x, y, s * 0.07);
        p.Paint(Palette::Green);
    }
}

void Finger(Pen& p) {
    // The hand uses width and height separately, so it stretches with an image that is not square.
    const double w = p.W(), h = p.H();
    const Rgb skin{250, 200, 160};
    p.RoundRect(w * 0.36, h * 0.04, w * 0.2, h * 0.5, w * 0.1);
    p.Paint(skin);
    p.RoundRect(w * 0.24, h * 0.36, w * 0.56, h * 0.56, w * 0.2);
    p.Paint(skin);
    // A patch of plain skin over the palm's top edge where the finger crosses it. It is a little
    // narrower than the finger, so the finger's sides stay as they are and the two shapes read as
    // one hand.
    p.Rect(w * 0.38, h * 0.36, w * 0.16, h * 0.08);
    p.FillOnly(skin);
}

void Letter(Pen& p, const std::string& t) {
    p.Text(t, p.W() / 2, p.H() / 2, p.H() * 0.8, Palette::Gold);
}


// The tint of a window set: plain (blue), hard (red), super hard (purple). Some families count
// their sets 1, 2, 3 ("c_board1_2"), others "", "_1", "_2" ("g_pass_bg_1"); a colour word in the
// name wins.
Rgb SetTint(const std::string& n) {
    static constexpr std::array<Rgb, 3> kTints{Palette::Blue, Palette::Red, Palette::Pieces[4]};
    // The colour words are tested before the numbers, and return at once.
    if (N::Ends(n, "purple")) return kTints[2];
    if (N::Ends(n, "red")) return kTints[1];
    if (N::Ends(n, "blue")) return kTints[0];
    // Counts from zero, and trusts a number only when it is a single character after an
    // underscore: "g_pass_bg_1" gives 1, red, while plain "g_pass_bg" gives 0, blue.
    int set = n.size() > 2 && n[n.size() - 2] == '_' ? N::Last(n, 0) : 0;
    // These families replace the number found above with one less: "c_board1_2" gave 2 and now
    // gives 1, red. A name of theirs without a number gets 1 - 1 = 0. A new family that counts
    // from one must be added here, or its tints shift by one.
    for (const char* oneBased : {"c_board1_", "c_board2_", "c_board3_", "c_boardbanner", "g_bar3_", "g_bar5_", "c_close_btn"})
        if (N::Starts(n, oneBased)) set = N::Last(n, 1) - 1;
    // The clamp keeps the index inside the table: a set 0 in a family counted from one comes out
    // as -1 and is drawn blue, and high numbers stay purple.
    return kTints[static_cast<std::size_t>(std::clamp(set, 0, 2))];
}

// The tracking guide's picture: a phone whose screen shows the switch to allow tracking (the
// older system: a settings row; the newer: the system's question with its allow button).
void TrackingGuide(Pen& p, bool newer) {
    const double w = p.W(), h = p.H(), s = p.S();
    p.RoundRect(w * 0.2, h * 0.06, w * 0.6, h * 0.88, s * 0.08);
    p.Paint(Palette::Night);
    p.RoundRect(w * 0.25, h * 0.14, w * 0.5, h * 0.72, s * 0.03);
    p.Paint(Palette::Paper);
    // The newer picture returns from inside this block, so the settings rows below belong to the
    // older one alone.
    if (newer) {
        p.RoundRect(w * 0.29, h * 0.34, w * 0.42, h * 0.3, s * 0.03);
        p.Paint(Palette::Snow);
        p.Text("?", w / 2, h * 0.43, s * 0.12, Palette::Blue);
        p.RoundRect(w * 0.33, h * 0.52, w * 0.34, h * 0.08, s * 0.03);
        p.Paint(Palette::Blue);
        p.Text("Allow", w / 2, h * 0.56, s * 0.055, Palette::Snow, false);
        return;
    }
    for (int row = 0; row < 3; ++row) {
        // The rows fall at 0.26, 0.42 and 0.58 of the height. The middle one is the switch turned
        // on.
        const double y = h * (0.26 + 0.16 * row);
        p.Line(w * 0.3, y, w * 0.52, y, Palette::Stone, s * 0.03);
        const bool on = row == 1;
        p.RoundRect(w * 0.56, y - h * 0.035, w * 0.14, h * 0.07, h * 0.035);
        p.Paint(on ? Palette::Green : Palette::Grey);
        // The switch spans 0.56 to 0.70 of the width, its centre at 0.63, so the knob sits 0.035
        // to the right of it when on and as far to the left when off.
        p.Circle(on ? w * 0.665 : w * 0.595, y, h * 0.027);
        p.Paint(Palette::Snow);
    }
}

void Badge(Pen& p, const std::string& text, Rgb fill) {
    const double s = p.S();
    Round(p, fill);
    // The length is in bytes and decides the letter size: "+5" is drawn at 0.42 of the side, "+10"
    // at 0.3 so that it still fits the disc.
    p.Text(text, s / 2, s / 2, s * (text.size() > 2 ? 0.3 : 0.42), Palette::Snow);
}


// A big button of the home screen: a rounded face shaded from light at its top to its own colour
// below, a darker lip under it, a gloss across its top half and a soft rim.
void HomeFace(Pen& p, Rgb fill, double corner) {
    cairo_t* cr = p.Cairo();
    const double o = p.Outline();
    const double w = p.W(), h = p.H();
    const double lip = h * 0.09;
    // The lip has the same size as the face but lies lower, so only its bottom strip stays
    // visible. At a height of 200 with an outline of 4 the lip is 18: it covers 20 to 198, and the
    // face covers 2 to 180. The half-outline inset keeps the centred stroke inside the image.
    p.RoundRect(o / 2, o / 2 + lip, w - o, h - o - lip, corner);
    p.Paint(Palette::Shade(fill, -0.35));
    p.RoundRect(o / 2, o / 2, w - o, h - o - lip, corner);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, h - lip);
    const Rgb top = Palette::Shade(fill, 0.25), bottom = Palette::Shade(fill, -0.1);
    cairo_pattern_add_color_stop_rgb(g, 0, top.r / 255.0, top.g / 255.0, top.b / 255.0);
    cairo_pattern_add_color_stop_rgb(g, 1, bottom.r / 255.0, bottom.g / 255.0, bottom.b / 255.0);
    // The face is filled and stroked through cairo directly because its fill is a gradient and not
    // one colour. cairo_set_source takes its own reference, so the pattern can be released once
    // the fill is done.
    cairo_set_source(cr, g);
    // The path must survive the fill, because the stroke below follows the same edge; a plain
    // cairo_fill would clear it.
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    cairo_set_source_rgb(cr, Palette::Ink.r / 255.0, Palette::Ink.g / 255.0, Palette::Ink.b / 255.0);
    cairo_set_line_width(cr, o);
    cairo_stroke(cr);
    // The gloss stays thin, so the white label across the face keeps its contrast.
    p.RoundRect(o * 2.5, o * 2, w - o * 5, (h - lip) * 0.3, corner * 0.7);
    p.FillOnly(Palette::Shine, 0.2);
    p.RoundRect(o * 1.6, o * 1.6, w - o * 3.2, h - lip - o * 3.2, corner * 0.9);
    p.StrokeOnly(Palette::Shade(fill, 0.4), o * 0.6, 0.6);
}

}  // namespace

// The windows' skins the code picks by name: plates, bars and buttons in a set's tint, the
// booster and reward pictures, the level-complete letters.
bool UiArt::Skin(const std::string& n, Pen& p) {
    // Tests run from top to bottom and several prefixes overlap, so order matters: a special name
    // has to stand above the wider prefix that also fits it. A true result ends the search, and
    // false sends Draw on to its own list.
    const double s = p.S();
    const double w = p.W(), h = p.H();
    auto plate = [&](Rgb c, bool raised) { Plate(p, c, std::min(w, h) * 0.3, raised); };
    // Plates and banners.
    // The level windows' middle boards are paper, rimmed in the set's tint.
    if (N::Starts(n, "c_board1_")) {
        plate(Palette::Paper, false);
        // The tinted rim runs two outlines in from the edge, with a smaller corner than the
        // plate's (0.24 against 0.3 of the shorter side) so that the two curves stay about
        // parallel.
        p.RoundRect(p.Outline() * 2, p.Outline() * 2, w - p.Outline() * 4, h - p.Outline() * 4, std::min(w, h) * 0.24);
        p.StrokeOnly(SetTint(n), p.Outline());
        return true;
    }
    if (N::Starts(n, "c_board6") || N::Starts(n, "g_board5") || N::Starts(n, "g_pass_bg"))
        return plate(Palette::Shade(SetTint(n), -0.25), false), true;
    if (N::Starts(n, "c_board2_") || N::Starts(n, "g_pass_textbg")) return plate(Palette::Dusk, false), true;
    if (N::Starts(n, "c_board3_")) return plate(Palette::Night, false), true;
    if (N::Starts(n, "c_boardbanner") || N::Starts(n, "g_pass_underflag") || N::Starts(n, "g_pass_complete") ||
        n == "c_congratulations")
    {
        // Banners are gold, rimmed in the set's tint, so the titles' coloured text reads on them.
        plate(Palette::Gold, true);
        // The rim is measured from 0.86 of the height because a raised plate's face stops short of
        // the bottom. At 100 high with an outline of 4 the face ends at 88 and the rim at 78,
        // clear of the darker strip below.
        p.RoundRect(p.Outline() * 2, p.Outline() * 2, w - p.Outline() * 4, h * 0.86 - p.Outline() * 4, std::min(w, h) * 0.24);
        p.StrokeOnly(SetTint(n), p.Outline());
        return true;
    }
    if (N::Starts(n, "c_board_decorate")) return plate(Palette::Gold, false), true;
    if (N::Starts(n, "g_pass_ribbon")) {
        // The middle points are pulled in by 0.15 of the width at each end, which cuts the two
        // swallowtails.
        p.Polygon({{0, h * 0.2}, {w, h * 0.2}, {w * 0.85, h * 0.5}, {w, h * 0.8}, {0, h * 0.8}, {w * 0.15, h * 0.5}});
        p.Paint(SetTint(n));
        return true;
    }
    // This catches whatever "g_pass_" names the tests above left over, so new plates of that
    // family belong before it.
    if (N::Starts(n, "g_pass_")) {
        // The character after the seven of the prefix chooses the letter. For the bare prefix the
        // position equals the length, which substr allows; the result is empty and the name is
        // refused.
        const std::string letter = n.substr(7, 1);
        if (letter != "l" && letter != "e" && letter != "v") return false;
        // A blue set is told by the red component of its tint and gets gold letters; the others
        // get a lighter shade of their own tint. "g_pass_v_2" is a V in light purple.
        p.Text(letter == "l" ? "L" : letter == "e" ? "E" : "V", w / 2, h / 2, h * 0.8,
               SetTint(n).r == Palette::Blue.r ? Palette::Gold : Palette::Shade(SetTint(n), 0.3));
        return true;
    }
    if (N::Starts(n, "c_bar4") || N::Starts(n, "g_bar3_") || N::Starts(n, "g_bar5_") || N::Starts(n, "progress_bg_"))
        return plate(Palette::Night, false), true;
    if (N::Starts(n, "c_btn_")) {
        // The colour is the word up to the next underscore: "c_btn_green_1" gives "green". With no
        // further underscore find returns npos, the count becomes huge and substr stops at the end
        // of the name. Words not listed below come out blue.
        const std::string face = n.substr(6, n.find('_', 6) - 6);
        const Rgb c = face == "green" ? Palette::Green : face == "yellow" ? Palette::Gold : face == "red" ? Palette::Red : Palette::Blue;
        return plate(c, true), true;
    }
    if (N::Starts(n, "c_close_btn")) { Round(p, Palette::Red); Cross(p, Palette::Snow); return true; }
    // The home screen's side buttons: their round back (blue, "_1" red when a gift is about to
    // run out, "_2" orange and "_3" green for the two steps of the beginner's gift) and the
    // clock of a gift that runs out (red when it is about to).
    if (N::Starts(n, "c_normal_icon_bg")) {
        const Rgb c = n == "c_normal_icon_bg_1" ? Palette::Red : n == "c_normal_icon_bg_2" ? Palette::Orange
                      : n == "c_normal_icon_bg_3" ? Palette::Green : Palette::Blue;
        Round(p, c);
        p.Circle(s / 2, s / 2, s * 0.34);
        p.StrokeOnly(Palette::Shine, p.Outline() * 0.6, 0.4);
        return true;
    }
    // The faces of the other side buttons: a round back in the feature's colour with its sign
    // (the pass's star, the seven days, the master's crown of points, the endless chain's gift),
    // and the small red dot that says something waits behind a button.
    if (N::Starts(n, "c_hud_side_")) {
        // A kind that is not listed still gets a picture: a blue back with a plus sign.
        const std::string kind = n.substr(11);
        const Rgb c = kind == "battlepass" ? Palette::Pieces[4] : kind == "sevenday" ? Palette::Green
                      : kind == "masterpoint" ? Palette::Orange : kind == "endless" ? Rgb{40, 170, 170} : Palette::Blue;
        Round(p, c);
        p.Circle(s / 2, s / 2, s * 0.34);
        p.StrokeOnly(Palette::Shine, p.Outline() * 0.6, 0.4);
        if (kind == "battlepass" || kind == "masterpoint") {
            p.Star(s / 2, s * 0.5, s * 0.26, s * 0.12, 5);
            p.Paint(Palette::Gold);
        } else {
            p.Text(kind == "sevenday" ? "7" : "+", s / 2, s / 2, s * 0.4, Palette::Snow);
        }
        return true;
    }
    if (n == "c_red_dot") {
        Round(p, Palette::Red);
        p.Shine(s * 0.36, s * 0.32, s * 0.1, s * 0.06);
        return true;
    }
    if (n == "c_icon_time" || n == "c_icon_time_1") {
        Round(p, n == "c_icon_time_1" ? Palette::Red : Palette::Snow);
        const Rgb hands = n == "c_icon_time_1" ? Palette::Snow : Palette::Ink;
        p.Line(s / 2, s / 2, s / 2, s * 0.24, hands, s * 0.08);
        p.Line(s / 2, s / 2, s * 0.7, s * 0.58, hands, s * 0.08);
        return true;
    }
    if (N::Starts(n, "c_itemingame")) {
        plate(Palette::Dusk, false);
        // The lit slot is the ordinary one with a gold rim on top, so both keep the same shape.
        if (n == "c_itemingame_light") { p.RoundRect(p.Outline() * 2, p.Outline() * 2, w - p.Outline() * 4, h - p.Outline() * 4, s * 0.24); p.StrokeOnly(Palette::Gold, p.Outline() * 1.5); }
        return true;
    }
    // Pictures of the boosters, rewards and currencies.
    if (int v = N::After(n, "a_sail"); v >= 0) {
        Draw("icon_sail", p);
        for (int i = 0; i < 3; ++i) { p.Circle(s * (0.3 + 0.2 * i), s * 0.94, s * 0.05); p.Paint(i < v ? Palette::Gold : Palette::Grey); }
        return true;
    }
    if (N::Starts(n, "c_coin_")) {
        const int k = N::Last(n, 1);
        // Draws from the back to the front, so nearer coins cover farther ones. A pile has one
        // coin more than its number: "c_coin_3" starts at (0.2, 0.36) and ends with the fourth
        // coin at (0.5, 0.6).
        for (int i = k; i >= 0; --i) { p.Ellipse(s * (0.5 - 0.1 * i), s * (0.6 - 0.08 * i), s * 0.3, s * 0.22); p.Paint(Palette::Gold); }
        return true;
    }
    if (n == "c_diamond_1" || n == "c_item_gems") return Diamond(p), true;
    if (n == "c_heart_1" || n == "c_item_heart_1") { Heart(p, Palette::Red); p.Text("+1", s * 0.5, s * 0.55, s * 0.28, Palette::Snow); return true; }
    if (n == "c_inf_heart") { Heart(p, Palette::Red); p.Text("\xe2\x88\x9e", s * 0.5, s * 0.52, s * 0.36, Palette::Snow); return true; }
    if (n == "c_item_maxheart3") { Heart(p, Palette::Piece(5)); p.Text("3", s * 0.5, s * 0.52, s * 0.36, Palette::Snow); return true; }
    // The collection event's pictures: the board's banner behind the title (sky for the fly
    // bombs, "_1"; purple for the books, "_2"), its star, the diamond piles of its rewards by size,
    // the finished flag and the event's elements as the board draws them.
    if (N::Starts(n, "c_collect_bg2_")) {
        const bool sky = n == "c_collect_bg2_1";
        plate(sky ? Rgb{120, 190, 240} : Palette::Shade(Palette::Pieces[4], -0.1), false);
        for (int i = 0; i < 5; ++i) {
            // The five dots alternate between 0.7 and 0.3 of the height and run from 0.12 to 0.88
            // of the width, evenly about the middle.
            p.Circle(w * (0.12 + 0.19 * i), h * (i % 2 ? 0.3 : 0.7), std::min(w, h) * 0.12);
            p.FillOnly(Palette::Shine, 0.25);
        }
        return true;
    }
    if (N::Starts(n, "c_collect_star")) {
        p.Star(s / 2, s / 2, s * 0.46, s * 0.2, 5);
        p.Paint(n == "c_collect_star1" ? Palette::Gold : Palette::Shade(Palette::Pieces[4], 0.35));
        return true;
    }
    if (int k = N::After(n, "c_collect_gem"); k >= 1) {
        Diamond(p);
        for (int i = 0; i < k; ++i) {
            // Centres the row of stars whatever its length: two stand at 0.41 and 0.59, three at
            // 0.32, 0.5 and 0.68. The divisor must stay 2.0, since whole-number division would
            // push even rows off centre.
            p.Star(s * (0.5 + 0.18 * (i - (k - 1) / 2.0)), s * 0.88, s * 0.09, s * 0.04, 5);
            p.Paint(Palette::Gold);
        }
        return true;
    }
    // Has to come before the "c_flag_" test below, which would otherwise take this name and draw a
    // red flag with a B.
    if (n == "c_flag_finish") {
        p.Polygon({{s * 0.2, s * 0.1}, {s * 0.8, s * 0.1}, {s * 0.8, s * 0.9}, {s * 0.5, s * 0.72}, {s * 0.2, s * 0.9}});
        p.Paint(Palette::Green);
        p.Text("\xe2\x9c\x93", s / 2, s * 0.42, s * 0.36, Palette::Snow);
        return true;
    }
    if (N::Starts(n, "element_")) {
        const std::string piece = n.substr(8);
        // The rest of the name is the board's own sprite name, except that "item" stands for
        // "item5". The answer is BoardArt's, so a name it refuses is refused here too.
        return BoardArt::Draw(piece == "item" ? "item5" : piece, p);
    }
    if (N::Starts(n, "c_flag_")) {
        p.Polygon({{s * 0.2, s * 0.1}, {s * 0.8, s * 0.1}, {s * 0.8, s * 0.9}, {s * 0.5, s * 0.72}, {s * 0.2, s * 0.9}});
        p.Paint(Palette::Red);
        const std::string what = n.substr(7);
        // The mark depends on how the rest of the name begins, so endings after the word do not
        // matter; a word not listed gets the B.
        const std::string mark = N::Starts(what, "double") ? "x2" : N::Starts(what, "heart") ? "\xe2\x99\xa5" : N::Starts(what, "rainbow") ? "R" : "B";
        p.Text(mark, s / 2, s * 0.42, s * 0.3, Palette::Snow);
        return true;
    }
    // The reward reveal's gift boxes by box id: shut, opening, open, and the lid that flies off.
    if (N::Starts(n, "c_gift_") && n.find('_', 7) != std::string::npos) {
        if (N::Ends(n, "_opentop")) {
            p.RoundRect(s * 0.08, h * 0.2, w - s * 0.16, h * 0.6, s * 0.06);
            p.Paint(Palette::Red);
            p.RoundRect(w * 0.44, h * 0.2, w * 0.12, h * 0.6, 0);
            p.Paint(Palette::Gold);
            return true;
        }
        if (N::Ends(n, "_openbox")) {  // the body alone: its lid is the part that flies off
            p.RoundRect(s * 0.16, s * 0.42, s * 0.68, s * 0.46, s * 0.06); p.Paint(Palette::Red);
            p.Rect(s * 0.44, s * 0.42, s * 0.12, s * 0.46); p.Paint(Palette::Gold);
            p.Star(s / 2, s * 0.3, s * 0.16, s * 0.07, 5); p.Paint(Palette::Gold);
            return true;
        }
        // Names ending in "_close" get the shut gift and the remaining ones the open gift, so an
        // unknown ending shows an open box.
        return Draw(N::Ends(n, "_close") ? "icon_gift" : "icon_gift_open", p);
    }
    if (N::Starts(n, "c_gift_") || n == "c_reward" || n == "c_item_giftforteam") {
        Draw("icon_gift", p);
        // The number is printed on the ready icon for the "c_gift_" names alone; the other two
        // share the picture without it.
        if (N::Starts(n, "c_gift_")) p.Text(std::to_string(N::Last(n, 1)), s * 0.5, s * 0.65, s * 0.28, Palette::Snow);
        return true;
    }
    if (n == "c_item_5moves") return Badge(p, "+5", Palette::Green), true;
    if (int k = N::After(n, "c_moves_add"); k >= 0) return Badge(p, "+" + std::to_string(k), Palette::Green), true;
    // The two zeros belong to the prefix, so "g_addstepdraw_bg003" shows 3.
    if (int k = N::After(n, "g_addstepdraw_bg00"); k >= 0) return Badge(p, std::to_string(k), Palette::Red), true;
    if (n == "c_item_double") return Draw("icon_double", p);
    if (n == "c_item_goldprofile") { Draw("icon_user", p); p.Star(s * 0.74, s * 0.26, s * 0.16, s * 0.07, 5); p.Paint(Palette::Gold); return true; }
    if (n == "c_vipprivilege") return Draw("icon_vip", p);
    // The VIP daily gift's box, closed and opened.
    if (n == "c_room_progress_gift3") return Draw("icon_gift", p);
    if (n == "c_room_progress_gift3_empty") return Draw("icon_gift_open", p);
    // The VIP offer's crown: three gold points with gems over a band that reads VIP.
    if (n == "a_vip_crown") {
        p.Polygon({{s * 0.12, s * 0.7}, {s * 0.12, s * 0.3}, {s * 0.32, s * 0.48}, {s * 0.5, s * 0.18}, {s * 0.68, s * 0.48},
                   {s * 0.88, s * 0.3}, {s * 0.88, s * 0.7}});
        p.Paint(Palette::Gold);
        // The gems sit just above the three points of the crown, the middle one higher. Comparing
        // with 0.5 is exact here because x comes straight from the same literal in the list.
        for (const double x : {0.12, 0.5, 0.88}) {
            p.Circle(s * x, x == 0.5 ? s * 0.16 : s * 0.28, s * 0.06);
            p.Paint(Palette::Red);
        }
        p.RoundRect(s * 0.08, s * 0.64, s * 0.84, s * 0.2, s * 0.05);
        p.Paint(Palette::Shade(Palette::Gold, 0.2));
        p.Text("VIP", s / 2, s * 0.74, s * 0.16, Palette::Snow);
        return true;
    }
    // From here on the reward names borrow pictures drawn elsewhere, so a change to a bomb on the
    // board or a booster icon shows in the rewards as well.
    if (n == "c_item_bomb" || n == "c_item_bomb_1") return BoardArt::Draw("bomb_big", p);
    if (n == "c_item_flybomb") return BoardArt::Draw("bomb_fly", p);
    if (n == "c_item_rainbow" || n == "c_item_rainbow_1") return BoardArt::Draw("rainbow", p);
    if (n == "c_item_line" || n == "c_item_line_1") return Draw("icon_booster_line", p);
    if (N::Starts(n, "c_item_hammer")) return Draw("icon_booster_hammer", p);
    if (N::Starts(n, "c_item_saw")) return Draw("icon_booster_line_v", p);
    if (N::Starts(n, "c_item_dril")) return Draw("icon_booster_line_h", p);
    if (N::Starts(n, "c_item_resort")) return Draw("icon_booster_resort", p);
    // Rooms count from one: "m_room2" asks RoomArt for "r2_preview". Zero, and names with more
    // than a number behind the prefix, fall through.
    if (int room = N::After(n, "m_room"); room >= 1) return RoomArt::Draw("r" + std::to_string(room) + "_preview", p);
    return false;
}

// The shared base of the panels, bars and buttons. A raised plate is a darker slab with a shorter
// face over it; a flat one is the face alone at full height. The callers choose the corner, which
// has to suit the nine-slice border.
void UiArt::Plate(Pen& p, Rgb fill, double corner, bool raised) {
    const double o = p.Outline();
    const double w = p.W(), h = p.H();
    if (raised) {
        // With a height of 100 and an outline of 4 the slab covers 8 to 98 and the face 2 to 88,
        // so ten pixels of the darker colour show below. The slab starts lower so that it does not
        // peep out round the face's upper corners.
        p.RoundRect(o / 2, o / 2 + h * 0.06, w - o, h - o - h * 0.06, corner);
        p.Paint(Palette::Shade(fill, -0.3));
        p.RoundRect(o / 2, o / 2, w - o, h - o - h * 0.1, corner);
    } else {
        p.RoundRect(o / 2, o / 2, w - o, h - o, corner);
    }
    p.Paint(fill);
    // The gloss is as tall as the corner but at most 0.3 of the height, which keeps it in the
    // upper part of low, strongly rounded bars.
    p.RoundRect(o * 1.5, o * 1.5, w - o * 3, std::min(corner, h * 0.3), corner * 0.6);
    p.FillOnly(Palette::Shine, 0.25);
}

// The entry point: returns true once a branch has drawn the name, false when none knows it. Skin
// calls back into it with icon names, so an icon must not be renamed here without looking there.
bool UiArt::Draw(const std::string& n, Pen& p) {
    if (TeamArt::Draw(n, p)) return true;
    const double s = p.S();
    const double w = p.W(), h = p.H();
    // Nine-slice faces: the corner fits the border given in the catalogue (a third of the side).
    static const std::map<std::string, std::pair<Rgb, bool>> kPlates = {
        {"ui_panel", {Palette::Panel, false}},         {"ui_panel_inner", {Palette::Dusk, false}},
        {"ui_board_dark", {Palette::Night, false}},    {"ui_input", {Palette::Night, false}},
        {"ui_button_green", {Palette::Green, true}},   {"ui_button_blue", {Palette::Blue, true}},
        {"ui_button_orange", {Palette::Orange, true}}, {"ui_button_grey", {Palette::Grey, true}},
        {"ui_button_red", {Palette::Red, true}},       {"ui_bar", {Palette::Night, false}},
        {"ui_bar_fill", {Palette::Green, false}},      {"ui_tab", {Palette::Dusk, false}},
        {"ui_title", {Palette::Red, true}},            {"c_btn_blue", {Palette::Blue, true}},
        {"c_btn_blue_blue", {Palette::Shade(Palette::Blue, 0.2), true}}, {"c_btn_grey", {Palette::Grey, true}},
        {"c_furniture_frame", {Palette::Paper, false}}, {"c_furniture_frame_selected", {Palette::Gold, false}},
        {"g_item_number_bg", {Palette::Red, false}},
        {"endlessgift_bg1_bg", {Palette::Gold, false}}, {"endlessgift_bg1_bg2", {Palette::Dusk, false}},
        // The shop's package rows: the plain board and the second style, each with its inner board.
        {"c_shop_board2", {Palette::Shade(Palette::Blue, -0.25), false}},
        {"c_shop_board2_bg_1", {Palette::Night, false}},
        {"c_shop_board3", {Palette::Shade(Palette::Red, -0.3), false}},
        {"c_shop_board3_bg_1", {Palette::Shade(Palette::Red, -0.6), false}},
        // The seven-day reward's day cells: another day, today, a claimed day; the seventh day's board.
        {"a_sevenday_day", {Palette::Paper, false}},   {"a_sevenday_today", {Palette::Gold, true}},
        {"a_sevenday_claimed", {Palette::Sand, false}}, {"a_sevenday_day7", {Palette::Paper, true}},
    };
    // The table is looked up by the full name and comes before Skin, whose "c_btn_" test would
    // take "c_btn_grey" and paint it blue. It is built on the first call and then kept.
    if (auto it = kPlates.find(n); it != kPlates.end()) {
        // Both shares lie below a third. On a side of 96 the border is 32, a raised corner 28.8
        // and a flat one 30.72, so the curve stays in the part that a nine-slice image does not
        // stretch.
        const double corner = std::min(w, h) * (it->second.second ? 0.3 : 0.32);
        // The selected frame is the paper frame with a gold rim, so the fill given for it in the
        // table is not used; change its look here.
        if (n == "c_furniture_frame_selected") {
            Plate(p, Palette::Paper, corner, false);
            p.RoundRect(p.Outline() * 2, p.Outline() * 2, w - p.Outline() * 4, h - p.Outline() * 4, corner * 0.8);
            p.StrokeOnly(Palette::Gold, p.Outline() * 1.5);
            return true;
        }
        Plate(p, it->second.first, corner, it->second.second);
        return true;
    }
    if (n == "ui_shadow") {
        // Six faint layers, each two pixels further in on every side, add up to a soft edge: one
        // layer of 0.08 at the rim, about 0.39 where all six overlap. The steps are pixels and not
        // shares, so the last layer is 20 pixels narrower than the image.
        for (int i = 0; i < 6; ++i) { p.RoundRect(i * 2.0, i * 2.0, w - i * 4.0, h - i * 4.0, s * 0.4); p.FillOnly(Palette::Ink, 0.08); }
        return true;
    }
    if (n == "ui_line") { p.RoundRect(0, h * 0.25, w, h * 0.5, h * 0.25); p.FillOnly(Palette::Sand); return true; }
    if (n == "ui_glow") {
        cairo_pattern_t* g = cairo_pattern_create_radial(w / 2, h / 2, 0, w / 2, h / 2, s / 2);
        // Both stops hold the same warm colour and differ in opacity, so the light fades out
        // without a change of hue. Past the radius cairo goes on with the last stop, which is
        // fully clear, so painting the whole surface leaves the corners empty.
        cairo_pattern_add_color_stop_rgba(g, 0, 1, 0.95, 0.7, 0.9);
        cairo_pattern_add_color_stop_rgba(g, 1, 1, 0.95, 0.7, 0);
        cairo_set_source(p.Cairo(), g);
        cairo_paint(p.Cairo());
        cairo_pattern_destroy(g);
        return true;
    }
    // Home's two big buttons: the level button (a star at each end, clear of its label) and the
    // build button (a hammer in its lower corner, clear of its label and count).
    if (n == "home_btn_level") {
        HomeFace(p, Palette::Green, h * 0.4);
        // The stars are placed by the height, not the width, so they keep their distance from the
        // rounded ends however long the button is.
        for (double x : {h * 0.36, w - h * 0.36}) {
            p.Star(x, h * 0.44, h * 0.16, h * 0.075, 5);
            p.Paint(Palette::Gold);
        }
        return true;
    }
    if (n == "home_btn_build_glow") {  // lit round the build button while a new area waits
        const double o = p.Outline();
        for (int i = 0; i < 5; ++i) {
            // The rings follow the face of the build button and not its lip, so the 0.09 here must
            // match the lip's share in HomeFace, and the corner of 0.16 the one passed for
            // "home_btn_build". Opacity falls from 0.55 at the outer ring to 0.15 at the fifth.
            p.RoundRect(o + i * 2.0, o + i * 2.0, w - 2 * o - i * 4.0, h - 2 * o - h * 0.09 - i * 4.0, s * 0.16);
            p.StrokeOnly(Palette::Gold, 3.0, 0.55 - 0.1 * i);
        }
        p.Star(w * 0.12, h * 0.1, s * 0.06, s * 0.025, 4);
        p.FillOnly(Palette::Snow, 0.9);
        p.Star(w * 0.1, h * 0.74, s * 0.05, s * 0.02, 4);
        p.FillOnly(Palette::Snow, 0.9);
        return true;
    }
    if (n == "home_btn_build") {
        HomeFace(p, Palette::Orange, s * 0.16);
        cairo_t* cr = p.Cairo();
        cairo_save(cr);
        // Shift first, then scale: the offset is in full-size units and only the hammer shrinks.
        // It still measures itself by S(), so the foot of its handle, at (0.3, 0.8), lands about
        // 0.204 of S() from the right edge and 0.164 from the bottom.
        cairo_translate(cr, w - s * 0.27, h - s * 0.34);
        cairo_scale(cr, 0.22, 0.22);
        Hammer(p);
        cairo_restore(cr);
        return true;
    }
    // Skin stands before the icon list, so a name that fits one of its prefixes does not reach the
    // tests below, unless Skin turns it down.
    if (Skin(n, p)) return true;
    if (N::Starts(n, "ui_letter_")) return Letter(p, n.substr(10)), true;
    // Goal pictures belong to BoardArt, and its answer is final: a "co_" name it refuses is not
    // tried further down.
    if (N::Starts(n, "co_") || n == "tiles") return BoardArt::Goal(n, p);
    if (n == "icon_coin") return Coin(p), true;
    if (n == "icon_diamond") return Diamond(p), true;
    if (n == "icon_heart") return Heart(p, Palette::Red), true;
    if (n == "icon_heart_team") return Heart(p, Palette::Piece(5)), true;
    if (n == "icon_star" || n == "agile_star") return Star(p, true), true;
    if (n == "icon_star_empty") return Star(p, false), true;
    if (n == "icon_close") { Round(p, Palette::Red); Cross(p, Palette::Snow); return true; }
    if (n == "icon_check") return Check(p, Palette::Green), true;
    if (n == "ui_stamp") {  // the new room's acceptance stamp: a red double ring round a red tick
        p.Circle(s / 2, s / 2, s * 0.44);
        p.StrokeOnly(Palette::Red, s * 0.06);
        p.Circle(s / 2, s / 2, s * 0.35);
        p.StrokeOnly(Palette::Red, s * 0.025);
        // The tick is drawn after the rings and its ends come close to the inner one, so ring and
        // tick read as one mark.
        return Check(p, Palette::Red), true;
    }
    if (n == "c_idfa_13" || n == "c_idfa_14") return TrackingGuide(p, n == "c_idfa_14"), true;
    if (n == "icon_lock" || n == "c_build_locking") return Lock(p), true;
    if (n == "icon_plus" || n == "g_plus") { Round(p, Palette::Green); Plus(p, Palette::Snow); return true; }
    if (n == "icon_info") { Round(p, Palette::Blue); p.Text("i", s / 2, s / 2, s * 0.6, Palette::Snow); return true; }
    if (n == "icon_help") { Round(p, Palette::Blue); p.Text("?", s / 2, s / 2, s * 0.6, Palette::Snow); return true; }
    if (n == "a_champion_trophy") return Trophy(p), true;
    if (n == "points") return Medal(p), true;
    if (n == "icon_infinite") { p.Text("\xe2\x88\x9e", s / 2, s / 2, s * 0.8, Palette::Snow); return true; }
    if (n == "icon_setting" || N::Starts(n, "c_setting_btn")) return Gear(p, N::Ends(n, "_1") ? Palette::Grey : Palette::Stone), true;
    if (n == "icon_quit") {
        Round(p, Palette::Red);
        p.Rect(s * 0.26, s * 0.28, s * 0.28, s * 0.44);
        p.StrokeOnly(Palette::Snow, s * 0.06);
        // The arrow starts at 0.44, inside the door frame that ends at 0.54, and is drawn after
        // it, so it crosses the frame on its way out.
        p.Line(s * 0.44, s * 0.5, s * 0.76, s * 0.5, Palette::Snow, s * 0.08);
        p.Polygon({{s * 0.8, s * 0.5}, {s * 0.66, s * 0.38}, {s * 0.66, s * 0.62}});
        p.FillOnly(Palette::Snow);
        return true;
    }
    // Three naming styles share each picture in these four lines. The first flag is on or off, the
    // second picks the note instead of the speaker.
    if (n == "icon_sound" || n == "g_btn_sound_on" || n == "c_optionsound") return Speaker(p, true, false), true;
    if (n == "g_btn_sound_off" || n == "c_optionsound_close") return Speaker(p, false, false), true;
    if (n == "icon_music" || n == "g_btn_music_on" || n == "c_optionmusic") return Speaker(p, true, true), true;
    if (n == "g_btn_music_off" || n == "c_optionmusic_close") return Speaker(p, false, true), true;
    if (n == "icon_language") { Round(p, Palette::Blue); p.Text("A", s / 2, s / 2, s * 0.55, Palette::Snow); return true; }
    if (n == "icon_support" || n == "icon_mail") { p.RoundRect(s * 0.1, s * 0.24, s * 0.8, s * 0.52, s * 0.06); p.Paint(Palette::Snow); p.Polygon({{s * 0.12, s * 0.26}, {s / 2, s * 0.56}, {s * 0.88, s * 0.26}}); p.Paint(Palette::Paper); return true; }
    if (n == "icon_user") { p.Circle(s / 2, s * 0.36, s * 0.18); p.Paint(Palette::Sand); p.RoundRect(s * 0.22, s * 0.58, s * 0.56, s * 0.3, s * 0.14); p.Paint(Palette::Blue); return true; }
    if (n == "icon_cloud") { p.Circle(s * 0.38, s * 0.56, s * 0.2); p.Paint(Palette::Snow); p.Circle(s * 0.6, s * 0.48, s * 0.24); p.Paint(Palette::Snow); return true; }
    // Skin builds numbered gifts, rewards and the daily box on these two pictures, so moving the
    // box also moves it under the numbers printed there.
    if (n == "icon_gift" || n == "icon_gift_open") {
        const bool open = n == "icon_gift_open";
        p.RoundRect(s * 0.16, s * 0.42, s * 0.68, s * 0.46, s * 0.06); p.Paint(Palette::Red);
        // The shut lid covers 0.3 to 0.46 and overlaps the body, which starts at 0.42. The open
        // lid ends at 0.32, and the star drawn below fills the gap of 0.1.
        p.RoundRect(s * 0.12, open ? s * 0.16 : s * 0.3, s * 0.76, s * 0.16, s * 0.05); p.Paint(Palette::Shade(Palette::Red, 0.15));
        p.Rect(s * 0.44, s * 0.42, s * 0.12, s * 0.46); p.Paint(Palette::Gold);
        if (open) { p.Star(s / 2, s * 0.4, s * 0.14, s * 0.06, 5); p.Paint(Palette::Gold); }
        return true;
    }
    // The piggy bank of a level (the last digit, 1 to 3): pink, silver, then gold, a coin over its
    // slot and one dot a level; the other edition's bank is a safe. The upgrade pictures carry a
    // green arrow up.
    if (n.starts_with("a_bank_piggy_") || n.starts_with("bank_safe_big_")) {
        // The name has passed a prefix test, so it is not empty and back() is valid. The clamp
        // makes a 0 count as level 1 and a 7 as level 3. The digit has to stay the last character,
        // even in the upgrade names.
        const int level = std::clamp(n.back() - '0', 1, 3);
        const Rgb body = level == 1 ? Rgb{250, 170, 190} : level == 2 ? Palette::Stone : Palette::Gold;
        if (n.starts_with("bank_safe_big_")) {
            p.RoundRect(s * 0.14, s * 0.18, s * 0.72, s * 0.64, s * 0.08); p.Paint(body);
            p.Circle(s / 2, s * 0.48, s * 0.16); p.Paint(Palette::Night);
            p.Line(s / 2, s * 0.48, s * 0.6, s * 0.4, Palette::Snow, s * 0.04);
        } else {
            p.Ellipse(s / 2, s * 0.56, s * 0.38, s * 0.3); p.Paint(body);
            p.Polygon({{s * 0.26, s * 0.36}, {s * 0.3, s * 0.18}, {s * 0.42, s * 0.3}}); p.Paint(body);
            p.Ellipse(s * 0.84, s * 0.56, s * 0.08, s * 0.1); p.Paint(Palette::Shade(body, 0.15));
            p.Rect(s * 0.44, s * 0.3, s * 0.16, s * 0.04); p.FillOnly(Palette::Ink);
            p.Circle(s * 0.52, s * 0.16, s * 0.1); p.Paint(Palette::Gold);
        }
        for (int i = 0; i < level; ++i) {
            // The dots are centred as a row: one stands at 0.5, two at 0.43 and 0.57, three at
            // 0.36, 0.5 and 0.64.
            p.Circle(s * (0.5 + (i - (level - 1) / 2.0) * 0.14), s * 0.9, s * 0.05);
            p.Paint(Palette::Snow);
        }
        // Looks for the word anywhere in the name, because the level digit comes after it. The
        // arrow is drawn last, over the bank of either edition.
        if (n.find("upgrade") != std::string::npos) {
            p.Polygon({{s * 0.86, s * 0.1}, {s * 0.98, s * 0.26}, {s * 0.74, s * 0.26}}); p.Paint(Palette::Green);
            p.Rect(s * 0.82, s * 0.26, s * 0.08, s * 0.14); p.Paint(Palette::Green);
        }
        return true;
    }
    // The battle pass's level badge: a round shield, gold once the level is reached, grey before.
    if (n == "a_pass_level_bg1" || n == "a_pass_level_bg2") {
        const bool reached = n == "a_pass_level_bg1";
        const Rgb face = reached ? Palette::Gold : Palette::Grey;
        p.Circle(s / 2, s / 2, s * 0.44);
        p.Paint(Palette::Shade(face, -0.25));
        // The face sits 0.03 higher than the shield behind it. The darker edge is therefore 0.05
        // wide at the top and 0.11 at the bottom, which makes the badge look raised.
        p.Circle(s / 2, s * 0.47, s * 0.36);
        p.Paint(face);
        p.Circle(s / 2, s * 0.47, s * 0.3);
        p.StrokeOnly(Palette::Shine, p.Outline() * 0.6, 0.45);
        return true;
    }
    // The beginner gifts: the ads gift's safe (blue, or red when urgent) with a play sign on its
    // door, the money gift's discount badges (orange, or red for the second offer) and its heart.
    if (n == "a_safe_ad_b" || n == "a_safe_ad_r") {
        const Rgb body = n == "a_safe_ad_r" ? Palette::Red : Palette::Blue;
        p.RoundRect(s * 0.12, s * 0.14, s * 0.76, s * 0.7, s * 0.08); p.Paint(body);
        p.RoundRect(s * 0.2, s * 0.22, s * 0.6, s * 0.54, s * 0.06); p.Paint(Palette::Shade(body, -0.2));
        p.Circle(s / 2, s * 0.49, s * 0.16); p.Paint(Palette::Snow);
        // The play sign takes the body's colour, so it changes with the safe and needs no second
        // choice for the urgent one.
        p.Polygon({{s * 0.45, s * 0.41}, {s * 0.59, s * 0.49}, {s * 0.45, s * 0.57}}); p.Paint(body);
        p.Rect(s * 0.2, s * 0.84, s * 0.12, s * 0.06); p.Paint(Palette::StoneDark);
        p.Rect(s * 0.68, s * 0.84, s * 0.12, s * 0.06); p.Paint(Palette::StoneDark);
        return true;
    }
    if (n == "sig_daze" || n == "sig_dazhe2") {
        // With 14 points and an inner radius close to the outer one, the star reads as a toothed
        // price badge.
        p.Star(s / 2, s / 2, s * 0.47, s * 0.38, 14); p.Paint(n == "sig_daze" ? Palette::Red : Palette::Orange);
        return true;
    }
    if (n == "heart") return Heart(p, Palette::Red), true;
    if (n == "icon_hand" || n == "ftue_finger") return Finger(p), true;
    if (n == "icon_sail") { p.Polygon({{s * 0.5, s * 0.1}, {s * 0.5, s * 0.66}, {s * 0.16, s * 0.66}}); p.Paint(Palette::Snow); p.Polygon({{s * 0.14, s * 0.72}, {s * 0.86, s * 0.72}, {s * 0.7, s * 0.88}, {s * 0.3, s * 0.88}}); p.Paint(Palette::Wood); return true; }
    // The win streak's intro: the current step's ring, and a boat on the waves.
    if (n == "sail_current_tag") {
        // The stroke is centred on its path, so the ring reaches 0.46 + 0.035 = 0.495 of the side
        // and just fits into the image.
        p.Circle(s / 2, s / 2, s * 0.46); p.StrokeOnly(Palette::Gold, s * 0.07);
        p.Polygon({{s * 0.5, s * 0.02}, {s * 0.6, s * 0.14}, {s * 0.4, s * 0.14}}); p.Paint(Palette::Gold);
        return true;
    }
    if (n == "sail_intro_sea") {
        p.RoundRect(0, 0, w, h, h * 0.12); p.Paint(Palette::Ice);
        p.Circle(w * 0.84, h * 0.26, h * 0.13); p.Paint(Palette::Gold);
        p.Polygon({{w * 0.44, h * 0.12}, {w * 0.44, h * 0.6}, {w * 0.3, h * 0.6}}); p.Paint(Palette::Snow);
        p.Polygon({{w * 0.47, h * 0.2}, {w * 0.47, h * 0.6}, {w * 0.58, h * 0.6}}); p.Paint(Palette::Red);
        p.Polygon({{w * 0.26, h * 0.64}, {w * 0.64, h * 0.64}, {w * 0.58, h * 0.78}, {w * 0.32, h * 0.78}}); p.Paint(Palette::Wood);
        for (int i = 0; i < 6; ++i) {
            // The six crests are centred from 0.09 to 0.91 of the width, evenly about the middle.
            p.Ellipse(w * (0.09 + 0.164 * i), h * 0.9, w * 0.1, h * 0.1); p.Paint(Palette::Blue);
        }
        return true;
    }
    if (n == "icon_energy") { p.Polygon({{s * 0.56, s * 0.08}, {s * 0.22, s * 0.56}, {s * 0.48, s * 0.56}, {s * 0.42, s * 0.92}, {s * 0.78, s * 0.42}, {s * 0.52, s * 0.42}}); p.Paint(Palette::Gold); return true; }
    if (n == "icon_video") { p.RoundRect(s * 0.1, s * 0.24, s * 0.8, s * 0.52, s * 0.1); p.Paint(Palette::Orange); p.Polygon({{s * 0.42, s * 0.36}, {s * 0.64, s * 0.5}, {s * 0.42, s * 0.64}}); p.Paint(Palette::Snow); return true; }
    if (n == "icon_double" || n == "icon_triple") { Round(p, Palette::Orange); p.Text(n == "icon_double" ? "x2" : "x3", s / 2, s / 2, s * 0.45, Palette::Snow); return true; }
    if (n == "icon_target") { Round(p, Palette::Snow); p.Circle(s / 2, s / 2, s * 0.28); p.Paint(Palette::Red); p.Circle(s / 2, s / 2, s * 0.12); p.Paint(Palette::Snow); return true; }
    if (n == "icon_room") { p.Polygon({{s * 0.5, s * 0.12}, {s * 0.88, s * 0.46}, {s * 0.12, s * 0.46}}); p.Paint(Palette::Red); p.Rect(s * 0.2, s * 0.46, s * 0.6, s * 0.42); p.Paint(Palette::Cream); p.Rect(s * 0.42, s * 0.62, s * 0.16, s * 0.26); p.Paint(Palette::Wood); return true; }
    if (n == "icon_wheel") {
        for (int i = 0; i < 6; ++i) {
            // Each slice needs a path of its own: it starts at the centre, cairo_arc adds the line
            // out to the rim, and closing the path draws the line back. The angles are computed in
            // doubles, since the product starts with kPi, so six slices of 60 degrees close the
            // circle.
            cairo_new_path(p.Cairo());
            cairo_move_to(p.Cairo(), s / 2, s / 2);
            cairo_arc(p.Cairo(), s / 2, s / 2, s * 0.44, 2 * kPi * i / 6, 2 * kPi * (i + 1) / 6);
            cairo_close_path(p.Cairo());
            p.Paint(Palette::Piece(i + 1));
        }
        return true;
    }
    if (n == "icon_pointer") { p.Polygon({{s * 0.3, s * 0.1}, {s * 0.7, s * 0.1}, {s * 0.5, s * 0.9}}); p.Paint(Palette::Red); return true; }
    if (n == "icon_vip") { p.RoundRect(s * 0.08, s * 0.28, s * 0.84, s * 0.44, s * 0.1); p.Paint(Palette::Gold); p.Text("VIP", s / 2, s / 2, s * 0.3, Palette::Snow); return true; }
    // The ring and the slash come after the letters so that they strike them out.
    if (n == "icon_noads") { p.Text("AD", s / 2, s / 2, s * 0.4, Palette::Snow); p.Circle(s / 2, s / 2, s * 0.42); p.StrokeOnly(Palette::Red, s * 0.08); p.Line(s * 0.2, s * 0.2, s * 0.8, s * 0.8, Palette::Red, s * 0.08); return true; }
    if (n == "icon_clock") { Round(p, Palette::Snow); p.Line(s / 2, s / 2, s / 2, s * 0.24, Palette::Ink, s * 0.07); p.Line(s / 2, s / 2, s * 0.68, s * 0.56, Palette::Ink, s * 0.07); return true; }
    if (n == "icon_element") { p.Drop(s / 2, s / 2, s * 0.9); p.Paint(Palette::Blue); return true; }
    if (n == "icon_booster_rainbow") return BoardArt::Draw("rainbow", p);
    if (n == "icon_booster_bomb") return BoardArt::Draw("bomb_big", p);
    // For a single axis the second flag is off and the first one picks it; with both axes the
    // first flag only decides which is drawn first.
    if (n == "icon_booster_line") return LineBooster(p, false, true), true;
    if (n == "icon_booster_line_h") return LineBooster(p, false, false), true;
    if (n == "icon_booster_line_v") return LineBooster(p, true, false), true;
    if (n == "icon_booster_hammer") return Hammer(p), true;
    if (n == "icon_booster_resort") return Resort(p), true;
    if (n == "c_build_replace") { Round(p, Palette::Green); Resort(p); return true; }
    // "num_X" has no digits, so After gives -1 and the second test lets it in; it prints a small
    // x. The others print the parsed number, so leading zeros are lost: "num_07" shows 7.
    if (int d = N::After(n, "num_"); d >= 0 || n == "num_X") {
        p.Text(n == "num_X" ? "x" : std::to_string(d), w / 2, h / 2, h * 0.8, Palette::Snow);
        return true;
    }
    if (int f = N::After(n, "loading"); f >= 1) {
        for (int i = 0; i < 4; ++i) {
            p.Circle(w * (0.16 + 0.22 * i), h / 2, s * 0.1);
            // Frames count from one, dots from zero: "loading2" lights the second dot. A frame
            // above 4 lights none.
            p.Paint(i == f - 1 ? Palette::Gold : Palette::Grey);
        }
        return true;
    }
    if (N::Starts(n, "c_language_") || (N::Starts(n, "language_") && N::Ends(n, "_mini"))) {
        // Cuts the language out of either form. In the second, 14 is the nine characters of
        // "language_" and the five of "_mini": "language_french_mini" has 20, which leaves the six
        // of "french".
        const std::string lang = N::Starts(n, "c_") ? n.substr(11) : n.substr(9, n.size() - 14);
        static const std::map<std::string, std::string> kCodes = {
            {"arabic", "AR"}, {"chinesesimplified", "ZH"}, {"chinesetraditional", "TW"}, {"english", "EN"}, {"french", "FR"},
            {"german", "DE"}, {"indonesian", "ID"}, {"italian", "IT"}, {"japanese", "JA"}, {"korean", "KO"},
            {"portuguese", "PT"}, {"russian", "RU"}, {"spanish", "ES"}};
        auto it = kCodes.find(lang);
        // An unknown language is refused before anything is painted. A new one needs its entry in
        // the table above, keyed by the spelling used in the sprite names.
        if (it == kCodes.end()) return false;
        Round(p, Palette::Blue);
        p.Text(it->second, s / 2, s / 2, s * 0.4, Palette::Snow);
        return true;
    }
    // The top bar's plates and ribbons; "_1" and "_2" are its pressed and dim faces.
    if (N::Starts(n, "g_banner") || N::Starts(n, "g_board")) {
        // "g_board_decorate" must be tested before falling back to the dusk colour, because it
        // also begins with "g_board". Names beginning with "g_board5" do not get this far: Skin
        // has already drawn them.
        const Rgb base = N::Starts(n, "g_banner") ? Palette::Red : N::Starts(n, "g_board_decorate") ? Palette::Gold : Palette::Dusk;
        const double shade = N::Ends(n, "_1") ? -0.2 : N::Ends(n, "_2") ? 0.2 : 0.0;
        // A shadow leaves before the plate is drawn: it is one flat, half-clear shape over the
        // full image, and neither colour nor shade applies to it.
        if (n.find("shadow") != std::string::npos) { p.RoundRect(0, 0, w, h, s * 0.3); p.FillOnly(Palette::Ink, 0.35); return true; }
        Plate(p, Palette::Shade(base, shade), s * 0.3, N::Starts(n, "g_banner"));
        return true;
    }
    return false;
}

}  // namespace tovanest::art
