#pragma once

#include <cstdint>
#include <vector>

namespace platform {

// A picture in memory: width x height pixels, four bytes each (red, green, blue, alpha), rows top
// to bottom without padding, so rgba.size() == width * height * 4.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;

    bool empty() const { return width <= 0 || height <= 0; }
    bool operator==(const Image&) const = default;
};

}  // namespace platform
