#pragma once

#include <memory>
#include <string>

namespace platform {

class FontFace;
class GlyphAtlas;

// The faces and glyph atlases of the process, each made once and kept for the whole run (their
// addresses name them in caches): a face per file path
// (and face index), an atlas per face and pixel size. A file that cannot be opened is logged
// once and answers nullptr from then on.
class FontLibrary {
public:
    static constexpr int kMaxPixelSize = 512;

    static std::shared_ptr<FontFace> face(const std::string& path, int index = 0);
    // The atlas of `face` at `pixelSize` (clamped to 1..kMaxPixelSize).
    static GlyphAtlas& atlas(const FontFace& face, int pixelSize);
};

}  // namespace platform
