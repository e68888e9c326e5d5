#pragma once

namespace platform {

// What an element asks of a layout along one axis: the least room it needs, the room it would
// like and how much of any spare room it takes (relative to its siblings).
struct LayoutSizes {
    float min = 0.0f;
    float preferred = 0.0f;
    float flexible = 0.0f;
};

}  // namespace platform
