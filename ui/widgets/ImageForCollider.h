#pragma once

#include "platform/scene/Ref.h"
#include "platform/ui/UiImage.h"

namespace platform {
class PolygonCollider;
}  // namespace platform

namespace tovanest {

// A UI image whose clickable area is the 2D polygon collider on its object: a tap inside its
// rectangle but outside the polygon passes through to what lies below. Without a collider (a
// template fault, logged when it comes to life) the whole rectangle stays clickable.
class ImageForCollider : public platform::UiImage {
public:
    // Registers "ImageForCollider" with the fields of an image.
    static void registerType();

    platform::Ref<platform::PolygonCollider> imageCollider;

    void awake() override;
    // The screen point seen through the event camera (screen pixels for an overlay canvas) as a
    // world point, tested against the polygon.
    bool isRaycastLocationValid(platform::Vector2 screenPoint, const platform::Camera* eventCamera) const override;
};

}  // namespace tovanest
