/*
 * Keeps the sprite and texture of a shown picture on the object that shows it. On finds or adds
 * the holder, and Hold swaps in the new picture.
 */
#include "ui/widgets/WebImagePicture.h"

#include <utility>

#include "platform/scene/SceneObject.h"

namespace tovanest {

WebImagePicture& WebImagePicture::On(platform::SceneObject& object) {
    if (WebImagePicture* held = object.getComponent<WebImagePicture>()) return *held;
    return object.addComponent<WebImagePicture>();
}

platform::Ref<platform::Sprite> WebImagePicture::Hold(std::unique_ptr<platform::Texture> owned,
                                                      platform::Ref<platform::Texture> texture) {
    // Stays null for an empty texture, so the call then drops the old sprite and returns an empty
    // Ref.
    std::unique_ptr<platform::Sprite> sprite;
    if (platform::Texture* t = texture.get()) {
        const platform::Rect whole{0.0f, 0.0f, static_cast<float>(t->width()), static_cast<float>(t->height())};
        sprite = platform::Sprite::create(texture, whole, {0.5f, 0.5f});
        if (sprite) sprite->setName(t->name());
    }
    // The sprite is replaced before the texture, so the old sprite never outlives the texture it
    // was made from.
    m_sprite = std::move(sprite);  // frees the previous one
    m_texture = std::move(owned);
    m_shown = std::move(texture);
    return m_sprite ? platform::Ref<platform::Sprite>(m_sprite.get()) : platform::Ref<platform::Sprite>();
}

}  // namespace tovanest
