#pragma once

#include <array>
#include <cstdint>

namespace tovanest::art {

// One colour of the game's art, 0..255 per channel.
struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
};

// The game's palette: every picture is filled from these and outlined in Ink (see README.md).
class Palette {
public:
    static constexpr Rgb Ink{58, 40, 48};        // every outline
    static constexpr Rgb Shine{255, 255, 255};   // highlights, drawn half transparent
    static constexpr Rgb Cream{250, 238, 214};   // panels
    static constexpr Rgb Paper{255, 248, 232};   // inner boards, input fields
    static constexpr Rgb Sand{228, 200, 160};    // panel shadows, wood light
    static constexpr Rgb Wood{170, 120, 80};     // floors, frames
    static constexpr Rgb WoodDark{120, 80, 50};
    static constexpr Rgb Stone{150, 160, 175};   // metal, stone, locked
    static constexpr Rgb StoneDark{100, 110, 128};
    static constexpr Rgb Ice{190, 230, 250};
    static constexpr Rgb Snow{240, 248, 255};
    static constexpr Rgb Night{38, 44, 80};      // bars, input fields, counters
    static constexpr Rgb Panel{84, 96, 160};     // windows' panels (white text reads on them)
    static constexpr Rgb Dusk{62, 72, 118};

    // The six piece colours (red, green, blue, yellow, purple, orange), which every coloured
    // obstacle reuses by its colour number.
    static constexpr std::array<Rgb, 6> Pieces{Rgb{232, 58, 64}, Rgb{76, 190, 72}, Rgb{52, 124, 232},
                                               Rgb{250, 206, 40}, Rgb{160, 80, 210}, Rgb{250, 134, 30}};

    static constexpr Rgb Green{70, 180, 80};     // go buttons
    static constexpr Rgb Blue{60, 130, 220};     // neutral buttons, diamonds
    static constexpr Rgb Orange{245, 150, 40};   // reward buttons
    static constexpr Rgb Red{220, 60, 60};       // close, hearts
    static constexpr Rgb Gold{250, 200, 40};     // coins, stars
    static constexpr Rgb Grey{170, 170, 178};    // disabled

    // c lighter (t > 0, towards white) or darker (t < 0, towards black) by |t| (0..1).
    static Rgb Shade(Rgb c, double t);
    // The piece colour of colour number n (1..6; others wrap round).
    static Rgb Piece(int n);
};

}  // namespace tovanest::art
