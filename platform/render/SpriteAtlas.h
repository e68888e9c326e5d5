#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"
#include "platform/scene/Object.h"
#include "platform/scene/Ref.h"

namespace platform {

// Sprites packed onto shared page textures. The atlas owns one sprite per packed picture;
// callers get copies, which they own and may rename.
class SpriteAtlas : public Object {
public:
    explicit SpriteAtlas(std::string name) : Object(std::move(name)) {}
    ~SpriteAtlas() override = default;

    // Adds a packed sprite (used while the atlas is read).
    void addSprite(std::unique_ptr<Sprite> sprite);

    int spriteCount() const { return static_cast<int>(m_sprites.size()); }
    // A copy of every sprite, in the atlas's order, each named "<name>(Clone)".
    std::vector<std::unique_ptr<Sprite>> getSprites() const;
    // A new sprite named name + "(Clone)" over the same page texels, or nullptr when the atlas
    // holds no sprite of that name (exact match).
    std::unique_ptr<Sprite> getSprite(std::string_view name) const;

private:
    std::vector<std::unique_ptr<Sprite>> m_sprites;
};

}  // namespace platform
