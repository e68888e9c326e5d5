#pragma once

#include "platform/scene/Transform.h"
#include "platform/ui/LayoutSizes.h"

namespace platform {

// Layout of UI rects by layout groups.
class Layout {
public:
    // Marks the layout that `rect` belongs to dirty: the nearest layout root at or above it
    // (the highest group in the unbroken chain of groups above it). Dirty layouts rebuild once,
    // at the start of the render phase.
    static void markDirty(Transform& rect);
    // The layout root of `rect`, or nullptr when no group lays it out.
    static Transform* layoutRootFor(Transform& rect);
    // Rebuilds the layout of the group on `rect` and the groups nested in it, now: sizes
    // bottom-up, then positions top-down, the horizontal axis before the vertical one.
    static void rebuildImmediate(Transform& rect);
    // The sizes a child asks of its group along one axis: its enabled LayoutElement's set
    // values, else those of its content (a text's preferred size, a simple image's native
    // size, a nested group's size), else its current rect size as preferred.
    static LayoutSizes sizesOf(Transform& child, RectAxis axis);
};

}  // namespace platform
