/*
 * Lets the shared frame animation draw on a UI image: TakeTarget fetches the image when the
 * animation starts, and Shown and Show then read and replace its sprite.
 */
#include "ui/effects/FramedImage.h"

#include <utility>

#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/UiImage.h"

namespace tovanest {

void FramedImage::registerType() {
    platform::ComponentRegistry::registerComponent<FramedImage>("FramedImage", fieldTable());
}

bool FramedImage::TakeTarget() {
    m_sprite = getComponent<platform::UiImage>();
    // A false result here makes the base class skip every update.
    return m_sprite != nullptr;
}

platform::Ref<platform::Sprite> FramedImage::Shown() const {
    platform::UiImage* image = m_sprite.get();
    return image ? image->sprite() : platform::Ref<platform::Sprite>();
}

void FramedImage::Show(platform::Ref<platform::Sprite> sprite) {
    if (platform::UiImage* image = m_sprite.get()) image->setSprite(std::move(sprite));
}

}  // namespace tovanest
