/*
 * Narrows the hit test of a UI image to a polygon: the collider is looked up once as the image
 * wakes, and later raycast queries test their point against it.
 */
#include "ui/widgets/ImageForCollider.h"

#include "framework/services/GameDebug.h"
#include "platform/physics2d/PolygonCollider.h"
#include "platform/render/Camera.h"
#include "platform/scene/ComponentRegistry.h"

namespace tovanest {

void ImageForCollider::registerType() {
    platform::ComponentRegistry::registerComponent<ImageForCollider>("ImageForCollider", platform::UiImage::fieldTable());
}

void ImageForCollider::awake() {
    platform::UiImage::awake();
    imageCollider = getComponent<platform::PolygonCollider>();
    if (imageCollider == nullptr) GameDebug::LogError("ImageForCollider", "no PolygonCollider on " + gameObject().path());
}

bool ImageForCollider::isRaycastLocationValid(platform::Vector2 screenPoint, const platform::Camera* eventCamera) const {
    const platform::PolygonCollider* collider = imageCollider.get();
    // Also covers a query that comes before awake has filled the reference: the point counts as a
    // hit.
    if (!collider) return true;
    const platform::Vector3 screen(screenPoint.x, screenPoint.y, 0.0f);
    const platform::Vector3 world = eventCamera ? eventCamera->screenToWorldPoint(screen) : screen;
    // The polygon is flat, so the world z is dropped.
    return collider->overlapPoint({world.x, world.y});
}

}  // namespace tovanest
