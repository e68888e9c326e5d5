#pragma once

#include <string>
#include <vector>

namespace platform::pack {

// Shelf packing of sprites onto square power-of-two pages of at most MaxPageSize pixels.
// Sprites go in by height (tallest first), then by name; each shelf is as tall as its first
// sprite; sprites keep Padding pixels from each other and from the page edges. All sprites share
// one page of the smallest size that holds them; when even the largest page cannot, further
// largest-size pages follow.
class AtlasPacker {
public:
    static constexpr int Padding = 2;
    static constexpr int MaxPageSize = 4096;

    struct Item {
        std::string name;
        int width = 0;
        int height = 0;
    };
    struct Placement {
        int item = 0;  // index into the input
        int page = 0;
        int x = 0;     // from the left edge
        int y = 0;     // from the top edge
    };
    struct Result {
        bool ok = false;
        std::string error;          // names the sprite that cannot fit
        std::vector<int> pageSizes;  // width = height of each page
        std::vector<Placement> placements;  // in packing order
    };

    static Result pack(const std::vector<Item>& items);
};

}  // namespace platform::pack
