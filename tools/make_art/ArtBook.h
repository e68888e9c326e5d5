#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/make_art/SpriteOrder.h"

namespace tovanest::art {

// Draws one sprite of the catalogue by its folder and name: the board's, the rooms' or the
// windows' drawings.
class ArtBook {
public:
    struct Picture {
        bool ok = false;
        int width = 0;
        int height = 0;
        std::vector<std::uint8_t> rgba;  // straight (not premultiplied) alpha, rows from the top
    };
    // The sprite drawn; ok is false when no drawing has that folder and name.
    static Picture Draw(const SpriteOrder& order);
    // Draws every sprite into <out>/<folder>/<name>.png with its .png.meta.json beside it, and
    // lists them in <out>/art.txt. The errors name each sprite with no drawing or not written.
    static std::vector<std::string> DrawAll(const std::vector<SpriteOrder>& sprites, const std::string& out);
};

}  // namespace tovanest::art
