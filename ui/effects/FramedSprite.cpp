/*
 * Lets the shared frame animation draw on a sprite renderer: TakeTarget fetches the renderer when
 * the animation starts, and Shown and Show then read and replace its sprite.
 */
#include "ui/effects/FramedSprite.h"

#include <utility>

#include "platform/render/SpriteRenderer.h"
#include "platform/scene/ComponentRegistry.h"

namespace tovanest {

void FramedSprite::registerType() {
    platform::ComponentRegistry::registerComponent<FramedSprite>("FramedSprite", fieldTable());
}

bool FramedSprite::TakeTarget() {
    m_sprite = getComponent<platform::SpriteRenderer>();
    return m_sprite != nullptr;
}

platform::Ref<platform::Sprite> FramedSprite::Shown() const {
    platform::SpriteRenderer* renderer = m_sprite.get();
    // An empty result compares as different from any sprite that was found.
    return renderer ? renderer->sprite() : platform::Ref<platform::Sprite>();
}

void FramedSprite::Show(platform::Ref<platform::Sprite> sprite) {
    if (platform::SpriteRenderer* renderer = m_sprite.get()) renderer->setSprite(std::move(sprite));
}

}  // namespace tovanest
