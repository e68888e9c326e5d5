#pragma once

#include <optional>

#include "platform/scene/Rect.h"
#include "platform/scene/Vector3.h"

namespace platform {

class Transform;

// The clipping of UI masks. Clip rects are axis-aligned rectangles in the local space of the
// root canvas (the space UI is laid out in): a mask's rect is the box around its rect's
// corners in that space.
class UiClipping {
public:
    // The rect of `rect` in the local space of `space`: the box around its four corners.
    static Rect rectIn(const Transform& rect, const Transform& space);
    // The area that the enabled masks (RectMask, Mask with a graphic) on the active ancestors of
    // `target` leave visible, intersected; none when no mask clips it. A mask clips what is
    // below it, not its own object. Masks that do not overlap leave an empty rect.
    static std::optional<Rect> clipRectFor(const Transform& target);
    // Whether a world point lies inside the clip area of `target` (true when nothing clips it).
    static bool isVisibleAt(const Transform& target, Vector3 worldPoint);
    // The overlap of two rects; an empty rect (zero size) at the nearer edge when they do not meet.
    static Rect intersect(const Rect& a, const Rect& b);
};

}  // namespace platform
