/*
 * Works out the area in which a UI element may show. clipRectFor walks up the target's ancestors,
 * converts each active mask's world corners with rectIn into one common space chosen by clipSpace,
 * and narrows the result with intersect. isVisibleAt converts its point into that same space
 * before comparing.
 */
#include "platform/ui/UiClipping.h"

#include <algorithm>

#include "platform/scene/ComponentScan.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RectMask.h"

namespace platform {

namespace {

// The space clip rects live in: the root canvas above `target`, else the top of its tree.
const Transform& clipSpace(const Transform& target) {
    const Transform* canvas = nullptr;
    const Transform* top = &target;
    // Each enabled canvas met on the way up overwrites the last, so the outermost enabled one
    // wins; a disabled canvas is passed over.
    for (const SceneObject* o = &target.gameObject(); o; o = o->parent()) {
        if (Canvas* c = o->getComponent<Canvas>()) {
            if (c->enabled()) canvas = &o->transform();
        }
        top = &o->transform();
    }
    return canvas ? *canvas : *top;
}

// Whether the object clips what is below it.
bool clips(const SceneObject& o) {
    if (firstComponent<RectMask>(o, [](const RectMask& m) { return m.enabled(); })) return true;
    return firstComponent<Mask>(o, [](const Mask& m) { return m.enabled() && m.graphic(); }) != nullptr;
}

}  // namespace

Rect UiClipping::rectIn(const Transform& rect, const Transform& space) {
    auto corners = rect.getWorldCorners();
    float xmin = 0, ymin = 0, xmax = 0, ymax = 0;
    for (size_t i = 0; i < corners.size(); ++i) {
        // Corners are compared after the conversion, because under rotation any of them can be the
        // extreme one.
        Vector3 p = space.inverseTransformPoint(corners[i]);
        if (i == 0) {
            xmin = xmax = p.x;
            ymin = ymax = p.y;
        } else {
            xmin = std::min(xmin, p.x);
            xmax = std::max(xmax, p.x);
            ymin = std::min(ymin, p.y);
            ymax = std::max(ymax, p.y);
        }
    }
    return Rect::minMaxRect(xmin, ymin, xmax, ymax);
}

Rect UiClipping::intersect(const Rect& a, const Rect& b) {
    float xmin = std::max(a.xMin(), b.xMin());
    float ymin = std::max(a.yMin(), b.yMin());
    // The outer max keeps the rect from turning inside out: for spans 0..10 and 20..30, xmin is 20
    // and xmax is max(20, 10) = 20, a width of zero.
    float xmax = std::max(xmin, std::min(a.xMax(), b.xMax()));
    float ymax = std::max(ymin, std::min(a.yMax(), b.yMax()));
    return Rect::minMaxRect(xmin, ymin, xmax, ymax);
}

std::optional<Rect> UiClipping::clipRectFor(const Transform& target) {
    const Transform& space = clipSpace(target);
    std::optional<Rect> clip;
    for (const SceneObject* o = target.gameObject().parent(); o; o = o->parent()) {
        if (!o->activeInHierarchy() || !clips(*o)) continue;
        Rect r = rectIn(o->transform(), space);
        // No value means unclipped, which differs from an empty rect, so the first mask sets the
        // area and later ones narrow it.
        clip = clip ? intersect(*clip, r) : r;
    }
    return clip;
}

bool UiClipping::isVisibleAt(const Transform& target, Vector3 worldPoint) {
    auto clip = clipRectFor(target);
    if (!clip) return true;
    Vector3 p = clipSpace(target).inverseTransformPoint(worldPoint);
    // A point exactly on an edge counts as inside.
    return p.x >= clip->xMin() && p.x <= clip->xMax() && p.y >= clip->yMin() && p.y <= clip->yMax();
}

}  // namespace platform
