/*
 * Sizes and places a root canvas so that its rect covers the screen or the camera's view, and
 * lists the graphics it draws. Nested canvases take render mode, camera and target size from the
 * topmost enabled canvas above them, found by rootCanvasPtr. updateRootRect works from those
 * answers and changes only a root canvas that is not in world space. Collecting graphics is a
 * separate depth-first walk of the objects below.
 */
#include "platform/ui/Canvas.h"

#include "platform/device/Log.h"
#include "platform/device/Screen.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Mask.h"
#include "platform/ui/UiService.h"

namespace platform {

void Canvas::registerType() {
    ComponentRegistry::registerComponent<Canvas>(
        "Canvas",
        json::Fields{json::Field{"renderMode", [](auto& c) -> auto& { return c.m_renderMode; }},
                   json::Field{"worldCamera", [](auto& c) -> auto& { return c.m_worldCamera; }},
                   json::Field{"planeDistance", [](auto& c) -> auto& { return c.m_planeDistance; }},
                   json::Field{"sortingLayerName", [](auto& c) -> auto& { return c.m_sortingLayerName; }},
                   json::Field{"sortingOrder", [](auto& c) -> auto& { return c.m_sortingOrder; }},
                   json::Field{"overrideSorting", [](auto& c) -> auto& { return c.m_overrideSorting; }},
                   json::Field{"scaleFactor", [](auto& c) -> auto& { return c.m_scaleFactor; }},
                   json::Field{"referencePixelsPerUnit",
                               [](auto& c) -> auto& { return c.m_referencePixelsPerUnit; }}});
}

void Canvas::setScaleFactor(float factor) {
    // Written as a negated comparison so that NaN is refused too. A refused value leaves the old
    // factor in place, which updateRootRect divides by.
    if (!(factor > 0.0f)) {
        Log::error("Canvas: scaleFactor must be above 0 (got " + std::to_string(factor) + ")");
        return;
    }
    m_scaleFactor = factor;
}

void Canvas::setReferencePixelsPerUnit(float ppu) {
    if (!(ppu > 0.0f)) {
        Log::error("Canvas: referencePixelsPerUnit must be above 0 (got " + std::to_string(ppu) + ")");
        return;
    }
    m_referencePixelsPerUnit = ppu;
}

// The walk goes on to the top of the hierarchy, and each match replaces the last, so the highest
// enabled canvas wins. Starting at the parent means this canvas is its own root, even when
// disabled, if none is found above.
const Canvas* Canvas::rootCanvasPtr() const {
    const Canvas* root = this;
    for (const SceneObject* o = gameObject().parent(); o; o = o->parent()) {
        for (const auto& component : o->components()) {
            const auto* c = dynamic_cast<const Canvas*>(component.get());
            if (c != nullptr && !c->isDestroyed() && c->enabled()) {
                root = c;
                // Leaves only the component loop; the search continues with the next parent.
                break;
            }
        }
    }
    return root;
}

bool Canvas::isRootCanvas() const { return rootCanvasPtr() == this; }
Canvas& Canvas::rootCanvas() { return const_cast<Canvas&>(*rootCanvasPtr()); }
const Canvas& Canvas::rootCanvas() const { return *rootCanvasPtr(); }

CanvasRenderMode Canvas::effectiveRenderMode() const {
    const Canvas& root = rootCanvas();
    // Camera space without a living camera is treated as overlay, so code that sees CameraSpace
    // from this method may dereference the root's camera.
    if (root.m_renderMode == CanvasRenderMode::CameraSpace && !root.m_worldCamera.get()) {
        return CanvasRenderMode::Overlay;
    }
    return root.m_renderMode;
}

Camera* Canvas::eventCamera() const {
    if (effectiveRenderMode() == CanvasRenderMode::Overlay) return nullptr;
    return rootCanvas().m_worldCamera.get();
}

Vector2 Canvas::targetPixelSize() const {
    const Canvas& root = rootCanvas();
    if (effectiveRenderMode() == CanvasRenderMode::CameraSpace) {
        const Camera& cam = *root.m_worldCamera.get();
        return {static_cast<float>(cam.pixelWidth()), static_cast<float>(cam.pixelHeight())};
    }
    // World space also ends up here and gets the screen size.
    return {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

void Canvas::updateRootRect() {
    if (!isRootCanvas()) return;
    CanvasRenderMode mode = effectiveRenderMode();
    if (mode == CanvasRenderMode::WorldSpace) return;
    Transform& t = transform();
    t.makeRect();
    Vector2 pixels = targetPixelSize();
    float sf = scaleFactor();
    t.setAnchorMin({0.0f, 0.0f});
    t.setAnchorMax({0.0f, 0.0f});
    t.setPivot({0.5f, 0.5f});
    // The size is in canvas units: a 1920 x 1080 target with a scale factor of 2 gives 960 x 540,
    // and the scale set below brings it back to full size.
    t.setSizeDelta({pixels.x / sf, pixels.y / sf});

    Vector3 position;
    Quaternion rotation;
    float scale = sf;
    if (mode == CanvasRenderMode::CameraSpace) {
        const Camera& cam = *m_worldCamera.get();
        const Transform& ct = cam.transform();
        position = ct.position() + ct.forward() * m_planeDistance;
        rotation = ct.rotation();
        float pixelHeight = pixels.y > 0.0f ? pixels.y : 1.0f;
        // World units per canvas unit. With an orthographic size of 5, 1080 pixels and a factor of
        // 1 this is 10 / 1080, so a rect 1080 high spans 10 units, the full height of the view.
        scale = sf * 2.0f * cam.orthographicSize() / pixelHeight;
    } else {
        // The pivot is the centre, so placing it at half the pixel size makes the rect start at 0,
        // 0.
        position = Vector3(pixels.x * 0.5f, pixels.y * 0.5f, 0.0f);
    }
    // A plain parent may carry a scale of its own: the canvas's world scale is what counts.
    Vector3 parentScale = t.parent() ? t.parent()->lossyScale() : Vector3::one();
    // Under a parent scaled by 2, a wanted world scale of 1 needs a local scale of 0.5. A zero
    // parent scale cannot be cancelled, so the value is kept as it is.
    auto divide = [](float v, float by) { return by != 0.0f ? v / by : v; };
    t.setLocalScale({divide(scale, parentScale.x), divide(scale, parentScale.y), divide(scale, parentScale.z)});
    t.setRotation(rotation);
    t.setPosition(position);
}

namespace {

// Walks the components in place (no per-object lists): the graphics walk runs every frame.
void collectGraphics(const SceneObject& o, const Canvas& owner, std::vector<Graphic*>& out) {
    // Ends the whole branch, so children of an inactive or destroyed object are not visited.
    if (o.isDestroyed() || !o.activeInHierarchy()) return;
    const auto& components = o.components();
    for (const auto& component : components) {
        const auto* c = dynamic_cast<const Canvas*>(component.get());
        // A nested canvas with its own sorting keeps its branch out of this list. The owner is
        // exempt, or a canvas that overrides sorting would find nothing of its own.
        if (c != nullptr && !c->isDestroyed() && c != &owner && c->enabled() && c->overrideSorting()) return;
    }
    const Graphic* hidden = nullptr;
    for (const auto& component : components) {
        const auto* m = dynamic_cast<const Mask*>(component.get());
        // Only the mask's own graphic is left out; the children are still walked.
        if (m != nullptr && !m->isDestroyed() && m->enabled() && !m->showMaskGraphic()) hidden = m->graphic();
    }
    for (const auto& component : components) {
        auto* g = dynamic_cast<Graphic*>(component.get());
        if (g != nullptr && !g->isDestroyed() && g->enabled() && g != hidden) out.push_back(g);
    }
    // Children follow their parent's graphics, in child order, which makes this list the draw
    // order.
    for (size_t i = 0; i < o.childCount(); ++i) collectGraphics(o.child(i), owner, out);
}

}  // namespace

std::vector<Graphic*> Canvas::graphicsInDrawOrder() const {
    std::vector<Graphic*> out;
    graphicsInDrawOrder(out);
    return out;
}

void Canvas::graphicsInDrawOrder(std::vector<Graphic*>& out) const {
    // clear() keeps the vector's capacity, so a caller that passes the same vector each frame
    // avoids new allocations.
    out.clear();
    collectGraphics(gameObject(), *this, out);
}

void Canvas::forceUpdateCanvases() {
    if (UiService* ui = UiService::current()) ui->updateBeforeRender();
}

void Canvas::awake() { transform().makeRect(); }

void Canvas::onEnable() { UiService::current(); }

}  // namespace platform
