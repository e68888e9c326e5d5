#pragma once

#include <cstdint>

namespace platform {

// Numbers the states of pictures whose pixels can change (textures, glyph atlases): every change
// takes a number no picture had before, so a copy kept elsewhere (a GPU texture) knows it is stale
// when the number it was made from differs. 0 is never handed out: it means "unknown".
//
// Pictures take their new number before their pixels (or their buffer) change, so a watcher set
// on the changing thread hears of a change while the old pixels are still there: the renderer
// draws what it kept for later before a picture it reads changes under it.
class PixelVersion {
public:
    PixelVersion() = delete;
    static uint64_t next();

    // Called on this thread by every next() while set; none: nobody watches. Not re-entered.
    using Watch = void (*)(void* context);
    static void watch(Watch watch, void* context);
};

}  // namespace platform
