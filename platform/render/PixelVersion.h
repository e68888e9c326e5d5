#pragma once

#include <cstdint>

namespace platform {

// Numbers the states of pictures whose pixels can change (textures, glyph atlases): every change
// takes a number no picture had before, so a copy kept elsewhere (a GPU texture) knows it is stale
// when the number it was made from differs. 0 is never handed out: it means "unknown".
class PixelVersion {
public:
    PixelVersion() = delete;
    static uint64_t next();
};

}  // namespace platform
