#pragma once

#include <string>
#include <vector>

#include "tools/make_art/SpriteOrder.h"

namespace tovanest::art {

// The list of sprites to draw (catalogue.txt): one a line, "folder name width height
// pixelsPerUnit [left bottom right top]" (the four numbers make it a nine-slice image); '#'
// starts a comment.
class ArtCatalogue {
public:
    struct Result {
        std::vector<SpriteOrder> sprites;
        std::vector<std::string> errors;  // "line N: what"
    };
    static Result Parse(const std::string& text);
    static Result Read(const std::string& path);
};

}  // namespace tovanest::art
