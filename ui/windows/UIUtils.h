#pragma once

namespace platform {
class ScrollRect;
}  // namespace platform

namespace tovanest {

// Small helpers of the UI layer.
class UIUtils {
public:
    UIUtils() = delete;

    // The normalised scroll position (0..1) that brings item `currentIndex` of a scroll view
    // into view, for content laid out by a vertical or a horizontal layout group (items as large
    // as the first one, the group's spacing between them). Along the view's one scroll axis, with
    // range = viewport size − content size and p = index × (item size + spacing):
    //   vertical:   (p − pixelOffset) / range, or (1 − p − pixelOffset) / range with `inverse`;
    //   horizontal: (p + pixelOffset) / range, or (1 − p + pixelOffset) / range with `inverse`;
    // clamped to 0..1. Broken set-ups (no viewport or content, no first item or one without a
    // rect, both axes enabled, no layout group for the axis) log an error to the engine log and
    // answer the neutral position: 1 with `inverse`, else 0. So do, without a log line, a view
    // that scrolls along neither axis and content exactly as large as the viewport (range 0:
    // nothing to scroll, every item already in view).
    static float GetScrollViewNormalizedPosition(platform::ScrollRect* scrollRect, int currentIndex,
                                                 bool inverse = false, float pixelOffset = 0.0f);
};

}  // namespace tovanest
