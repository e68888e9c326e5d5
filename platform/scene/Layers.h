#pragma once

#include <string>
#include <string_view>

namespace platform {

// Layer names from the project settings.
class Layers {
public:
    static constexpr int kCount = 32;
    // The layer's index, or -1 when no layer has that name ("" never matches).
    static int byName(std::string_view name);
    // The layer's name ("" for an unnamed or out-of-range layer).
    static std::string nameOf(int layer);
    // Index in the sorting layer list, or -1.
    static int sortingLayerByName(std::string_view name);
    // Index in the sorting layer list; an unknown name sorts as "Default" (0), as renderers do.
    static int sortingLayerOrDefault(std::string_view name);
    static std::string sortingLayerName(int index);
};

}  // namespace platform
