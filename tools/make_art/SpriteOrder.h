#pragma once

#include <array>
#include <string>

namespace tovanest::art {

// One sprite the generator draws: where it goes among the assets (folder and name make
// "<folder>/<name>.png"), its size in pixels, its pixels per unit and, for a nine-slice
// image, its border in pixels (left, bottom, right, top).
struct SpriteOrder {
    std::string folder;
    std::string name;
    int width = 0;
    int height = 0;
    double pixelsPerUnit = 100.0;
    std::array<double, 4> border{0, 0, 0, 0};
    bool sliced = false;
};

}  // namespace tovanest::art
