/*
 * Stores the atlas's sprites and hands out clones, never the stored ones. Null sprites are dropped
 * on adding, so the getters can dereference each entry unchecked.
 */
#include "platform/render/SpriteAtlas.h"

namespace platform {

void SpriteAtlas::addSprite(std::unique_ptr<Sprite> sprite) {
    if (sprite) m_sprites.push_back(std::move(sprite));
}

std::vector<std::unique_ptr<Sprite>> SpriteAtlas::getSprites() const {
    std::vector<std::unique_ptr<Sprite>> out;
    out.reserve(m_sprites.size());
    for (const auto& s : m_sprites) out.push_back(s->clone(s->name() + "(Clone)"));
    return out;
}

std::unique_ptr<Sprite> SpriteAtlas::getSprite(std::string_view name) const {
    // When names repeat, the sprite added first wins.
    for (const auto& s : m_sprites)
        if (s->name() == name) return s->clone(s->name() + "(Clone)");
    return nullptr;
}

}  // namespace platform
