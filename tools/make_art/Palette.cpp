/*
 * Lightens or darkens colours channel by channel and maps colour numbers to piece colours.
 */
#include "tools/make_art/Palette.h"

#include <cmath>

namespace tovanest::art {

Rgb Palette::Shade(Rgb c, double t) {
    auto mix = [t](std::uint8_t v) {
        const double out = t >= 0 ? v + (255.0 - v) * t : v * (1.0 + t);
        return static_cast<std::uint8_t>(std::lround(std::fmin(255.0, std::fmax(0.0, out))));
    };
    return {mix(c.r), mix(c.g), mix(c.b)};
}

Rgb Palette::Piece(int n) {
    // Adding 6 lifts negative remainders: 0 gives index 5, 7 gives 0.
    const int i = ((n - 1) % 6 + 6) % 6;
    return Pieces[static_cast<std::size_t>(i)];
}

}  // namespace tovanest::art
