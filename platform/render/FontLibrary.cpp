/*
 * Caches font faces and glyph atlases in one function-local static, filled on demand by lookup and
 * insert. An atlas is keyed by its face's address, so that face has to stay alive; the map of
 * faces holds a reference to each one it opened.
 */
#include "platform/render/FontLibrary.h"

#include <algorithm>
#include <map>
#include <utility>

#include "platform/device/Log.h"
#include "platform/render/FontFace.h"
#include "platform/render/GlyphAtlas.h"

namespace platform {

namespace {

struct LibraryState {
    std::map<std::pair<std::string, int>, std::shared_ptr<FontFace>> faces;  // null: cannot be opened
    // Declared after the faces, so destroyed before them at exit: each atlas refers to its face.
    std::map<std::pair<const FontFace*, int>, std::unique_ptr<GlyphAtlas>> atlases;
};

LibraryState& state() {
    static LibraryState s;
    return s;
}

}  // namespace

std::shared_ptr<FontFace> FontLibrary::face(const std::string& path, int index) {
    auto& faces = state().faces;
    auto key = std::make_pair(path, index);
    if (auto it = faces.find(key); it != faces.end()) return it->second;
    std::string error;
    std::shared_ptr<FontFace> opened = FontFace::open(path, index, &error);
    if (!opened) Log::warning("Font: " + error);
    // A failed open is stored as null too, which stops later calls retrying.
    faces.emplace(key, opened);
    return opened;
}

GlyphAtlas& FontLibrary::atlas(const FontFace& face, int pixelSize) {
    pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
    auto& atlases = state().atlases;
    auto key = std::make_pair(&face, pixelSize);
    auto it = atlases.find(key);
    if (it == atlases.end()) it = atlases.emplace(key, std::make_unique<GlyphAtlas>(face, pixelSize)).first;
    return *it->second;
}

}  // namespace platform
