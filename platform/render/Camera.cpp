/*
 * Tracks the living cameras and converts points between world, viewport and screen. The
 * conversions are chained through camera space and the viewport, and the reverse maps undo the
 * same steps in the opposite order. pixelRect() underlies them: it gives the aspect, which sets
 * the visible width, and the pixel area for screen points. The renderer's list is filtered and
 * sorted anew from the registry at each request.
 */
#include "platform/render/Camera.h"

#include <algorithm>

#include "platform/device/Log.h"
#include "platform/device/Screen.h"
#include "platform/json/Record.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Transform.h"

namespace platform {

namespace {

// Every camera that exists, in creation order (each adds itself when made).
std::vector<Camera*>& registry() {
    // Built on first use, so it exists before the first camera adds itself, whenever that happens.
    static std::vector<Camera*> cameras;
    return cameras;
}

}  // namespace

Camera::Camera() { registry().push_back(this); }

Camera::~Camera() {
    auto& cameras = registry();
    // Erasing keeps the others in creation order and leaves no dangling pointer for allCameras()
    // to follow.
    cameras.erase(std::remove(cameras.begin(), cameras.end(), this), cameras.end());
}

void Camera::registerType() {
    // The accessors are generic, so one lambda serves both a const and a mutable camera; written
    // inside a member function, they may reach the private fields.
    ComponentRegistry::registerComponent<Camera>(
        "Camera",
        json::Fields{json::Field{"orthographicSize", [](auto& c) -> auto& { return c.m_orthographicSize; }},
                   json::Field{"depth", [](auto& c) -> auto& { return c.m_depth; }},
                   json::Field{"cullingMask", [](auto& c) -> auto& { return c.m_cullingMask; }},
                   json::Field{"clearFlags", [](auto& c) -> auto& { return c.m_clearFlags; }},
                   json::Field{"backgroundColor", [](auto& c) -> auto& { return c.m_backgroundColor; }},
                   json::Field{"rect", [](auto& c) -> auto& { return c.m_rect; }},
                   json::Field{"nearClipPlane", [](auto& c) -> auto& { return c.m_nearClipPlane; }},
                   json::Field{"farClipPlane", [](auto& c) -> auto& { return c.m_farClipPlane; }},
                   json::Field{"targetTexture", [](auto& c) -> auto& { return c.m_targetTexture; }}});
}

void Camera::setOrthographic(bool orthographic) {
    if (!orthographic) Log::error("Camera '" + name() + "': perspective projection is not supported; the camera stays orthographic");
}

Rect Camera::rect() const {
    // The edges are limited, not the size: x from -0.25 to 0.75 becomes 0 to 0.75, so the width
    // shrinks to 0.75. A rect wholly outside the unit square ends with no area. m_rect itself
    // stays as it was set.
    const float xMin = std::clamp(m_rect.xMin(), 0.0f, 1.0f), xMax = std::clamp(m_rect.xMax(), 0.0f, 1.0f);
    const float yMin = std::clamp(m_rect.yMin(), 0.0f, 1.0f), yMax = std::clamp(m_rect.yMax(), 0.0f, 1.0f);
    return Rect::minMaxRect(xMin, yMin, xMax, yMax);
}

Rect Camera::pixelRect() const {
    float width = 0.0f, height = 0.0f;
    if (const RenderTexture* target = m_targetTexture.get()) {
        width = static_cast<float>(target->width());
        height = static_cast<float>(target->height());
    } else {
        width = static_cast<float>(Screen::width());
        height = static_cast<float>(Screen::height());
    }
    const Rect r = rect();
    // With rect (0.5, 0, 0.5, 1) on an 800 by 600 target this is (400, 0, 400, 600).
    return {r.x * width, r.y * height, r.width * width, r.height * height};
}

// The cast drops the fraction: 333.5 pixels count as 333.
int Camera::pixelWidth() const { return static_cast<int>(pixelRect().width); }
int Camera::pixelHeight() const { return static_cast<int>(pixelRect().height); }

float Camera::aspect() const {
    const Rect p = pixelRect();
    return p.height > 0.0f ? p.width / p.height : 1.0f;
}

Vector3 Camera::toCameraSpace(Vector3 world) const {
    const Transform& t = transform();
    // Moves to the camera's origin first, then undoes its rotation; fromCameraSpace() applies the
    // two in reverse, so these steps must change together.
    return t.rotation().inverse() * (world - t.position());
}

Vector3 Camera::fromCameraSpace(Vector3 local) const {
    const Transform& t = transform();
    return t.position() + t.rotation() * local;
}

Vector3 Camera::worldToViewportPoint(Vector3 world) const {
    const Vector3 l = toCameraSpace(world);
    const float height = 2.0f * m_orthographicSize;
    const float width = height * aspect();
    // With size 5 and aspect 2 the view is 20 by 10, so camera-space (5, -5) gives viewport (0.75,
    // 0). A view without width or height maps to the centre instead of dividing by zero.
    return {width != 0.0f ? l.x / width + 0.5f : 0.5f, height != 0.0f ? l.y / height + 0.5f : 0.5f, l.z};
}

Vector3 Camera::viewportToWorldPoint(Vector3 viewport) const {
    const float height = 2.0f * m_orthographicSize;
    const float width = height * aspect();
    // Undoes the mapping above: viewport x 0.75 in a view 20 wide gives 0.25 · 20 = 5.
    return fromCameraSpace({(viewport.x - 0.5f) * width, (viewport.y - 0.5f) * height, viewport.z});
}

Vector3 Camera::viewportToScreenPoint(Vector3 viewport) const {
    const Rect p = pixelRect();
    // With a pixelRect starting at x 400 and 400 wide, viewport x 0.25 lands on pixel 500.
    return {p.x + viewport.x * p.width, p.y + viewport.y * p.height, viewport.z};
}

Vector3 Camera::screenToViewportPoint(Vector3 screen) const {
    const Rect p = pixelRect();
    // A camera with no pixels maps every point to the viewport's corner rather than to NaN.
    return {p.width != 0.0f ? (screen.x - p.x) / p.width : 0.0f, p.height != 0.0f ? (screen.y - p.y) / p.height : 0.0f,
            screen.z};
}

Vector3 Camera::worldToScreenPoint(Vector3 world) const { return viewportToScreenPoint(worldToViewportPoint(world)); }

Vector3 Camera::screenToWorldPoint(Vector3 screen) const { return viewportToWorldPoint(screenToViewportPoint(screen)); }

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    allCameras(out);
    return out;
}

void Camera::allCameras(std::vector<Camera*>& out) {
    out.clear();
    // isAttached() is tested before gameObject() is used, so keep the order of these conditions.
    for (Camera* c : registry())
        if (!c->isDestroyed() && c->enabled() && c->isAttached() && !c->gameObject().isDestroyed() &&
            c->gameObject().activeInHierarchy()) out.push_back(c);
    // A stable insertion sort: a handful of cameras, sorted every frame without a sort buffer.
    auto before = [](const Camera* a, const Camera* b) {
        // Depth decides; the instance id only breaks ties.
        if (a->depth() != b->depth()) return a->depth() < b->depth();
        return a->instanceId() < b->instanceId();
    };
    for (size_t i = 1; i < out.size(); ++i) {
        Camera* c = out[i];
        size_t j = i;
        // Shifts later cameras one place up until c's place is found: depths 2, 0, 1 become 0, 2,
        // 1 and then 0, 1, 2.
        for (; j > 0 && before(c, out[j - 1]); --j) out[j] = out[j - 1];
        out[j] = c;
    }
}

}  // namespace platform
