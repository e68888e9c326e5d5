#pragma once

#include <string>

#include "tools/make_art/Pen.h"

namespace tovanest::art {

// The windows' sprites: panels and buttons (nine-slice), bars, the top bar's plates, the icons
// (coin, diamond, heart, star, each booster, ...), digits, the tutorial's finger.
class UiArt {
public:
    static bool Draw(const std::string& name, Pen& pen);
    // A panel or button face in `fill`: rounded, outlined, a lighter band along its top. With
    // `corner` (pixels) as its rounding, so the nine-slice border holds the whole corner.
    static void Plate(Pen& pen, Rgb fill, double corner, bool raised);

private:
    static bool Skin(const std::string& name, Pen& pen);
};

}  // namespace tovanest::art
