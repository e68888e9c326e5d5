/*
 * Gives graphics their shared defaults: a rect transform from awake() on, a search for the canvas
 * above, and neutral answers for hits and layout sizes that subclasses can override.
 */
#include "platform/ui/Graphic.h"

#include "platform/scene/ComponentScan.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Layout.h"

namespace platform {

Transform& Graphic::rectTransform() const {
    Transform& t = transform();
    if (!t.isRect()) t.makeRect();
    return t;
}

Canvas* Graphic::canvas() const {
    for (const SceneObject* o = &gameObject(); o; o = o->parent()) {
        // A disabled canvas is passed over and the search goes on above it.
        if (Canvas* c = firstComponent<Canvas>(*o, [](const Canvas& x) { return x.enabled(); })) return c;
    }
    return nullptr;
}

bool Graphic::isRaycastLocationValid(Vector2 /*screenPoint*/, const Camera* /*eventCamera*/) const { return true; }

std::optional<LayoutSizes> Graphic::layoutSizes(RectAxis /*axis*/) const { return std::nullopt; }

void Graphic::awake() { rectTransform(); }

void Graphic::markLayoutDirty() const {
    if (isAttached()) Layout::markDirty(transform());
}

}  // namespace platform
